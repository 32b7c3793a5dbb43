// The states that a stretch gets from its own faces alone.

#include "hlr/motor/model/model.h"
#include "hlr/motor/regions/stage.h"
#include "hlr/motor/view/view.h"

namespace {

/// How much the face rises towards the eye as it leaves the edge.
double RiseTowardsEye(const NOXcCosedge& cosedge, const NOXMABCrvParam& param) {
  return Dot(cosedge.SideDirectionAtParam(param), TheView().DirectionOnEdge(*cosedge.stretch->owner, param));
}

/// Where a whole free edge is tested besides its middle, as ratios.
constexpr double kNearStart = 0.05;
constexpr double kNearEnd = 0.95;

bool SideAlongView(const NOXcCosedge& cosedge, double ratio) {
  return RiseTowardsEye(cosedge, cosedge.stretch->ParamAtRatio(ratio)) > kDotTolerance;
}

int FacingAlong(const NOXcCosedge& cosedge) {
  const NOXcSface* region = cosedge.Region();
  if (!region) return 0;
  if (region->facing != 0 || region->face->firstRegion) return region->facing;

  // The face has lost its regions, so its normal must tell.
  const double value = region->face->SilhouetteFunction(cosedge.PCurvePoint(cosedge.stretch->Midpoint()));
  return std::abs(value) > kDotTolerance ? SignOf(value) : 0;
}

/// How much the face bends towards the eye as it leaves the edge.
std::optional<double> BendTowardsEye(const NOXcCosedge& cosedge, const NOXMABCrvParam& param) {
  const NOXcHedge& edge = *cosedge.stretch->owner;
  const auto across = edge.edge->EvalCrossCurvature(param, *cosedge.Face()->face);
  if (!across) return std::nullopt;
  return Dot(across->normal, TheView().DirectionOnEdge(edge, param)) * across->curvature;
}

/// At a contour both faces lie on one side in the view. Where the back face is the nearer, the contour is concave.
bool BackFaceIsNearer(const NOXcCosedge& front, const NOXcCosedge& back) {
  const NOXMABCrvParam middle = front.stretch->Midpoint();
  const double lead = RiseTowardsEye(back, middle) - RiseTowardsEye(front, middle);
  if (std::abs(lead) >= kDotTolerance) return lead > 0;

  const auto frontBend = BendTowardsEye(front, middle);
  const auto backBend = BendTowardsEye(back, middle);
  return frontBend && backBend && *frontBend < *backBend;
}

struct FacingTally {
  int count = 0;
  const NOXcCosedge* last = nullptr;
};

bool IsHiddenByOwnSolid(const NOXcSedge& stretch) {
  const NOXcCosedge* first = stretch.firstCosedge;
  if (!first || !first->pcurve || !first->nextOfStretch || !first->nextOfStretch->pcurve) return false;

  FacingTally front;
  FacingTally back;
  for (const NOXcCosedge& cosedge : stretch.Cosedges()) {
    if (const int facing = FacingAlong(cosedge)) {
      FacingTally& tally = facing > 0 ? front : back;
      tally = {tally.count + 1, &cosedge};
    }
  }
  if (front.count == 0) return !(stretch.IsSilhouette() && stretch.owner->silhouetteFace->isStrip && back.count == 1);
  return front.count == back.count && BackFaceIsNearer(*front.last, *back.last);
}

/// Whether an edge on the outer loop of a face that is seen edge-on lies behind that face.
bool IsFarEdge(const NOXcCosedge& cosedge) {
  const NOXcSedge& stretch = *cosedge.stretch;
  const bool isWholeFreeEdge = !motorState.modelIsManifold && stretch.owner->firstStretch == &stretch &&
                               !stretch.next && stretch.Cosedges().Count() == 1;
  return SideAlongView(cosedge, 0.5) &&
         (!isWholeFreeEdge || (SideAlongView(cosedge, kNearStart) && SideAlongView(cosedge, kNearEnd)));
}

void StateFarEdges(const NOXcSface& region) {
  for (const NOXcSloop& loop : region.Loops()) {
    for (const NOXcCosedge& cosedge : loop.Cosedges()) {
      if (!cosedge.pcurve || cosedge.stretch->IsUnderOtherLine()) continue;
      if (&loop != region.firstLoop || IsFarEdge(cosedge)) cosedge.stretch->state = StretchState::kBehindEdgeOnFace;
    }
  }
}

}  // namespace

void NOXcSmodel::HideBackFaceEdges() {
  TheModel().ForEachStretch([](NOXcSedge& stretch) {
    if (stretch.owner->entity->closed && stretch.IsUndecided() && IsHiddenByOwnSolid(stretch)) {
      stretch.state = StretchState::kHidden;
    }
  });
  // Whatever the back of a solid hides, its front hides too.
  TheModel().ForEachRegion([](NOXcSface& region) {
    if (region.face->entity->closed && region.facing < 0) region.facing = 0;
  });
}

void NOXcSmodel::MarkTangentEdges() {
  for (const NOXcHedge& edge : TheModel().Edges()) {
    if (!edge.FacesAreTangent()) continue;
    for (NOXcSedge& stretch : edge.Stretches()) {
      if (stretch.IsUndecided() && stretch.ContourSum() == 0) stretch.state = StretchState::kBetweenTangentFaces;
    }
  }
}

bool NOXcSmodel::StateEdgeOnFaceEdges() {
  for (const NOXcHface& face : TheModel().Faces()) {
    if (!face.IsEdgeOn()) continue;
    for (const NOXcSface& region : face.Regions()) {
      StateFarEdges(region);
      if (StopRequested()) return false;
    }
  }
  return !StopRequested();
}
