// The order, in the view, of the stretches that leave one node.

#include <optional>

#include "hlr/motor/classify/view_record.h"
#include "hlr/motor/records/records.h"
#include "hlr/motor/view/view.h"

namespace {

constexpr double kClearTurn = 0.01;
constexpr int kMostSteps = 11;
/// Of the stretch, from the node: where two curves that leave it along one tangent in the view are compared, nearest
/// first, so that they part by their bending before either reaches other features.
constexpr double kPartingRatios[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
/// Halvings of a ratio of the other stretch: enough to place a point at a given distance to within 1e-9 of its range.
constexpr int kDistanceHalvings = 30;

int ClearSign(double value) { return std::abs(value) > kClearTurn ? SignOf(value) : 0; }

NOXMABMathPoint PointFromNode(const NOXcSedge& stretch, const NOXcNode& node, double ratio) {
  return stretch.PointAt(stretch.ParamAtRatio(&node == stretch.startNode ? ratio : 1 - ratio));
}

/// The point of the stretch whose distance from the node across the view is `distance`, if the stretch reaches so far:
/// the nearest one to the node, which the ratios of `kPartingRatios` bracket.
std::optional<NOXMABMathPoint> PointAtViewDistance(const NOXcSedge& stretch, const NOXcNode& node,
                                                   const NOXMABMathVector& toEye, double distance) {
  const auto reach = [&](double ratio) {
    return Across(PointFromNode(stretch, node, ratio) - node.point, toEye).Norm();
  };
  double near = 0;
  double far = 1;
  for (const double ratio : kPartingRatios) {
    if (reach(ratio) >= distance) {
      far = ratio;
      break;
    }
    near = ratio;
  }
  if (reach(far) < distance) return {};
  for (int halving = 0; halving < kDistanceHalvings; ++halving) {
    const double middle = (near + far) / 2;
    (reach(middle) < distance ? near : far) = middle;
  }
  return PointFromNode(stretch, node, far);
}

/// Two curves that leave a node along one tangent in the view part by how they bend: at equal distances from the node
/// in the view, one lies to a side of the other. The side counts once the gap across the view is wider than a traced
/// silhouette may lie from its true place; tangents at the ends of pieces of unequal lengths cannot tell it. 0 when
/// the stretches do not part within their lengths.
int PartingSign(const NOXcSedge& own, const NOXcSedge& other, const NOXcNode& node, const NOXMABMathVector& toEye) {
  if (own.startNode == own.endNode || other.startNode == other.endNode) return 0;
  for (const double ratio : kPartingRatios) {
    const NOXMABMathVector ownOffset = PointFromNode(own, node, ratio) - node.point;
    const double distance = Across(ownOffset, toEye).Norm();
    if (distance < Tol()) continue;
    const std::optional<NOXMABMathPoint> otherPoint = PointAtViewDistance(other, node, toEye, distance);
    if (!otherPoint) return 0;
    const double gap = Dot(Cross(ownOffset, *otherPoint - node.point), toEye) / distance;
    if (std::abs(gap) > kSilhouetteJoin * Tol()) return SignOf(gap);
  }
  return 0;
}

/// Walks piece by piece away from a node, and holds the tangent at the far end of the last piece passed.
class OutwardWalk {
 public:
  /// With a cosedge the walk goes on along its loop; without one it ends with the stretch.
  OutwardWalk(const NOXcSedge& stretch, const NOXcNode& node, const NOXcCosedge* cosedge)
      : tangent(stretch.TangentAwayFrom(node)),
        cosedge_(cosedge),
        forward_(&node == stretch.startNode),
        withLoop_(cosedge && forward_ == cosedge->RunsForward()),
        first_(forward_ ? stretch.firstPiece : stretch.lastPiece),
        piece_(first_) {}

  bool HasEnded() const { return piece_ == nullptr; }
  bool HasComeRound() const { return hasMoved_ && piece_ == first_; }

  void Step() {
    if (HasEnded()) return;
    if (const NOXcHedge* edge = piece_->stretch->owner) {
      tangent = forward_ ? edge->TangentAt(piece_->GetEndParam()) : -edge->TangentAt(piece_->param);
    }
    piece_ = cosedge_ ? NextOnLoop() : forward_ ? piece_->next : piece_->previous;
    hasMoved_ = true;
  }

  NOXMABMathVector tangent;

 private:
  const NOXcMedge* NextOnLoop() {
    const NOXcMedge* next = withLoop_ ? piece_->NextOnFace(*cosedge_->loop) : piece_->PreviousOnFace(*cosedge_->loop);
    const NOXcCosedge* use = next ? next->stretch->FindCosedgeOnLoop(*cosedge_->Region()) : nullptr;
    if (!use) return nullptr;
    forward_ = use->RunsForward() == withLoop_;
    return next;
  }

  const NOXcCosedge* cosedge_;
  bool forward_;
  bool withLoop_;
  const NOXcMedge* first_;
  const NOXcMedge* piece_;
  bool hasMoved_ = false;
};

}  // namespace

NOXcSedge::Turn NOXcSedge::TurnTowards(const NOXcCosedge& other, const NOXcNode& node) const {
  if (!owner || !other.stretch->owner || !other.loop) return {};
  OutwardWalk own(*this, node, nullptr);
  OutwardWalk others(*other.stretch, node, &other);
  const NOXMABMathVector toEye = TheView().DirectionAt(node.point);
  const auto turn = [&] { return Dot(Cross(own.tangent, others.tangent), toEye); };

  const double firstTurn = turn();
  if (const int sign = ClearSign(firstTurn)) return {sign, 0};
  // Two lines keep their angle however far they are followed, and a walk would only reach other edges of the loop,
  // so a small turn between them is already their order. Only lines that overlap in the view are walked.
  const bool bothStraight = owner->IsStraight() && other.stretch->owner->IsStraight();
  if (bothStraight && std::abs(firstTurn) > kMathTolerance) return {SignOf(firstTurn), 0};

  const int side = ClearSign(Dot(own.tangent, others.tangent));
  if (const int sign = PartingSign(*this, *other.stretch, node, toEye)) return {sign, side};
  for (int step = 0; step < kMostSteps && !others.HasComeRound() && !(own.HasEnded() && others.HasEnded()); ++step) {
    own.Step();
    others.Step();
    if (const int sign = ClearSign(turn())) return {sign, side};
  }
  return {SignOf(firstTurn), side};
}

bool NOXcSedge::CrossesFaceBoundary(const NOXcNode& node, const NOXcCosedge& cosedge) const {
  const NOXcSface* region = cosedge.Region();
  const NOXcCosedge* arriving = cosedge.PreviousWithPCurve();
  if (!region || region->facing == 0 || !arriving) return false;
  const NOXcHface& face = *region->face;
  const int winding = region->facing * face.entity->OrientationSign() * SignOf(face.face->GetOrientationField());

  const Turn corner = cosedge.stretch->TurnTowards(*arriving, node);
  if (corner.side == 1 && !face.entity->closed) return false;

  const bool isPastLeaving = TurnTowards(cosedge, node).sign * winding < 0;
  const bool isBeforeArriving = TurnTowards(*arriving, node).sign * winding > 0;
  const bool isConvex = corner.sign * winding > 0;
  return isConvex ? isPastLeaving && isBeforeArriving : isPastLeaving || isBeforeArriving;
}
