/*
 * Builds a frame from three vectors, squaring them up by cross products only where they are not
 * yet orthogonal.
 */
#include "math/geometry/matrices/axis.h"

NOXMABMathAxis::NOXMABMathAxis(const NOXMABMathPoint& origin, const NOXMABMathVector& d1, const NOXMABMathVector& d2,
                               const NOXMABMathVector& d3)
    : origin_(origin) {
  const auto isNull = [](const NOXMABMathVector& v) { return v.SquareNorm() < kMathSquareTolerance; };
  if (isNull(d1) && isNull(d2) && isNull(d3)) return;
  Require(Orthonormalize(d1, d2, d3));
}

bool NOXMABMathAxis::Orthonormalize(const NOXMABMathVector& d1, const NOXMABMathVector& d2,
                                    const NOXMABMathVector& d3) {
  const NOXMABMathVector first = d1.Normalized();
  NOXMABMathVector second = d2.Normalized();
  NOXMABMathVector third = d3.Normalized();
  if (!first.IsOrthogonal(second) || !first.IsOrthogonal(third) || !second.IsOrthogonal(third)) {
    const NOXMABMathVector normal = Cross(first, second);
    const double volume = Dot(normal, third);
    // Of unit vectors the volume lies between -1 and 1, and near 0 they share a plane.
    if (std::abs(volume) < kMathEpsilon) return false;
    // For (1, 0, 0), (1, 1, 0) and (0, 0, -1) the second becomes (0, 1, 0), and the negative
    // volume turns the third to (0, 0, -1).
    second = Cross(normal, first).Normalized();
    third = (volume < 0 ? -normal : normal).Normalized();
  }
  directions_[0] = first;
  directions_[1] = second;
  directions_[2] = third;
  return true;
}
