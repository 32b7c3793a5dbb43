#pragma once

#include "math/geometry/parameters/surface_limits.h"

// Corners and parts of a box of the parameter plane, in global (u, v).

inline NOXMABMath2DPoint LowCorner(const NOXMABSurLimits& box) { return {box.GetUMin(), box.GetVMin()}; }
inline NOXMABMath2DPoint HighCorner(const NOXMABSurLimits& box) { return {box.GetUMax(), box.GetVMax()}; }
inline NOXMABMath2DVector Diagonal(const NOXMABSurLimits& box) { return HighCorner(box) - LowCorner(box); }

/// The part of `box` between two corners that are given as fractions of it.
inline NOXMABSurLimits PartOf(const NOXMABSurLimits& box, const NOXMABMath2DPoint& low, const NOXMABMath2DPoint& high) {
  return {NOXMABSurParam(low.x, low.y, box), NOXMABSurParam(high.x, high.y, box), true};
}
