#include "math/geometry/shapes/plane.h"

#include "math/geometry/boxes/box.h"
#include "math/geometry/matrices/matrix_3x3.h"

NOXMABMathPlane::NOXMABMathPlane(const NOXMABMathPoint& origin, const NOXMABMathVector& normal) : origin_(origin) {
  const NOXMABMathVector n = normal.Normalized();
  const bool alongX = Cross(n, NOXMABMathI).SquareNorm() < kMathSquareEpsilon;
  v_ = Cross(n, alongX ? NOXMABMathJ : NOXMABMathI).Normalized();
  u_ = Cross(v_, n).Normalized();
}

/// False, with nothing changed, when the vectors are dependent.
bool NOXMABMathPlane::RebuildAxes(const NOXMABMathVector& unitU, const NOXMABMathVector& unitV) {
  const NOXMABMathVector normal = Cross(unitU, unitV);
  if (normal.SquareNorm() < kMathSquareEpsilon) return false;
  u_ = unitU;
  v_ = Cross(normal, unitU).Normalized();
  return true;
}

ResultCode NOXMABMathPlane::Set(const NOXMABMathPoint& origin, const NOXMABMathVector& u, const NOXMABMathVector& v) {
  origin_ = origin;
  const NOXMABMathVector unitV = v.Normalized();
  if (!RebuildAxes(u.Normalized(), unitV)) return kFailed;
  // An axis that is right already is kept to the last bit.
  if (std::abs(Dot(u_, unitV)) < kMathEpsilon) v_ = unitV;
  return kSucceeded;
}

ResultCode NOXMABMathPlane::SetFromPoints(const NOXMABMathPoint& p0, const NOXMABMathPoint& p1,
                                          const NOXMABMathPoint& p2) {
  const bool spansPlane = RebuildAxes(NOXMABMathDirection(p1 - p0), NOXMABMathDirection(p2 - p0));
  origin_ = p0;
  return spansPlane ? kSucceeded : kFailed;
}

bool NOXMABMathPlane::SetDirections(const NOXMABMathVector& u, const NOXMABMathVector& v) {
  Require(RebuildAxes(u.Normalized(), v.Normalized()));
  return true;
}

ResultCode NOXMABMathPlane::TrySetDirections(const NOXMABMathVector& u, const NOXMABMathVector& v) {
  return RunTrapped([&] { SetDirections(u, v); });
}

Incidence NOXMABMathPlane::IncidenceOfParallelThrough(const NOXMABMathPoint& p) const {
  return Distance(p) < kMathTolerance ? Incidence::kCoincident : Incidence::kParallel;
}

Incidence NOXMABMathPlane::IntersectLine(const NOXMABMathLine& line, double& t, double& u, double& v) const {
  const NOXMABMathVector direction = line.GetDirection();
  const double determinant = Dot(Cross(v_, direction), u_);
  if (std::abs(determinant) < kMathEpsilon) {
    t = u = v = 0;
    return IncidenceOfParallelThrough(line.GetOrigin());
  }
  const NOXMABMathVector offset = line.GetOrigin() - origin_;
  u = Dot(Cross(v_, direction), offset) / determinant;
  v = Dot(Cross(direction, u_), offset) / determinant;
  t = -SignedDistance(line.GetOrigin()) / determinant / line.GetScale();
  return Incidence::kTransverse;
}

Incidence NOXMABMathPlane::IntersectPlane(const NOXMABMathPlane& other, NOXMABMathLine& line) const {
  const NOXMABMathVector normal = GetNormal();
  const NOXMABMathVector otherNormal = other.GetNormal();
  const NOXMABMathVector along = Cross(normal, otherNormal);
  NOXMABMath3x3Matrix columns;
  columns.InitFromColumns(normal, otherNormal, along);

  line = NOXMABMathLine();
  NOXMABMath3x3Matrix solver;
  if (normal.IsParallel(otherNormal) || !columns.Transpose().TryInverse(solver)) {
    return IncidenceOfParallelThrough(other.origin_);
  }
  const NOXMABMathVector heights(Dot(normal, AsVector(origin_)), Dot(otherNormal, AsVector(other.origin_)), 0);
  line.SetOrigin(AsPoint(solver.Apply(heights)));
  line.SetUnitDirection(along.Normalized());
  return Incidence::kTransverse;
}

bool NOXMABMathPlane::IntersectsBox(const NOXMABMathBox& box) const { return box.IntersectsPlane(*this); }
