#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

/// Something to tell the developer, in more detail at a higher level.
class NOXMABHLRInformation {
 public:
  virtual ~NOXMABHLRInformation() = default;
  virtual void Print(std::ostream& out, int level) const = 0;
};

/// A headline and up to seven lines of detail.
class NOXMABHLRDecodeInformation final : public NOXMABHLRInformation {
 public:
  NOXMABHLRDecodeInformation() = default;
  explicit NOXMABHLRDecodeInformation(std::string_view headline) { AddLine(headline); }

  /// Lines beyond the eighth are ignored.
  void AddLine(std::string_view text);
  /// Level 0 prints only the first line.
  void Print(std::ostream& out, int level) const override;

 private:
  std::vector<std::string> lines_;
};
