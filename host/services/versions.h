#pragma once

#include <compare>
#include <optional>

/// A release of the kernel, whose algorithms a caller may ask for.
struct TolmVersion {
  int major = 0;
  int minor = 0;
  int point = 0;

  // The check mistakes the comparison with 0 that the compiler writes for a defaulted <=> for a null pointer.
  auto operator<=>(const TolmVersion&) const = default;  // NOLINT(modernize-use-nullptr)
};

inline constexpr TolmVersion kCurrentVersion{27, 0, 0};
inline constexpr int kCurrentSaveVersion = 2700;

/// The version in force: that of the innermost API frame whose options carry one, else the one last set.
TolmVersion get_algorithmic_version();
void set_algorithmic_version(TolmVersion version);

/// The version of the files that are written.
int get_save_version_number();
void set_save_version_number(int version);

/// The version of the file that is being read; at other times the current one.
int get_restore_version_number();
void set_restore_version_number(int version);

class TolmJournal;

/// The kernel's options for one `api_` call.
class TolmOptions {
 public:
  TolmOptions() = default;
  explicit TolmOptions(TolmVersion version) : version_(version) {}

  const std::optional<TolmVersion>& version() const { return version_; }
  void set_version(TolmVersion version) { version_ = version; }

  /// The journal that the call writes itself into, or null. The options do not own it.
  TolmJournal* get_journal() const { return journal_; }
  void set_journal(TolmJournal* journal) { journal_ = journal; }
  /// Whether the call is to be journaled: there is a journal and it is on.
  bool journal_on() const;

 private:
  std::optional<TolmVersion> version_;
  TolmJournal* journal_ = nullptr;
};
