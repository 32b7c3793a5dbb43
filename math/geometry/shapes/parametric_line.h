#pragma once

#include <cmath>

#include "math/geometry/vectors/constants.h"
#include "system/core/internal_error.h"

/// How a line or a plane lies to another.
enum class Incidence {
  kParallel = 0,
  kTransverse = 1,  ///< Not parallel: they meet, or are skew lines.
  kCoincident = 2,
};

/// Unlike `std::clamp`, this is defined when `low` exceeds `high`.
constexpr double ClampToRange(double t, double low, double high) { return t < low ? low : t > high ? high : t; }

/// What the lines of space and of the plane share. The point at parameter t is origin + t scale direction, with a unit
/// direction and a positive scale. A vector no longer than 1e-15 is too short to give a direction.
template <class Point, class Vector, class Direction>
class ParametricLine {
 public:
  /// The x axis.
  constexpr ParametricLine() = default;
  /// Parameter 1 is at `origin + v`, or at `end`. Raises the internal error when that is too short a step.
  ParametricLine(const Point& origin, const Vector& v) : origin_(origin) { SetDirection(v); }
  ParametricLine(const Point& origin, const Point& end) : ParametricLine(origin, end - origin) {}

  /// As the constructors. When these fail they have stored the origin and the scale, and kept the direction.
  ResultCode Set(const Point& origin, const Vector& v) {
    origin_ = origin;
    scale_ = v.Norm();
    if (scale_ <= kMathEpsilon) return kFailed;
    direction_ = v.Normalized();
    return kSucceeded;
  }
  ResultCode SetFromPoints(const Point& origin, const Point& end) { return Set(origin, end - origin); }

  const Point& GetOrigin() const { return origin_; }
  void GetOrigin(Point& origin) const { origin = origin_; }
  void SetOrigin(const Point& origin) { origin_ = origin; }

  Direction GetDirection() const { return Direction(direction_); }
  void GetDirection(Vector& direction) const { direction = direction_; }
  /// The length of `v` becomes the scale. Raises the internal error when it is too short.
  bool SetDirection(const Vector& v) {
    Require(v.Norm() > kMathEpsilon);
    Set(origin_, v);
    return true;
  }

  double GetScale() const { return scale_; }

  Point Evaluate(double t) const { return origin_ + (t * scale_) * direction_; }
  void Evaluate(double t, Point& p) const { p = Evaluate(t); }

  /// The parameter of the foot of `p` on the line, and that foot.
  double GetParameter(const Point& p) const { return Dot(p - origin_, direction_) / scale_; }
  void GetParameter(const Point& p, double& t) const { t = GetParameter(p); }
  Point Project(const Point& p) const { return origin_ + Dot(p - origin_, direction_) * direction_; }
  void Project(const Point& p, Point& foot) const { foot = Project(p); }

  friend void GetParameterOfPoint(const Point& p, const ParametricLine& line, double& t) { line.GetParameter(p, t); }

 protected:
  /// A negative scale turns the direction round. False, with nothing changed, for one of at most 1e-15 in size.
  bool SetSignedScale(double scale) {
    if (!(std::abs(scale) > kMathEpsilon)) return false;
    if (scale < 0) direction_ = -direction_;
    scale_ = std::abs(scale);
    return true;
  }

  Vector direction_ = Direction();
  Point origin_;
  double scale_ = 1;
};
