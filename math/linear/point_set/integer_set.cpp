/*
 * Stores integers in one array and walks them with a cursor that is a plain position. Insertions,
 * swaps, reversals and sorts leave that position alone, so it may name another value afterwards:
 * with the cursor at 0 in {5, 7}, inserting 9 at 0 makes 9 current, and the next step comes to 5
 * again.
 */
#include "math/linear/point_set/integer_set.h"

#include <algorithm>
#include <utility>

#include "system/core/internal_error.h"

NOXMABMathSetOfIntegers::NOXMABMathSetOfIntegers(int capacity) { values_.Reserve(std::max(capacity, 0)); }

NOXMABMathSetOfIntegers::NOXMABMathSetOfIntegers(std::span<const int> values) {
  values_.Resize(values.size());
  std::copy(values.begin(), values.end(), values_.begin());
}

// Room is asked for only when the source has values; the assignment then copies its cursor along
// with them.
NOXMABMathSetOfIntegers::NOXMABMathSetOfIntegers(const NOXMABMathSetOfIntegers& other)
    : NOXMABMathSetOfIntegers(other.Size() > 0 ? other.GetCapacity() : 0) {
  *this = other;
}

int NOXMABMathSetOfIntegers::operator[](int index) const {
  Require(Has(index));
  return values_[index];
}

void NOXMABMathSetOfIntegers::Set(int value, int index) {
  if (Has(index)) values_[index] = value;
}

bool NOXMABMathSetOfIntegers::Find(int value, int* index) const {
  const int* found = std::find(values_.begin(), values_.end(), value);
  if (found == values_.end()) return false;
  if (index != nullptr) *index = static_cast<int>(found - values_.begin());
  return true;
}

void NOXMABMathSetOfIntegers::InsertAt(int value, int index) {
  // `index == Size()` has to pass, because `Append` inserts there.
  Require(index >= 0 && index <= Size());
  *values_.OpenGap(index, 1) = value;
}

void NOXMABMathSetOfIntegers::AppendAll(const NOXMABMathSetOfIntegers& other, bool skipFirst) {
  values_.Append(other.values_, skipFirst ? 1 : 0);
}

void NOXMABMathSetOfIntegers::RemoveAll() {
  values_.Resize(0);
  InitIteration();
}

void NOXMABMathSetOfIntegers::Reverse() { std::reverse(values_.begin(), values_.end()); }

void NOXMABMathSetOfIntegers::Swap(int i, int j) { std::swap(values_[i], values_[j]); }

void NOXMABMathSetOfIntegers::Sort() { std::sort(values_.begin(), values_.end()); }

void NOXMABMathSetOfIntegers::SetCurrent(int value) {
  // Fails before the first `Next`, when the cursor is -1, and after the last, when it is `Size()`.
  Require(Has(current_));
  values_[current_] = value;
}
