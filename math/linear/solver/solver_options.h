#pragma once

#include <string>
#include <vector>

#include "system/core/virtual_root.h"
#include "system/memory/pooled.h"

/// A named option of the root search.
class NOXMABMathAttribute : public NOXMABVYXVirtual {
 public:
  virtual const char* GetName() const = 0;
  /// Whether adding it to a list replaces an option of the same name.
  virtual bool IsUnique() const { return false; }
};

/// An option with a number. Default-constructed, it has no name and is unique.
class NOXMABMathAttrDoubleValue : public NOXMABMathAttribute {
 public:
  NOXMABMathAttrDoubleValue() = default;
  NOXMABMathAttrDoubleValue(const char* name, double value, bool unique)
      : name_(name), value_(value), unique_(unique) {}

  const char* GetName() const override { return name_.empty() ? nullptr : name_.c_str(); }
  bool IsUnique() const override { return unique_; }
  double GetValue() const { return value_; }
  void SetValue(const double& value) { value_ = value; }

 private:
  std::string name_;
  double value_ = 0;
  bool unique_ = true;
};

/// An option with an address, which it does not own.
class NOXMABMathAttrPointerValue : public NOXMABMathAttribute {
 public:
  NOXMABMathAttrPointerValue() = default;
  NOXMABMathAttrPointerValue(const char* name, void* value, bool unique)
      : name_(name), value_(value), unique_(unique) {}

  const char* GetName() const override { return name_.empty() ? nullptr : name_.c_str(); }
  bool IsUnique() const override { return unique_; }
  void* GetValue() const { return value_; }

 private:
  std::string name_;
  void* value_ = nullptr;
  bool unique_ = true;
};

/// The options of one call, in the order of their addition. It borrows them: the caller keeps them alive.
class NOXMABMathAttrList : public Pooled<NOXMABMathAttrList, "GEOM"> {
 public:
  NOXMABMathAttrList() = default;
  explicit NOXMABMathAttrList(NOXMABMathAttribute* attribute) : entries_{attribute} {}

  int GetCount() const { return static_cast<int>(entries_.size()); }
  /// A unique attribute takes the place of the first of its name; any other goes to the end. Null is ignored.
  void Add(NOXMABMathAttribute* attribute);
  void RemoveAll() { entries_.clear(); }
  /// The `occurrence`-th attribute of that name, counted from 1; null when there are fewer.
  NOXMABMathAttribute* Find(const char* name, int occurrence) const;

 private:
  std::vector<NOXMABMathAttribute*> entries_;
};
