#pragma once

#include <optional>
#include <span>
#include <vector>

#include "hlr/motor/records/region.h"

/// The holes of a region, filed by the cells of a grid over the view, so that a test at a point need not look at every
/// hole of a plate with hundreds of them. The index is built for the widest tolerance of its tests, and only once the
/// loops' boxes in the view are final.
class HoleIndex {
 public:
  /// Nothing for a region with too few holes to be worth it, or whose loops are not all its own.
  static std::optional<HoleIndex> Of(const NOXcSface& region, double widestTolerance);

  /// A superset of the holes, in the region's order, whose box widened by `tolerance` and the sag may hold `point`.
  /// Nothing when `tolerance` is wider than that of the index.
  std::optional<std::span<const NOXcSloop* const>> HolesNear(const NOXMABMathPoint& point, double tolerance) const;

 private:
  HoleIndex() = default;

  int Column(double x) const;
  int Row(double y) const;

  double widestTolerance_ = 0;
  double sag_ = 0;
  double left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
  double cellWidth_ = 0, cellHeight_ = 0;
  int columns_ = 1, rows_ = 1;
  std::vector<std::vector<const NOXcSloop*>> cells_;  ///< Row by row.
};
