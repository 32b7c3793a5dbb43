#pragma once

#include <span>
#include <vector>

#include "system/memory/engine_array.h"

/// A growable list of integers with a cursor. Single additions double its room; whole lists take exactly what they
/// need.
class NOXMABMathSetOfIntegers {
 public:
  explicit NOXMABMathSetOfIntegers(int capacity = 0);
  explicit NOXMABMathSetOfIntegers(std::span<const int> values);
  NOXMABMathSetOfIntegers(const NOXMABMathSetOfIntegers& other);
  NOXMABMathSetOfIntegers& operator=(const NOXMABMathSetOfIntegers& other) = default;

  int Size() const { return static_cast<int>(values_.size()); }
  int GetCapacity() const { return static_cast<int>(values_.capacity()); }
  /// Raises the internal error outside the list.
  int operator[](int index) const;
  /// Does nothing outside the list.
  void Set(int value, int index);
  /// The position of the first occurrence goes to `index`, unless that is null.
  bool Find(int value, int* index = nullptr) const;
  std::vector<int> ToArray() const { return {values_.begin(), values_.end()}; }

  void Append(int value) { InsertAt(value, Size()); }
  /// Raises the internal error unless `index` is in the list or just behind it.
  void InsertAt(int value, int index);
  /// `other` may be this list.
  void AppendAll(const NOXMABMathSetOfIntegers& other, bool skipFirst = false);
  /// Keeps the room.
  void RemoveAll();

  void Reverse();
  /// The positions are not checked.
  void Swap(int i, int j);
  void Sort();

  /// `InitIteration`, then `Next` until it is false. Without a current value its accessors raise the internal error.
  void InitIteration() { current_ = -1; }
  bool Next() { return ++current_ < Size(); }
  int GetCurrent() const { return (*this)[current_]; }
  void SetCurrent(int value);

 private:
  bool Has(int index) const { return index >= 0 && index < Size(); }

  EngineArray<int> values_;
  int current_ = -1;
};
