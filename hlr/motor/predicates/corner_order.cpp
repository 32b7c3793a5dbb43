// The order, in the view, of the stretches that leave one node.

#include "hlr/motor/records/records.h"
#include "hlr/motor/view/view.h"

namespace {

constexpr double kClearTurn = 0.01;
constexpr int kMostSteps = 11;

int ClearSign(double value) { return std::abs(value) > kClearTurn ? SignOf(value) : 0; }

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
