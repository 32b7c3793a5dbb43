/*
 * Tells how a face lies to the eye and how directions in space map to its parameters. The
 * surface's normal times a sign points out of the material, and its dot product with the direction
 * to the eye serves the silhouette function and the grazing test. `IsEdgeOn` decides planes and
 * cylinders by their geometry and samples the regions of other surfaces. The view must be set
 * before these tests.
 */
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"

namespace {

/// A single row of more patches than this is drawn on a strip grid.
constexpr int kLongestPlainRow = 300;
constexpr double kShortestParamDirection = 1e-6;

// Ties go to z, then to x; (0.6, -0.8, 0) gives 1, the y axis.
int LargestAxis(const NOXMABMathVector& vector) {
  const double x = std::abs(vector.x);
  const double y = std::abs(vector.y);
  return std::abs(vector.z) >= std::max(x, y) ? 2 : x >= y ? 0 : 1;
}

bool Grazes(const NOXcHface& face, const NOXMABSurParam& uv, const NOXMABMathVector& toEye) {
  return std::abs(Dot(face.OrientedNormal(uv), toEye)) <= kDotTolerance;
}

bool GrazesEverywhere(const NOXcSface& region) {
  const NOXcHface& face = *region.face;
  // A region without pieces counts as grazing, so it never makes its face visible.
  if (!region.firstLoop || !region.firstLoop->FirstPiece()) return true;
  for (const LoopPiece piece : region.firstLoop->Pieces()) {
    if (!Grazes(face, piece.LoopStartParam(), TheView().DirectionAt(piece.LoopStartPoint()))) return false;
  }
  // The outline alone can mislead: the rim of a hemisphere seen along its axis grazes all round
  // while the middle faces the eye. Two points of the box are therefore tested too.
  for (const double ratio : {0.5, 0.25}) {
    const NOXMABSurParam uv(ratio, ratio, region.paramBox);
    if (!Grazes(face, uv, TheView().DirectionOnFace(face, uv))) return false;
  }
  return true;
}

/// The point of a quadric's centre or axis from which `point` lies outwards.
std::optional<NOXMABMathPoint> InnerPoint(const NOXMABHLRSurface& surface, const NOXMABMathPoint& point) {
  if (const auto* sphere = surface.GetSpecAs<NOXMABHLRSphereSpec>()) return sphere->GetCentre();
  // Any point of the axis serves a cylinder, as its normal is square to the axis and an offset
  // along it adds nothing to the dot product. A cone's normal leans along the axis, so a cone
  // needs the foot of the point.
  if (const auto* cylinder = surface.GetSpecAs<NOXMABHLRCylinderSpec>()) return cylinder->GetOrigin();
  if (const auto* cone = surface.GetSpecAs<NOXMABHLRConeSpec>()) {
    return cone->GetOrigin() + Dot(point - cone->GetOrigin(), cone->GetAxis()) * cone->GetAxis();
  }
  return std::nullopt;
}

bool IsQuadric(SurfaceSpecType type) {
  return type == SurfaceSpecType::kSphere || type == SurfaceSpecType::kCone || type == SurfaceSpecType::kCylinder;
}

}  // namespace

// `vTolerance` copies `uTolerance`, which must therefore stay declared before it.
NOXcHface::NOXcHface(NOXMABHLRFace& face, NOXcEntity& entity)
    : face(&face), entity(&entity), uTolerance(static_cast<float>(Tol())), vTolerance(uTolerance) {
  new NOXcSface(*this);
  TheModel().faces.Append(*this);
}

const NOXMABHLRSurface& NOXcHface::Surface() const {
  const NOXMABHLRSurface* surface = face->GetSurface();
  Require(surface != nullptr);
  return *surface;
}

bool NOXcHface::IsLinearInU() const { return HasSurface() && Surface().GetUVFlags().isLinearInU; }
bool NOXcHface::IsLinearInV() const { return HasSurface() && Surface().GetUVFlags().isLinearInV; }

NOXMABSurLimits NOXcHface::GetBox() const {
  NOXMABSurLimits box;
  for (const NOXcSface& region : Regions()) box.Union(region.paramBox);
  return box;
}

bool NOXcHface::IsStripGrid() const {
  // The answer is kept on the scene's face and worked out once; without a region it stays
  // undecided and reads as no.
  if (face->GetMotorFlag() == StripFlag::kUndecided && firstRegion) {
    face->SetMotorFlag(PatchCounts::Of(firstRegion->paramBox).IsRowLongerThan(kLongestPlainRow) ? StripFlag::kStrip
                                                                                                : StripFlag::kNoStrip);
  }
  return face->GetMotorFlag() == StripFlag::kStrip;
}

bool NOXcHface::SameParam(const NOXMABSurParam& a, const NOXMABSurParam& b) const {
  const NOXMABMath2DVector difference = a.Difference(b);
  return std::abs(difference.x) < uTolerance && std::abs(difference.y) < vTolerance;
}

// Two reversals cancel: -1 times -1 gives 1.
int NOXcHface::NormalSign() const { return SignOf(face->GetStoredSense()) * SignOf(face->GetOrientationField()); }

NOXMABMathVector NOXcHface::OrientedNormal(const NOXMABSurParam& uv) const {
  return NormalSign() * Surface().EvalNormal(uv);
}

double NOXcHface::SilhouetteFunction(const NOXMABSurParam& uv) const {
  return Dot(OrientedNormal(uv), TheView().DirectionOnFace(*this, uv));
}

NOXMABMath2DVector NOXcHface::ParamDirection(const NOXMABSurParam& uv, const NOXMABMathVector& tangent) const {
  const auto [du, dv] = Surface().EvalFirstDerivatives(uv);
  const NOXMABMathVector normal = Surface().EvalNormal(uv);
  const int axis = LargestAxis(normal);
  if (std::abs(normal[axis]) < kMathTolerance) return {};

  // Under a mirroring placement the normal is opposite to du x dv.
  const double divisor = normal[axis] * SignOf(Dot(Cross(du, dv), normal));
  // Solves tangent = a du + b dv by cross products, read on one axis. The divisor leaves out the
  // length of du x dv, a positive factor common to both components, which normalizing removes.
  const NOXMABMath2DVector direction(Cross(tangent, dv)[axis] / divisor, Cross(du, tangent)[axis] / divisor);
  return direction.Norm() < kShortestParamDirection ? NOXMABMath2DVector() : direction.Normalized();
}

bool NOXcHface::IsEdgeOn() const {
  if (!HasSurface()) return true;
  const NOXcView& view = TheView();
  if (const auto* plane = Surface().GetSpecAs<NOXMABHLRPlaneSpec>()) {
    return std::abs(Dot(plane->GetNormal(), view.DirectionAt(plane->GetOrigin()))) < kDotTolerance;
  }
  if (const auto* cylinder = Surface().GetSpecAs<NOXMABHLRCylinderSpec>()) {
    // From a perspective eye on the axis the whole wall of a bore is seen. Like a plane, a cylinder is seen edge-on
    // when it holds the view direction: the sine between its axis and the view is an angle, not a length, and so is
    // compared with the dot tolerance rather than with the distance tolerance.
    return !view.IsPerspective() && Cross(cylinder->GetAxis(), view.Direction()).Norm() < kDotTolerance;
  }
  // A face without regions ends here as edge-on.
  return !Regions().Any([](const NOXcSface& region) { return !GrazesEverywhere(region); });
}

void NOXcHface::ComputeOrientation() {
  // The orientation then keeps its initial 0.
  if (!HasSurface() || !firstRegion) return;
  orientation = 1;
  if (!IsQuadric(SpecType())) return;
  const NOXMABSurParam middle(0.5, 0.5, firstRegion->paramBox);
  const NOXMABMathPoint point = Surface().EvalPoint(middle);
  const auto inner = InnerPoint(Surface(), point);
  // On a sphere of radius 2 about the origin, the point (2, 0, 0) with normal (-1, 0, 0) gives -2,
  // hence -1.
  if (inner && Dot(point - *inner, Surface().EvalNormal(middle)) <= 0) orientation = -1;
}
