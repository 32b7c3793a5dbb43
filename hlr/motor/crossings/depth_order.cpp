#include "hlr/motor/crossings/depth_order.h"

#include "hlr/motor/view/view.h"

namespace {

// Fixed by the method. Distances are between the two points in space, in model units.
constexpr double kCurvedContactReach = 1.5;  ///< Times `Tol10`: curves this close touch (straight edges: `Tol10`).
constexpr double kRefinementReach = 60;      ///< Times `Tol10`: curves of two entities this close are shot together.
constexpr double kClearShareOfPiece = 0.01;  ///< Of the shorter piece's length: further apart, the depth order tells.
constexpr double kNearHalfOfPiece = 0.5;     ///< Of a piece's parameter span: the half next to one of its ends.
constexpr double kClearSineInSpace = 0.1;    ///< Of the angle between two unit tangents: curves that clearly part.
constexpr double kAlongSine = 0.01;          ///< The same: curves that run along one another.

/// From the point of one edge to the point of the other.
struct Separation {
  Separation(const NOXcSedge& stretch, const NOXcSedge& other, const CrossingParams& crossing) {
    const NOXMABMathPoint point = stretch.PointAt(crossing.param);
    const NOXMABMathVector offset = other.PointAt(crossing.otherParam) - point;
    distance = offset.Norm();
    towardsEye = Dot(offset, TheView().DirectionAt(point));
  }

  DepthOrder Order() const { return towardsEye > 0 ? DepthOrder::kBehind : DepthOrder::kInFront; }

  double distance;
  double towardsEye;
};

bool AreInContact(const NOXcSedge& stretch, const NOXcSedge& other, double distance) {
  const double reach = stretch.straight && other.straight ? Tol10() : kCurvedContactReach * Tol10();
  if (distance >= reach) return false;
  return HasSeveralEntities() ? stretch.IsOfOtherEntity(other)
                              : stretch.IsStripSilhouette() && other.IsStripSilhouette();
}

/// Whether the outline of the contour's body runs on from the node only along `tangent`, one way or the other: whether
/// there is another contour of that body at the node, and every such contour leaves it so.
bool OutlineRunsOnAlong(const NOXcNode& node, const NOXcSedge& contour, const NOXMABMathVector& tangent) {
  bool runsOn = false;
  for (const NOXcSedgeToNode& link : node.Links()) {
    const NOXcSedge& next = *link.stretch;
    if (&next == &contour || !next.owner || next.owner->entity != contour.owner->entity || next.ContourSum() == 0) {
      continue;
    }
    if (!next.owner->Curve() || Cross(next.TangentAwayFrom(node), tangent).Norm() >= kAlongSine) return false;
    runsOn = true;
  }
  return runsOn;
}

/// Where a contour ends on the stretch in space and its body's outline runs on from there along an edge that lies on
/// the stretch, as a silhouette ends on the rim of its face where another body's edge lies on that rim, the two meet at
/// that end. They meet in the view there, often tangentially, where no crossing of their pieces can be trusted. Only a
/// crossing on the half of the contour's last piece that reaches the end is taken for that meeting, and only where the
/// contour leaves the stretch there in space: silhouettes of two coincident surfaces run along one another and are
/// crossed as any other lines. Where the outline runs on across the stretch, it crosses the stretch at the end.
std::optional<CrossingParams> ContourEndOnStretch(const NOXcSedge& stretch, const NOXcMedge& contourPiece,
                                                  const CrossingParams& crossing) {
  const NOXcSedge& contour = *contourPiece.stretch;
  if (!(HasSeveralEntities() ? stretch.IsOfOtherEntity(contour)
                             : stretch.IsStripSilhouette() && contour.IsStripSilhouette())) {
    return std::nullopt;
  }
  const double pieceSpan = ParamDistance(contourPiece.param, contourPiece.GetEndParam());
  for (const bool atStart : {true, false}) {
    if (atStart ? contourPiece.previous != nullptr : contourPiece.next != nullptr) continue;
    const NOXMABCrvParam& end = atStart ? contour.startParam : contour.endParam;
    if (ParamDistance(crossing.otherParam, end) > kNearHalfOfPiece * pieceSpan) continue;
    const NOXcNode& node = atStart ? *contour.startNode : *contour.endNode;
    const auto param = stretch.CrossEdge(node.point, kCurvedContactReach * Tol10());
    if (!param) continue;
    const NOXMABMathVector tangent = stretch.owner->TangentAt(*param);
    if (Cross(tangent, contour.owner->TangentAt(end)).Norm() > kClearSineInSpace &&
        OutlineRunsOnAlong(node, contour, tangent)) {
      return CrossingParams{*param, end};
    }
  }
  return std::nullopt;
}

/// Whether the points are further apart than the pieces can be from their curves.
bool AreClearlyApart(const NOXcMedge& piece, const NOXcMedge& other, double distance) {
  if (distance > kClearShareOfPiece * std::min(piece.Length(), other.Length())) return true;
  const int straightCount = int{piece.stretch->straight} + int{other.stretch->straight};
  return straightCount >= (HasSeveralEntities() ? 2 : 1) && distance > Tol();
}

/// For edges that nearly meet: whether a face of `other` rises towards the eye faster than `stretch` does, as the two
/// run on side by side in the view.
std::optional<DepthOrder> CrossingOrder(const NOXcSedge& stretch, const NOXcSedge& other,
                                        const CrossingParams& crossing) {
  const NOXMABMathVector toEye = TheView().DirectionOnEdge(*other.owner, crossing.otherParam);
  const NOXMABMathVector tangent = stretch.owner->TangentAt(crossing.param);
  const NOXMABMathVector sightPlaneNormal = UnitVector(Cross(toEye, tangent));
  for (const NOXcCosedge& cosedge : other.Cosedges()) {
    if (!cosedge.pcurve || !cosedge.Face()) continue;
    NOXMABMathVector onFace = UnitVector(Cross(sightPlaneNormal, cosedge.GetNormal(crossing.otherParam)));
    if (Dot(cosedge.SideDirectionAtParam(crossing.otherParam), onFace) < -kMathTolerance) onFace = -onFace;
    const bool runsOpposite = Dot(Cross(toEye, tangent), Cross(toEye, onFace)) < -kMathTolerance;
    const double lead = Dot(onFace - (runsOpposite ? -tangent : tangent), toEye);
    if (std::abs(lead) > kDotTolerance) return lead > 0 ? DepthOrder::kBehind : DepthOrder::kInFront;
  }
  return std::nullopt;
}

/// Refines with the stretch that lies behind as the first of the two.
void RefineBehindFirst(const NOXcSedge& stretch, const NOXcSedge& other, DepthOrder order, CrossingParams& crossing) {
  if (order == DepthOrder::kBehind) {
    RefineCrossing(stretch, other, crossing);
    return;
  }
  CrossingParams swapped{crossing.otherParam, crossing.param};
  RefineCrossing(other, stretch, swapped);
  crossing = {swapped.otherParam, swapped.param};
}

DepthOrder OrderOfNearMiss(const NOXcSedge& stretch, const NOXcSedge& other, const Separation& separation,
                           CrossingParams& crossing) {
  if (stretch.IsSilhouette() || other.IsSilhouette()) return DepthOrder::kLevel;
  if (const auto order = CrossingOrder(stretch, other, crossing)) return *order;
  RefineBehindFirst(stretch, other, separation.Order(), crossing);
  return Separation(stretch, other, crossing).Order();
}

}  // namespace

DepthOrder CrossingTest(const NOXcMedge& piece, const NOXcMedge& otherPiece, CrossingParams& crossing) {
  const NOXcSedge& stretch = *piece.stretch;
  const NOXcSedge& other = *otherPiece.stretch;
  Separation separation(stretch, other, crossing);
  if (AreInContact(stretch, other, separation.distance)) return DepthOrder::kTouching;
  if (const auto meeting = ContourEndOnStretch(stretch, otherPiece, crossing)) {
    crossing = *meeting;
    return DepthOrder::kTouching;
  }

  if (separation.distance < kRefinementReach * Tol10() && stretch.IsOfOtherEntity(other)) {
    const auto refined = ShootCrossing(*stretch.owner, *other.owner, crossing);
    if (refined && Separation(stretch, other, *refined).distance < separation.distance) {
      crossing = *refined;
      separation = Separation(stretch, other, crossing);
      if (AreInContact(stretch, other, separation.distance)) return DepthOrder::kTouching;
    }
  }
  if (AreClearlyApart(piece, otherPiece, separation.distance)) return separation.Order();
  return OrderOfNearMiss(stretch, other, separation, crossing);
}
