#pragma once

#include <cstddef>

#include "system/core/virtual_root.h"
#include "system/memory/engine_array.h"

/// A growable array of doubles. It never takes more room than it was asked for, and new values are undefined.
class NOXMABMathExtendableSet : public NOXMABVYXVirtual {
 public:
  NOXMABMathExtendableSet() = default;
  explicit NOXMABMathExtendableSet(std::size_t valueCount) { Resize(valueCount); }

  std::size_t DynamicByteCount() const override { return values_.capacity() * sizeof(double); }
  std::size_t StaticByteCount() const override { return sizeof(NOXMABMathExtendableSet); }

  /// Keeps the values that remain.
  void Resize(std::size_t valueCount) { values_.Resize(valueCount); }
  void CopyFrom(const NOXMABMathExtendableSet& other) { values_ = other.values_; }
  /// Gives back the room that is not in use.
  virtual void Compact() { values_.Compact(); }

  std::size_t GetValueCount() const { return values_.size(); }
  double* GetData() { return values_.data(); }
  const double* GetData() const { return values_.data(); }

 protected:
  static constexpr std::size_t kValuesPerItem = 3;

  /// The values seen as consecutive points or vectors. The index is not checked.
  template <class Item>
  Item GetItem(std::size_t k) const {
    const double* item = GetData() + kValuesPerItem * k;
    return {item[0], item[1], item[2]};
  }
  template <class Item>
  void SetItem(std::size_t k, const Item& value) {
    double* item = GetData() + kValuesPerItem * k;
    item[0] = value.x;
    item[1] = value.y;
    item[2] = value.z;
  }

 private:
  EngineArray<double> values_;
};

/// A list of items of three doubles each.
class NOXMABMathSetOf3DObjects : public NOXMABMathExtendableSet {
 public:
  NOXMABMathSetOf3DObjects() = default;
  explicit NOXMABMathSetOf3DObjects(int itemCount) : NOXMABMathExtendableSet(kValuesPerItem * itemCount) {}

  virtual void Resize(int itemCount) { NOXMABMathExtendableSet::Resize(kValuesPerItem * itemCount); }
  int GetItemCount() const { return static_cast<int>(GetValueCount() / kValuesPerItem); }
};
