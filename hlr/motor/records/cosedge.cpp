/*
 * Ties a stretch to the face beside it: a cosedge turns a parameter of the stretch into a surface
 * point, a normal or a direction into the face. With a pcurve the point comes from that curve;
 * without one it is interpolated between the nearest neighbours in the ring that have one, so the
 * ring must be linked before such a point is asked for.
 */
#include <algorithm>

#include "hlr/framework/geometry/pcurve.h"
#include "hlr/motor/records/records.h"

namespace {

const NOXcHface& FaceOf(const NOXcCosedge& cosedge) {
  Require(cosedge.Face() != nullptr);
  return *cosedge.Face();
}

// Gives null when the walk meets an open end or comes back to `from`, so a cosedge is never its
// own neighbour.
const NOXcCosedge* NearestWithPCurve(const NOXcCosedge& from, NOXcCosedge* NOXcCosedge::*step) {
  const NOXcCosedge* cosedge = from.*step;
  while (cosedge && cosedge != &from && !cosedge->pcurve) cosedge = cosedge->*step;
  return cosedge == &from ? nullptr : cosedge;
}

/// A stretch at a pole has the parameters 0 to 1, along the gap between its neighbours' pcurves. Once silhouettes
/// meet it, its parts fill the gaps between them, each part in proportion to its parameters.
NOXMABSurParam ParamInGap(const NOXcCosedge& cosedge, double param) {
  const NOXcCosedge* before = NearestWithPCurve(cosedge, &NOXcCosedge::previous);
  const NOXcCosedge* after = NearestWithPCurve(cosedge, &NOXcCosedge::next);
  if (!before || !after) return {};
  const double low = before->next->StartParam().GetParam();
  const double high = after->previous->EndParam().GetParam();
  // With `low` 0 and `high` 2, a parameter of 0.5 lies a quarter of the way along the gap. Where
  // the range does not rise, the parameter itself serves as the ratio.
  const double ratio = high - low > kMathTolerance ? (param - low) / (high - low) : param;
  const double snapped = ratio < Tol() ? 0 : ratio > 1 - Tol() ? 1 : ratio;
  return ParamBetween(snapped, before->PCurvePoint(before->EndParam()), after->PCurvePoint(after->StartParam()));
}

NOXMABSurParam Clamped(const NOXMABSurParam& uv, const NOXMABSurLimits& box) {
  if (box.IsEmpty() || box.Contains(uv)) return uv;
  return {std::clamp(uv.GetParamU(), box.GetUMin(), box.GetUMax()),
          std::clamp(uv.GetParamV(), box.GetVMin(), box.GetVMax()), uv};
}

}  // namespace

NOXcCosedge::NOXcCosedge(NOXcSloop* loop, NOXcSedge& stretch, int sense, NOXMABHLRPCurve* pcurve)
    : stretch(&stretch),
      nextOfStretch(std::exchange(stretch.firstCosedge, this)),
      loop(loop),
      pcurve(pcurve),
      sense(sense) {
  onGeneralSurface = pcurve && Face() && Face()->HasSurface() && Face()->SpecType() == SurfaceSpecType::kGeneral;
}

void NOXcCosedge::InsertSplit(NOXcSedge& laterPart) {
  auto& later = *new NOXcCosedge(loop, laterPart, sense, pcurve);
  // A cosedge that runs backward reaches the later part first, so the new one goes before it. The
  // outer neighbour is linked first, because the second LinkTo overwrites the pointer to it.
  if (RunsForward()) {
    if (next) later.LinkTo(*next);
    LinkTo(later);
  } else {
    if (previous) previous->LinkTo(later);
    later.LinkTo(*this);
  }
}

NOXMABSurParam NOXcCosedge::PCurvePoint(const NOXMABCrvParam& param) const { return pcurve->EvalPoint(param); }

NOXMABSurParam NOXcCosedge::GetSurfaceParam(const NOXMABCrvParam& param) const {
  if (!pcurve) return ParamInGap(*this, param.GetParam());
  return onGeneralSurface && Region() ? Clamped(PCurvePoint(param), Region()->paramBox) : PCurvePoint(param);
}

NOXMABMathVector NOXcCosedge::GetNormal(const NOXMABCrvParam& param) const {
  return FaceOf(*this).Surface().EvalNormal(GetSurfaceParam(param));
}

NOXMABMathVector NOXcCosedge::SideDirection(const NOXMABCrvParam& param, const NOXMABSurParam& uv) const {
  const NOXcHface& face = FaceOf(*this);
  const NOXMABMathVector tangent = stretch->owner ? stretch->owner->TangentAt(param) : NOXMABMathVector(NOXMABMathI);
  // The two senses cancel when both are reversed. A stretch without an owner has no tangent, so a
  // fixed vector takes its place.
  return UnitVector(SignOf(face.face->GetSense() * sense) * Cross(face.Surface().EvalNormal(uv), tangent));
}

NOXMABMath2DVector NOXcCosedge::SideInParams(const NOXMABCrvParam& param) const {
  const NOXMABSurParam uv = GetSurfaceParam(param);
  return FaceOf(*this).ParamDirection(uv, SideDirection(param, uv));
}
