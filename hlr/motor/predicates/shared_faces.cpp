// What two stretches have in common.

#include <algorithm>

#include "hlr/motor/records/records.h"

namespace {

/// Silhouettes of two entities' coincident surfaces are traced apart: on a ball in a cup of its own sphere, by up to
/// 20 `Tol10` across the line of sight as well as along it. The other must lie on a twin, to within this many `Tol10`,
/// at these ratios along it.
constexpr double kTwinReach = 20;
constexpr double kTwinSamples[] = {0.25, 0.5, 0.75};

/// Whether `b` comes next after `a` in their loop, perhaps across a pole.
bool Precedes(const NOXcCosedge& a, const NOXcCosedge& b) {
  return a.next == &b || (!a.next->pcurve && a.next->next == &b);
}

/// The boundary of a region of such a surface cannot cross itself in the view.
bool NeverFolds(const NOXcHface& face) {
  const SurfaceSpecType type = face.SpecType();
  return !face.HasSurface() || type == SurfaceSpecType::kPlane || type == SurfaceSpecType::kCone ||
         type == SurfaceSpecType::kCylinder;
}

}  // namespace

NOXcSedge::SharedRegion NOXcSedge::CommonFace(const NOXcSedge& other) const {
  SharedRegion shared;
  for (NOXcCosedge& own : Cosedges()) {
    NOXcSface* region = own.Region();
    NOXcCosedge* others = region ? other.FindCosedgeOnLoop(*region) : nullptr;
    if (!others) continue;
    shared = Precedes(own, *others) ? SharedRegion{region, &own, others} : SharedRegion{region, others, &own};
    if (region->facing > 0) break;
  }
  return shared;
}

bool NOXcSedge::Adjacent(const NOXcSedge& other) const {
  if ((owner && owner == other.owner && owner->IsStraight()) || SameEnds(other) || IsTracedTwinOf(other)) return false;
  const NOXcSface* region = CommonFace(other).region;
  return !region || !NeverFolds(*region->face);
}

bool NOXcSedge::SameEnds(const NOXcSedge& other) const {
  const bool sameNodes = (startNode == other.startNode && endNode == other.endNode) ||
                         (startNode == other.endNode && endNode == other.startNode);
  if (!sameNodes || !owner || !other.owner || !owner->Curve() || !other.owner->Curve()) return false;
  return PointAt(Midpoint()).SquareDistanceTo(other.PointAt(other.Midpoint())) < Tol2();
}

bool NOXcSedge::IsTracedTwinOf(const NOXcSedge& other) const {
  return IsSilhouette() && other.IsSilhouette() && IsTwinOf(other);
}

bool NOXcSedge::IsTwinOf(const NOXcSedge& other) const {
  const bool sameNodes = (startNode == other.startNode && endNode == other.endNode) ||
                         (startNode == other.endNode && endNode == other.startNode);
  if (!sameNodes || !IsOfOtherEntity(other) || !owner->Curve() || !other.owner->Curve()) return false;
  return std::ranges::all_of(kTwinSamples, [&](double ratio) {
    return other.CrossEdge(PointAt(ParamBetween(ratio, startParam, endParam)), kTwinReach * Tol10()).has_value();
  });
}
