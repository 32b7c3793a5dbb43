#include "hlr/motor/classify/analytic_side.h"

#include "hlr/motor/view/view.h"

namespace {

SideOfSurface BehindIf(bool isBehind) { return isBehind ? SideOfSurface::kBehind : SideOfSurface::kInFront; }

/// The line of sight from a point, and the region of a quadric that it is known to pass through.
struct Sight {
  NOXMABMathPoint point;
  NOXMABMathVector toEye;
  double tolerance;
  int contourSign;
  bool isOnFace;

  /// From inside a quadric, and from its far half, the line of sight leaves through the near half.
  SideOfSurface FromInside() const { return BehindIf(contourSign > 0); }

  /// `height` is the distance outside the quadric, and `outwards` how fast the line of sight adds to it.
  SideOfSurface AgainstConvex(double height, double outwards) const {
    if (height > tolerance) return BehindIf(outwards <= 0);
    if (height > -tolerance && contourSign * outwards > -tolerance) return SideOfSurface::kUndetermined;
    return FromInside();
  }
};

SideOfSurface ClassifyPlane(const NOXMABHLRPlaneSpec& plane, const Sight& sight) {
  const double distance = Dot(plane.GetOrigin() - sight.point, plane.GetNormal());
  const double approach = Dot(plane.GetNormal(), sight.toEye);
  if (std::abs(approach) < kDotTolerance || std::abs(distance) < sight.tolerance) return SideOfSurface::kUndetermined;
  return BehindIf(distance * approach > 0);
}

SideOfSurface ClassifySphere(const NOXMABHLRSphereSpec& sphere, const Sight& sight) {
  if (sight.isOnFace) return sight.FromInside();
  const NOXMABMathVector offset = sight.point - sphere.GetCentre();
  return sight.AgainstConvex(offset.Norm() - std::abs(sphere.GetRadius()), Dot(offset, sight.toEye));
}

SideOfSurface ClassifyCylinder(const NOXMABHLRCylinderSpec& cylinder, const Sight& sight, bool mayCoverItself) {
  if (sight.isOnFace && !mayCoverItself) return sight.FromInside();
  const NOXMABMathVector offset = Across(sight.point - cylinder.GetOrigin(), cylinder.GetAxis());
  const NOXMABMathVector across = Across(sight.toEye, cylinder.GetAxis());
  if (across.SquareNorm() < kMathTolerance) return SideOfSurface::kInFront;
  const double height = sight.isOnFace ? 0 : offset.Norm() - cylinder.GetRadius();
  return sight.AgainstConvex(height, Dot(offset, across) / across.Norm());
}

/// For a point within the tolerance of a cone, where `half` tells whether the line of sight runs into it.
SideOfSurface AtConeSurface(const Sight& sight, double half) {
  const bool runsInwards = sight.contourSign == 0 || (sight.contourSign > 0 && half <= -kMathEpsilon);
  return runsInwards ? SideOfSurface::kBehind : SideOfSurface::kUndetermined;
}

/// Where the line of sight meets the double cone at `t^2 + 2 half t + product = 0`, and once with the other nappe,
/// beyond the apex, the side is told by the meeting at which the radius, `radius + growth t`, is not negative.
SideOfSurface AcrossNappes(double half, double product, double radius, double growth) {
  const double root = std::sqrt(Square(half) - product);
  for (const double t : {root - half, -root - half}) {
    if (radius + growth * t >= 0) return BehindIf(t > -kMathEpsilon);
  }
  return SideOfSurface::kInFront;
}

SideOfSurface ClassifyCone(const NOXMABHLRConeSpec& cone, const Sight& sight) {
  if (sight.isOnFace) return sight.FromInside();
  const double slope = std::tan(std::abs(cone.GetHalfAngle()));
  const NOXMABMathVector fromOrigin = sight.point - cone.GetOrigin();
  const NOXMABMathVector offset = Across(fromOrigin, cone.GetAxis());
  const NOXMABMathVector across = Across(sight.toEye, cone.GetAxis());
  const double level = Dot(fromOrigin, cone.GetAxis());
  const double climb = Dot(sight.toEye, cone.GetAxis());

  // The line of sight meets the double cone where t^2 + 2 half t + product = 0.
  const double leading = across.SquareNorm() - Square(slope * climb);
  const bool runsAlongRuling = std::abs(leading) < kMathTolerance;
  if (runsAlongRuling && (std::abs(leading) < kMathSquareTolerance || level * climb > kMathEpsilon)) {
    return SideOfSurface::kInFront;
  }
  const double radius = slope * level + cone.GetFirstScalar();
  const double half = (Dot(offset, across) - radius * slope * climb) / leading;
  const double product = (offset.SquareNorm() - Square(radius)) / leading;
  const double height = (offset.Norm() - radius) * std::cos(cone.GetHalfAngle());

  if (height <= -sight.tolerance) return sight.FromInside();
  if (height <= sight.tolerance) return AtConeSurface(sight, half);
  if (product >= -kMathEpsilon) return BehindIf(half <= -kMathEpsilon);
  return AcrossNappes(half, product, radius, slope * climb);
}

}  // namespace

std::optional<SideOfSurface> ClassifyAnalytically(const NOXcSface& region, const ViewRecord& point, double tolerance) {
  const NOXMABHLRSurface& surface = region.face->Surface();
  const Sight sight{point.point, TheView().DirectionAt(point.point), tolerance, region.ContourSign(), point.onFace};
  if (const auto* plane = surface.GetSpecAs<NOXMABHLRPlaneSpec>()) return ClassifyPlane(*plane, sight);
  if (const auto* sphere = surface.GetSpecAs<NOXMABHLRSphereSpec>()) return ClassifySphere(*sphere, sight);
  if (const auto* cone = surface.GetSpecAs<NOXMABHLRConeSpec>()) return ClassifyCone(*cone, sight);
  if (const auto* cylinder = surface.GetSpecAs<NOXMABHLRCylinderSpec>()) {
    return ClassifyCylinder(*cylinder, sight, region.IsLargeGrid());
  }
  return std::nullopt;
}

SideOfSurface ClassifyAgainstCone(const NOXMABHLRConeSpec& cone, const NOXMABMathPoint& point,
                                  const NOXMABMathVector& toEye, double tolerance, int contourSign) {
  return ClassifyCone(cone, {point, toEye, tolerance, contourSign, false});
}
