#pragma once

#include "math/geometry/shapes/parametric_line.h"
#include "math/geometry/vectors/vector_2d.h"

/// A parametric straight line in the (u, v) plane.
class NOXMABMath2DLine : public ParametricLine<NOXMABMath2DPoint, NOXMABMath2DVector, NOXMABMath2DDirection> {
 public:
  using ParametricLine::ParametricLine;
  constexpr NOXMABMath2DLine() = default;
  NOXMABMath2DLine(const NOXMABMath2DPoint& origin, const NOXMABMath2DDirection& direction) {
    origin_ = origin;
    direction_ = direction;
  }

  /// A negative scale turns the direction round. False, with nothing changed, for one of at most 1e-15 in size.
  bool SetScale(double scale) { return SetSignedScale(scale); }
  void SetScaleOrRaise(double scale) { Require(SetScale(scale)); }
  ResultCode TrySetScale(double scale) { return SetScale(scale) ? kSucceeded : kFailed; }
  /// Changes nothing when it fails.
  ResultCode TrySetDirection(const NOXMABMath2DVector& v) {
    return v.Norm() > kMathEpsilon ? Set(origin_, v) : kFailed;
  }

  double Distance(const NOXMABMath2DPoint& p) const { return std::abs(Cross(direction_, origin_ - p)); }

  /// The parameters of the common point: 0 unless the lines are transverse.
  Incidence Intersect(const NOXMABMath2DLine& other, double& otherT, double& t) const;
};

inline NOXMABMath2DPoint Project(const NOXMABMath2DPoint& p, const NOXMABMath2DLine& line) { return line.Project(p); }
inline double Distance(const NOXMABMath2DPoint& p, const NOXMABMath2DLine& line) { return line.Distance(p); }
