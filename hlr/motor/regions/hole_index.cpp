#include "hlr/motor/regions/hole_index.h"

#include <algorithm>
#include <cmath>

#include "hlr/motor/records/motor_state.h"

namespace {

/// Below this, walking the holes costs less than filing them.
constexpr int kFewestHoles = 32;

double Sag() { return std::sqrt(motorState.tolerances.Sag2); }

/// The cell of `value` along one side of the grid. It never decreases as `value` grows, so a box's range of cells
/// holds the cell of every point in the box.
int CellOf(double value, double start, double size, int count) {
  if (size <= 0) return 0;
  return std::clamp(static_cast<int>((value - start) / size), 0, count - 1);
}

}  // namespace

std::optional<HoleIndex> HoleIndex::Of(const NOXcSface& region, double widestTolerance) {
  std::vector<const NOXcSloop*> holes;
  for (const NOXcSloop& loop : region.Loops()) {
    if (loop.region != &region) return std::nullopt;
    if (&loop != region.firstLoop && !loop.box.IsEmpty()) holes.push_back(&loop);
  }
  if (static_cast<int>(holes.size()) < kFewestHoles) return std::nullopt;

  HoleIndex index;
  index.widestTolerance_ = widestTolerance;
  index.sag_ = Sag();
  // The same sum as in the test, so that a box reaches as far here as there.
  const double margin = widestTolerance + index.sag_;
  index.left_ = index.bottom_ = NOXMABMathBoxf::kEmptyCoordinate;
  index.right_ = index.top_ = -NOXMABMathBoxf::kEmptyCoordinate;
  for (const NOXcSloop* hole : holes) {
    index.left_ = std::min(index.left_, hole->box.low.x - margin);
    index.bottom_ = std::min(index.bottom_, hole->box.low.y - margin);
    index.right_ = std::max(index.right_, hole->box.high.x + margin);
    index.top_ = std::max(index.top_, hole->box.high.y + margin);
  }
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes.size()))));
  index.columns_ = index.rows_ = side;
  index.cellWidth_ = (index.right_ - index.left_) / side;
  index.cellHeight_ = (index.top_ - index.bottom_) / side;
  index.cells_.resize(static_cast<std::size_t>(side) * side);
  for (const NOXcSloop* hole : holes) {
    const int firstColumn = index.Column(hole->box.low.x - margin);
    const int lastColumn = index.Column(hole->box.high.x + margin);
    const int firstRow = index.Row(hole->box.low.y - margin);
    const int lastRow = index.Row(hole->box.high.y + margin);
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) {
        index.cells_[static_cast<std::size_t>(row) * side + column].push_back(hole);
      }
    }
  }
  return index;
}

std::optional<std::span<const NOXcSloop* const>> HoleIndex::HolesNear(const NOXMABMathPoint& point,
                                                                      double tolerance) const {
  if (tolerance > widestTolerance_ || Sag() != sag_) return std::nullopt;
  // Written so that a coordinate that is not a number lies outside: no hole is near it.
  const bool isInside = point.x >= left_ && point.x <= right_ && point.y >= bottom_ && point.y <= top_;
  if (!isInside) return std::span<const NOXcSloop* const>();
  return cells_[static_cast<std::size_t>(Row(point.y)) * columns_ + Column(point.x)];
}

int HoleIndex::Column(double x) const { return CellOf(x, left_, cellWidth_, columns_); }
int HoleIndex::Row(double y) const { return CellOf(y, bottom_, cellHeight_, rows_); }
