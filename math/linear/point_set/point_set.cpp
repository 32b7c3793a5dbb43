/*
 * Keeps the points in one run of doubles, point i starting at i times the dimension, so that edits
 * move whole blocks of that many doubles. The length of the run must stay a multiple of the
 * dimension, because the point count is derived from it by division. `Point` does no checking, so
 * methods that take an index from the caller mostly pass it through `RequireIndex` first.
 * `SetClosed` alone writes the closed flag here; moving or removing an end point leaves the flag
 * as it was.
 */
#include "math/linear/point_set/point_set.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "math/linear/point_set/integer_set.h"
#include "system/core/internal_error.h"
#include "system/memory/small_array.h"

NOXMABMathSetOfPointsND::NOXMABMathSetOfPointsND(int dimension, int capacity) : dimension_(dimension) {
  Require(dimension > 0);
  NOXMABMathSetOfPointsND::Reserve(capacity);
}

std::unique_ptr<NOXMABMathSetOfPointsND> NOXMABMathSetOfPointsND::NewEmptySet() const {
  return std::make_unique<NOXMABMathSetOfPointsND>(dimension_, GetNumberOfPoints() + 1);
}

void NOXMABMathSetOfPointsND::SetClosed(bool closed) {
  const int count = GetNumberOfPoints();
  // The count is tested first, since an empty set has no last point to compare; a single point
  // passes as its own end.
  if (closed) Require(count > 0 && std::equal(Point(0), Point(1), Point(count - 1)));
  closed_ = closed;
}

void NOXMABMathSetOfPointsND::RemoveAll() {
  coordinates_.Resize(0);
  InitIteration();
}

void NOXMABMathSetOfPointsND::Reserve(int capacity) {
  // The qualified call runs this class's version even when a derived class overrides `RemoveAll`.
  NOXMABMathSetOfPointsND::RemoveAll();
  if (capacity > 0) coordinates_.Reserve(Offset(capacity));
}

void NOXMABMathSetOfPointsND::RequireIndex(int index) const {
  // Because the array holds whole points, this amounts to index < count: with 4 points of
  // dimension 3, index 3 passes as 9 < 12 and index 4 fails as 12 < 12.
  Require(index >= 0 && Offset(index) < coordinates_.size());
}

void NOXMABMathSetOfPointsND::GetPoint(int index, double* point) const {
  RequireIndex(index);
  std::copy_n(Point(index), dimension_, point);
}

void NOXMABMathSetOfPointsND::SetPoint(int index, const double* point) {
  RequireIndex(index);
  std::copy_n(point, dimension_, Point(index));
}

void NOXMABMathSetOfPointsND::SetCoordinate(double value, int coordinate, int index) {
  RequireIndex(index);
  Require(coordinate >= 0 && coordinate < dimension_);
  Point(index)[coordinate] = value;
}

void NOXMABMathSetOfPointsND::SetPoints(std::span<const double> coordinates) {
  if (coordinates.empty()) return;
  Require(coordinates.size() % dimension_ == 0);
  coordinates_.Resize(coordinates.size());
  std::copy(coordinates.begin(), coordinates.end(), GetData());
}

void NOXMABMathSetOfPointsND::CopyInto(NOXMABMathSetOfPointsND& other) const {
  // Must come before the other set is emptied, or copying a set into itself would lose its points.
  if (&other == this) return;
  other.RemoveAll();
  if (GetNumberOfPoints() == 0) return;
  Require(other.dimension_ == dimension_);
  other.coordinates_ = coordinates_;
}

void NOXMABMathSetOfPointsND::Insert(const double* point, int index) {
  // The point may be one of this set, which is about to move.
  const SmallArray<double, 4> copy(point, dimension_);
  std::copy(copy.begin(), copy.end(), coordinates_.OpenGap(Offset(index), dimension_));
}

void NOXMABMathSetOfPointsND::AddPoint(const double* point) { Insert(point, GetNumberOfPoints()); }

void NOXMABMathSetOfPointsND::InsertPoint(const double* point, int index) {
  // The position behind the last point is valid here but would fail `RequireIndex`.
  if (index == GetNumberOfPoints()) return AddPoint(point);
  RequireIndex(index);
  Insert(point, index);
}

bool NOXMABMathSetOfPointsND::AddPointIfDistinct(const double* point, double tolerance) {
  const int last = GetNumberOfPoints() - 1;
  // The comparison is strict and made per coordinate, so with tolerance 0 even an exact repeat of
  // the last point is added.
  const auto isNear = [tolerance](double a, double b) { return std::abs(a - b) < tolerance; };
  if (last >= 0 && std::equal(point, point + dimension_, Point(last), isNear)) {
    if (last > 0) SetPoint(last, point);
    return false;
  }
  AddPoint(point);
  return true;
}

void NOXMABMathSetOfPointsND::Append(const NOXMABMathSetOfPointsND& other, bool skipFirst) {
  Require(other.dimension_ == dimension_);
  coordinates_.Append(other.coordinates_, Offset(skipFirst ? 1 : 0));
}

void NOXMABMathSetOfPointsND::RemovePoint(int index) {
  RequireIndex(index);
  // For the last point the source range is empty, and only the resize takes effect.
  std::copy(Point(index + 1), coordinates_.end(), Point(index));
  coordinates_.Resize(coordinates_.size() - dimension_);
}

void NOXMABMathSetOfPointsND::RemovePoints(const NOXMABMathSetOfIntegers& indices) {
  const int removedCount = indices.Size();
  if (removedCount == 1) return RemovePoint(indices[0]);
  for (int k = 0; k < removedCount; ++k) {
    RequireIndex(indices[k]);
    Require(k == 0 || indices[k] > indices[k - 1]);
  }
  for (int k = 0; k < removedCount; ++k) {
    // Each run of kept points behind a removed one moves down by the number removed so far, k + 1.
    // Removing {1, 3} from five points moves point 2 to place 1 and point 4 to place 2. Going
    // upwards never overwrites a point still to be moved, which is why the indices must increase.
    const int endOfRun = k + 1 < removedCount ? indices[k + 1] : GetNumberOfPoints();
    std::copy(Point(indices[k] + 1), Point(endOfRun), Point(indices[k] - k));
  }
  coordinates_.Resize(coordinates_.size() - Offset(removedCount));
}

void NOXMABMathSetOfPointsND::Split(int index, NOXMABMathSetOfPointsND& tail, bool keepSplitPoint) {
  Require(tail.dimension_ == dimension_);
  // Point `index` always stays in this set; the flag decides whether the tail gets a copy. Of five
  // points split at 2, this set keeps 0 to 2 and the tail gets 3 and 4, or 2 to 4.
  const int first = keepSplitPoint ? index : index + 1;
  if (first >= GetNumberOfPoints()) return;
  Require(first >= 0);
  // The tail is filled before the resize below gives up the points it is copied from.
  tail.SetPoints({Point(first), coordinates_.end()});
  coordinates_.Resize(Offset(index + 1));
  Compact();
}

void NOXMABMathSetOfPointsND::SwapPoints(int i, int j) {
  if (i != j) std::swap_ranges(Point(i), Point(i + 1), Point(j));
}

void NOXMABMathSetOfPointsND::Reverse() {
  for (int i = 0, j = GetNumberOfPoints() - 1; i < j; ++i, --j) NOXMABMathSetOfPointsND::SwapPoints(i, j);
}

void NOXMABMathSetOfPointsND::SortAlongCoordinate(int coordinate) {
  // A selection sort, in which a heap finds the first smallest value: a face may have thousands of loops.
  using ValueAt = std::pair<double, int>;
  // Pairs compare by value and then by position, so the lowest position wins among equal values.
  std::priority_queue<ValueAt, std::vector<ValueAt>, std::greater<>> unplaced;
  const int count = GetNumberOfPoints();
  for (int i = 0; i < count; ++i) unplaced.emplace(Point(i)[coordinate], i);

  for (int next = 0; next + 1 < count;) {
    const int smallest = unplaced.top().second;
    unplaced.pop();
    if (smallest < next) continue;  // That point was swapped away and has a newer entry.
    if (smallest != next) {
      // The point moved to `smallest` needs a new entry, while its old one, at `next`, becomes
      // stale once `next` advances. From 3, 1, 2 the first swap gives 1, 3, 2 and the second 1, 2,
      // 3. The call is virtual, so an override of `SwapPoints` sees each exchange.
      SwapPoints(next, smallest);
      unplaced.emplace(Point(smallest)[coordinate], smallest);
    }
    ++next;
  }
}
