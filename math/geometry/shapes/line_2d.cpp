#include "math/geometry/shapes/line_2d.h"

#include <algorithm>

#include "host/services/math_functions.h"

Incidence NOXMABMath2DLine::Intersect(const NOXMABMath2DLine& other, double& otherT, double& t) const {
  const NOXMABMath2DVector offset = origin_ - other.origin_;
  const double sine = Cross(other.direction_, direction_);
  if (std::abs(sine) >= kMathTolerance) {
    otherT = Cross(offset, direction_) / (sine * other.scale_);
    t = Cross(offset, other.direction_) / (sine * scale_);
    return Incidence::kTransverse;
  }
  otherT = t = 0;
  const double reach = std::max(tolm_sqrt(AsVector(origin_).SquareNorm() + AsVector(other.origin_).SquareNorm()), 1.0);
  const double roundingNoise = (scale_ + other.scale_) * reach * kMathEpsilon;
  return Distance(other.origin_) < roundingNoise ? Incidence::kCoincident : Incidence::kParallel;
}
