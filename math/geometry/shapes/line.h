#pragma once

#include "math/geometry/shapes/curve.h"
#include "math/geometry/shapes/parametric_line.h"
#include "math/geometry/vectors/vector.h"

class NOXMABMathBox;

/// A parametric straight line in space.
class NOXMABMathLine : public NOXMABMathCurve,
                       public ParametricLine<NOXMABMathPoint, NOXMABMathVector, NOXMABMathDirection> {
 public:
  using ParametricLine::ParametricLine;

  const char* GetClassName() const override;

  /// Stores `direction` unchecked, and keeps the scale.
  void SetUnitDirection(const NOXMABMathVector& direction) { direction_ = direction; }
  /// A negative scale turns the direction round; one of at most 1e-15 in size raises the internal error.
  bool SetScale(double scale);
  ResultCode TrySetDirection(const NOXMABMathVector& v);
  ResultCode TrySetScale(double scale);

  /// Parameter t becomes 1 - t.
  void Reverse();

  /// `t` is the parameter in [low, high] that comes nearest to `p`. True when that is nearer than `tolerance`.
  bool ProjectInRange(const NOXMABMathPoint& p, double& t, double tolerance, double low, double high) const;

  double Distance(const NOXMABMathPoint& p) const { return Cross(direction_, origin_ - p).Norm(); }

  /// The distance between the lines, and the parameters of their closest points: 0 when the lines are parallel.
  double GetDistance(const NOXMABMathLine& other, double& t, double& otherT, Incidence& incidence) const;

  /// Whether the closest points of the lines, each clamped to its range, are nearer than `tolerance`; only then are
  /// their parameters written. Parallel lines never intersect.
  bool Intersect(const NOXMABMathLine& other, double otherLow, double otherHigh, double low, double high,
                 double tolerance, double& otherT, double& t) const;

  bool IntersectsBox(const NOXMABMathBox& box) const;
};

inline NOXMABMathPoint Project(const NOXMABMathPoint& p, const NOXMABMathLine& line) { return line.Project(p); }
inline double Distance(const NOXMABMathPoint& p, const NOXMABMathLine& line) { return line.Distance(p); }
inline double GetDistance(const NOXMABMathLine& first, const NOXMABMathLine& second, double& secondT, double& firstT,
                          Incidence& incidence) {
  return first.GetDistance(second, firstT, secondT, incidence);
}
