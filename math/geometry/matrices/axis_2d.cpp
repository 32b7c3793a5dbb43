/*
 * Builds a plane frame from two vectors, of which the second only decides the side.
 */
#include "math/geometry/matrices/axis_2d.h"

void NOXMABMath2DAxis::InitFromVectors(const NOXMABMath2DPoint& origin, const NOXMABMath2DVector& p,
                                       const NOXMABMath2DVector& q) {
  origin_ = origin;
  if (!SetDirections(p, q)) directions_[0] = directions_[1] = NOXMABMath2DVector();
}

bool NOXMABMath2DAxis::SetDirections(const NOXMABMath2DVector& p, const NOXMABMath2DVector& q) {
  const NOXMABMath2DVector first = p.Normalized();
  const double sine = Cross(first, q.Normalized());
  if (std::abs(sine) < kMathEpsilon) return false;
  directions_[0] = first;
  // For p = (1, 0) and q = (1, -1) the sine is about -0.71, which gives (0, -1).
  directions_[1] = sine > 0 ? first.Perpendicular() : -first.Perpendicular();
  return true;
}
