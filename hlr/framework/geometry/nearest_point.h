#pragma once

#include <algorithm>
#include <span>

#include "math/geometry/vectors/vector.h"

/// The index of the first of `points`, which must not be empty, that is nearest to `target`.
inline int IndexOfNearest(std::span<const NOXMABMathPoint> points, const NOXMABMathPoint& target) {
  const auto distance = [&](const NOXMABMathPoint& point) { return point.SquareDistanceTo(target); };
  return static_cast<int>(std::ranges::min_element(points, {}, distance) - points.begin());
}
