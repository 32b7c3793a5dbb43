#pragma once

#include "math/geometry/shapes/line.h"
#include "math/geometry/vectors/vector.h"
#include "system/core/internal_error.h"

/// The plane origin + u U + v V, with orthonormal axes U and V. Its normal is U x V.
class NOXMABMathPlane {
 public:
  /// The xy plane.
  constexpr NOXMABMathPlane() = default;
  /// U follows `u`, and V the part of `v` across it. Raises the internal error when they are dependent or null.
  NOXMABMathPlane(const NOXMABMathPoint& origin, const NOXMABMathVector& u, const NOXMABMathVector& v) {
    Require(Set(origin, u, v) == kSucceeded);
  }
  /// A null normal gives null axes.
  NOXMABMathPlane(const NOXMABMathPoint& origin, const NOXMABMathVector& normal);
  /// From `p0`, with U towards `p1`. Raises the internal error when the points are collinear.
  NOXMABMathPlane(const NOXMABMathPoint& p0, const NOXMABMathPoint& p1, const NOXMABMathPoint& p2) {
    Require(SetFromPoints(p0, p1, p2) == kSucceeded);
  }

  /// The plane through (0, 0, 0) with two of I, J and K as its axes.
  static constexpr NOXMABMathPlane OfUnitAxes(const NOXMABMathDirection& u, const NOXMABMathDirection& v) {
    NOXMABMathPlane plane;
    plane.u_ = u;
    plane.v_ = v;
    return plane;
  }

  /// As the constructors. When these fail they have stored the origin and kept the axes.
  ResultCode Set(const NOXMABMathPoint& origin, const NOXMABMathVector& u, const NOXMABMathVector& v);
  ResultCode SetFromPoints(const NOXMABMathPoint& p0, const NOXMABMathPoint& p1, const NOXMABMathPoint& p2);

  /// Raises the internal error when the vectors are dependent.
  bool SetDirections(const NOXMABMathVector& u, const NOXMABMathVector& v);
  ResultCode TrySetDirections(const NOXMABMathVector& u, const NOXMABMathVector& v);

  void GetDirections(NOXMABMathVector& u, NOXMABMathVector& v) const {
    u = u_;
    v = v_;
  }
  NOXMABMathDirection GetFirstDirection() const { return NOXMABMathDirection(u_); }
  NOXMABMathDirection GetSecondDirection() const { return NOXMABMathDirection(v_); }
  NOXMABMathDirection GetNormal() const { return NOXMABMathDirection(Cross(u_, v_)); }
  void GetFirstDirection(NOXMABMathVector& u) const { u = u_; }
  void GetSecondDirection(NOXMABMathVector& v) const { v = v_; }
  void GetNormal(NOXMABMathVector& normal) const { normal = Cross(u_, v_); }

  const NOXMABMathPoint& GetOrigin() const { return origin_; }
  void GetOrigin(NOXMABMathPoint& origin) const { origin = origin_; }
  void SetOrigin(const NOXMABMathPoint& origin) { origin_ = origin; }

  NOXMABMathPoint Evaluate(double u, double v) const { return origin_ + u * u_ + v * v_; }
  void Evaluate(double u, double v, NOXMABMathPoint& p) const { p = Evaluate(u, v); }

  /// The parameters of the foot of `p` on the plane, and that foot.
  void GetParameters(const NOXMABMathPoint& p, double& u, double& v) const {
    const NOXMABMathVector offset = p - origin_;
    u = Dot(offset, u_);
    v = Dot(offset, v_);
  }
  NOXMABMathPoint Project(const NOXMABMathPoint& p) const {
    return Evaluate(Dot(p - origin_, u_), Dot(p - origin_, v_));
  }
  void Project(const NOXMABMathPoint& p, NOXMABMathPoint& foot) const { foot = Project(p); }

  /// Positive on the side of the normal.
  double SignedDistance(const NOXMABMathPoint& p) const { return Dot(Cross(u_, v_), p - origin_); }
  double Distance(const NOXMABMathPoint& p) const { return std::abs(SignedDistance(p)); }

  /// The common point, at `t` on the line and (`u`, `v`) on the plane: all 0 unless the two are transverse.
  Incidence IntersectLine(const NOXMABMathLine& line, double& t, double& u, double& v) const;
  Incidence IntersectLine(double& u, double& v, double& t, const NOXMABMathLine& line) const {
    return IntersectLine(line, t, u, v);
  }

  /// The common line, of scale 1, along this normal times the other's, from its point nearest to (0, 0, 0).
  /// It is the default line unless the planes are transverse.
  Incidence IntersectPlane(const NOXMABMathPlane& other, NOXMABMathLine& line) const;

  bool IntersectsBox(const NOXMABMathBox& box) const;

 private:
  bool RebuildAxes(const NOXMABMathVector& unitU, const NOXMABMathVector& unitV);
  Incidence IncidenceOfParallelThrough(const NOXMABMathPoint& p) const;

  NOXMABMathVector u_ = NOXMABMathI;
  NOXMABMathVector v_ = NOXMABMathJ;
  NOXMABMathPoint origin_;
};

inline NOXMABMathPoint Project(const NOXMABMathPoint& p, const NOXMABMathPlane& plane) { return plane.Project(p); }
inline void GetParametersOfPoint(const NOXMABMathPoint& p, const NOXMABMathPlane& plane, double& u, double& v) {
  plane.GetParameters(p, u, v);
}

inline constexpr NOXMABMathPlane kPlaneXY = NOXMABMathPlane::OfUnitAxes(NOXMABMathI, NOXMABMathJ);
inline constexpr NOXMABMathPlane kPlaneYZ = NOXMABMathPlane::OfUnitAxes(NOXMABMathJ, NOXMABMathK);
inline constexpr NOXMABMathPlane kPlaneZX = NOXMABMathPlane::OfUnitAxes(NOXMABMathK, NOXMABMathI);
