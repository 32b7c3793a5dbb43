#pragma once

#include <cmath>

#include "math/geometry/parameters/curve_param.h"
#include "math/geometry/parameters/surface_limits.h"
#include "math/geometry/vectors/vector.h"
#include "math/geometry/vectors/vector_2d.h"

// The small arithmetic that all of the motor shares.

/// The motor's unit vector: (1, 0, 0) when it is made from a null vector.
using NOXcUnitVector = NOXMABMathDirection;

inline NOXMABMathVector UnitVector(const NOXMABMathVector& vector) { return NOXcUnitVector(vector); }
/// Against `vector`; (1, 0, 0), not its opposite, for a null vector.
inline NOXcUnitVector Opposite(const NOXMABMathVector& vector) { return NOXcUnitVector(-vector); }

/// The part of `vector` across the unit vector `direction`.
inline NOXMABMathVector Across(const NOXMABMathVector& vector, const NOXMABMathVector& direction) {
  return vector - Dot(vector, direction) * direction;
}

inline NOXMABMathPoint Middle(const NOXMABMathPoint& a, const NOXMABMathPoint& b) { return a + 0.5 * (b - a); }

/// A projected point without its depth.
inline NOXMABMath2DPoint Flat(const NOXMABMathPoint& inView) { return {inView.x, inView.y}; }

/// -1 for a negative value, else 1.
constexpr int SignOf(double value) { return value < 0 ? -1 : 1; }

inline NOXMABCrvParam ParamBetween(double ratio, const NOXMABCrvParam& a, const NOXMABCrvParam& b) {
  return NOXMABCrvParam(ratio, a, b);
}

inline double ParamDistance(const NOXMABCrvParam& a, const NOXMABCrvParam& b) { return std::abs(a.Difference(b)); }

inline NOXMABSurParam ParamBetween(double ratio, const NOXMABSurParam& a, const NOXMABSurParam& b) {
  return NOXMABSurParam(ratio, ratio, a, b);
}

/// How many patches of a surface something spans in each direction.
struct PatchCounts {
  int u = 1;
  int v = 1;

  static PatchCounts Between(const NOXMABSurParam& a, const NOXMABSurParam& b) {
    return {std::abs(a.GetPatchU() - b.GetPatchU()) + 1, std::abs(a.GetPatchV() - b.GetPatchV()) + 1};
  }
  static PatchCounts Of(const NOXMABSurLimits& box) {
    return box.IsEmpty() ? PatchCounts() : Between(box.GetLow(), box.GetHigh());
  }

  /// Whether they form one row of more than `length` patches.
  bool IsRowLongerThan(int length) const { return (u == 1 && v > length) || (v == 1 && u > length); }
};
