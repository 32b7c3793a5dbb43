// Jumps on a stretch: which of them are recorded, and by how much each changes the count of hiding faces.

#include <cstdint>
#include <optional>

#include "hlr/motor/classify/classifier.h"
#include "hlr/motor/view/view.h"

namespace {

// Fixed by the method, and all without unit. A turn is the triple product of the two unit tangents and the unit view
// direction, the sine of the angle at which the stretch and the contour cross across the view; a rise is the cosine
// between the stretch's unit tangent and the view direction.
constexpr double kClearTurnAtNode = 0.1;            ///< Where a contour passes right over a node.
constexpr double kClearTurn = 1e-4;                 ///< The side that a crossing passes to.
constexpr double kClearTurnBetweenContacts = 1e-3;  ///< The same on a stretch between two contact nodes.
constexpr double kFaintTurn = 5e-6;                 ///< The same where the two curves diverge in space.
constexpr double kFaintestTurn = 1e-6;              ///< The last word where a stretch neither turns nor rises.
constexpr double kEndOnSquareSine = 1e-8;           ///< Square of the sine: the stretch runs along the view.
constexpr double kLevelRise = 1e-14;                ///< Below this a stretch runs level in depth.
constexpr double kLevelRiseAtContact = 1e-8;        ///< The same at a contact node.
/// A fraction of `Tol`: a crossing nearer than this to a node in the view is taken to lie on it. Far above the rounding
/// of where two tangents meet, and below how well a node's count tells the sides of an outline apart.
constexpr double kOnNode = 0.1;

int SignBeyond(double value, double threshold) { return std::abs(value) > threshold ? SignOf(value) : 0; }

NOXcNode* EndNodeAt(const NOXcSedge& stretch, const NOXMABCrvParam& param) {
  if (ParamDistance(param, stretch.startParam) < kMathEpsilon) return stretch.startNode;
  return ParamDistance(param, stretch.endParam) < kMathEpsilon ? stretch.endNode : nullptr;
}

NOXcSface* FrontRegionAround(const NOXcSedge& contour, const NOXMABMathPoint& inView) {
  const NOXcCosedge* use = contour.Cosedges().Find([&](const NOXcCosedge& cosedge) {
    const NOXcSface* region = cosedge.Region();
    return region && region->facing > 0 && region->box.IsInside2D(inView, kMathTolerance);
  });
  return use ? use->Region() : nullptr;
}

/// A contour that passes right over a node changes nothing when the node's count already holds the face behind it.
bool ChangesCountAtNode(const NOXcSedge& stretch, NOXcNode& node, const NOXcJump& jump) {
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  ViewRecord record = NodeViewRecord(node);
  NOXcSface* region = FrontRegionAround(contour, record.inView);
  if (!region) return false;
  if (!contour.IsSilhouette() || node.hidingCount <= 0) return true;

  const NOXMABMathVector turn = Cross(stretch.owner->TangentAt(jump.param), contour.owner->TangentAt(jump.otherParam));
  const int change = SignBeyond(Dot(turn, TheView().DirectionAt(node.point)), kClearTurnAtNode) * contour.ContourSum();
  if (change != (&node == stretch.startNode ? 1 : -1)) return true;
  return region->classifier->IsHiding(record).layers != 1;
}

/// The change of the count where a stretch runs nearly along the contour in the view: its rise must tell.
int ChangeAlongContour(const NOXcSedge& stretch, const NOXcJump& jump, const NOXMABMathVector& tangent,
                       const NOXMABMathVector& toEye) {
  const double rise = Dot(tangent, toEye);
  const NOXcNode* node = EndNodeAt(stretch, jump.param);
  if (std::abs(rise) < kLevelRiseAtContact && node && node->IsContact()) return 0;
  return -SignOf(rise) * std::abs(jump.crossingPiece->stretch->ContourSum());
}

int ChangeAt(const NOXcSedge& stretch, const NOXcJump& jump) {
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  const NOXMABMathVector tangent = stretch.owner->TangentAt(jump.param);
  const NOXMABMathVector toEye = TheView().DirectionOnEdge(*stretch.owner, jump.param);
  const NOXMABMathVector normal = Cross(contour.owner->TangentAt(jump.otherParam), tangent);
  const double turn = Dot(normal, toEye);

  const bool divergeInSpace = std::max({std::abs(normal.x), std::abs(normal.y), std::abs(normal.z)}) > Tol();
  const bool betweenContacts = stretch.startNode->IsContact() && stretch.endNode->IsContact();
  const double threshold = divergeInSpace ? kFaintTurn : betweenContacts ? kClearTurnBetweenContacts : kClearTurn;
  if (const int side = SignBeyond(turn, threshold)) return side * contour.ContourSum();

  if (Cross(tangent, toEye).SquareNorm() < kEndOnSquareSine) return NOXcSegment::kSpoilingChange;
  if (std::abs(Dot(tangent, toEye)) > kLevelRise) return ChangeAlongContour(stretch, jump, tangent, toEye);
  return divergeInSpace ? SignBeyond(turn, kFaintestTurn) * contour.ContourSum() : 0;
}

NOXcSegment* SegmentBefore(const NOXcSegment& segment) {
  return Chain(segment.stretch->owner->firstSegment).Find([&](const NOXcSegment& other) {
    return other.next == &segment;
  });
}

/// The jump that ends the segment before this one, if any.
const NOXcJump* JumpBefore(const NOXcSegment& segment) {
  const NOXcSegment* before = SegmentBefore(segment);
  return before ? before->endJump : nullptr;
}

/// Two neighbouring pieces of a contour both report a crossing at their common end.
bool RepeatsJumpBefore(const NOXcSegment& segment, const NOXcJump& jump) {
  const NOXcSedge& stretch = *segment.stretch;
  const NOXcJump* earlier = JumpBefore(segment);
  const NOXcSedge* contour = jump.crossingPiece->stretch;
  return earlier && earlier->crossingPiece->stretch == contour &&
         ParamDistance(earlier->param, jump.param) < stretch.ParamTolerance() &&
         ParamDistance(earlier->otherParam, jump.otherParam) < contour->ParamTolerance();
}

/// The end node of the crossed contour at which the jump lies, if it lies at one.
const NOXcNode* ContourEndAt(const NOXcJump& jump) {
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  for (const NOXcNode* node : {contour.startNode, contour.endNode}) {
    if (ParamDistance(jump.otherParam, contour.ParamAt(*node)) < contour.ParamTolerance()) return node;
  }
  return nullptr;
}

int ContoursAt(const NOXcNode& node) {
  int count = 0;
  for (const NOXcSedgeToNode& link : node.Links()) count += link.stretch->ContourSum() != 0 ? 1 : 0;
  return count;
}

/// Where a contour goes on from one stretch into the next, an edge that passes behind their common node crosses the
/// pieces on both sides of it there, and the two jumps end up side by side. They make one crossing: when they change
/// the count alike, the edge passes behind the contour once; when they cancel, it only touches a corner of the
/// contour, and the count does not change there. Where more contours meet, which of the crossings belong together is
/// not told, and the walk is left to find out. Answers whether the jump is taken up by the one before it.
bool JoinsCrossingAtNodeBefore(const NOXcSegment& segment, const NOXcJump& jump) {
  NOXcSegment* before = SegmentBefore(segment);
  const NOXcJump* earlier = before ? before->endJump : nullptr;
  if (!earlier || earlier->crossingPiece->stretch == jump.crossingPiece->stretch) return false;
  const NOXcNode* node = ContourEndAt(jump);
  if (!node || node != ContourEndAt(*earlier) || ContoursAt(*node) != 2) return false;
  const NOXcSedge& stretch = *segment.stretch;
  const int change = ChangeAt(stretch, jump);
  const int earlierChange = ChangeAt(stretch, *earlier);
  if (change == -earlierChange) before->change = 0;
  return change == earlierChange || change == -earlierChange;
}

/// Where two bodies touch along a straight edge, the edges of both lie on one another and are crossed at the same
/// point. The count changes once for each and only the sum tells, so the crossing is no sign of a walk gone astray.
/// Curves that lie on one another are left to sampling: there the count may take the wrong side of the contact.
bool CrossesStraightTwinOfJumpBefore(const NOXcSegment& segment, const NOXcJump& jump) {
  const NOXcJump* earlier = JumpBefore(segment);
  if (!earlier) return false;
  const NOXcSedge& twin = *earlier->crossingPiece->stretch;
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  return twin.owner->IsStraight() && contour.owner->IsStraight() && twin.SameEnds(contour);
}

/// How far from the points of a jump, along the stretch and along the contour, the two meet in the view when each is
/// taken as straight along its tangent there. In model units, each positive in the direction in which its stretch
/// runs; none when the two run parallel in the view.
struct TangentMeeting {
  double alongStretch;
  double alongContour;
};

std::optional<TangentMeeting> MeetAlongTangents(const NOXcSedge& stretch, const NOXcJump& jump) {
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  const NOXMABMathVector tangent = stretch.owner->TangentAt(jump.param);
  const NOXMABMathVector contourTangent = contour.owner->TangentAt(jump.otherParam);
  const NOXMABMathVector toEye = TheView().DirectionOnEdge(*stretch.owner, jump.param);
  const double determinant = Dot(Cross(tangent, contourTangent), toEye);
  if (std::abs(determinant) < kClearTurn) return std::nullopt;
  const NOXMABMathVector between = contour.owner->PointAt(jump.otherParam) - stretch.owner->PointAt(jump.param);
  return TangentMeeting{Dot(Cross(between, contourTangent), toEye) / determinant,
                        Dot(Cross(between, tangent), toEye) / determinant};
}

/// Where a crossing that the pieces put on a node lies: they find crossings a hair beyond their ends, and put them on
/// the end. The tangents there tell whether it lies within the stretch, beyond the node, or on the node itself.
enum class NodeSide : std::uint8_t { kNotAtNode, kOnNode, kWithin, kBeyond };

struct NodeSides {
  NodeSide ofStretch;
  NodeSide ofContour;
};

/// `offset` runs along the stretch from `param`, in the direction in which the stretch runs; none when the tangents
/// cannot tell.
NodeSide SideOfNode(const NOXcSedge& stretch, const NOXMABCrvParam& param, std::optional<double> offset) {
  double inside = 0;
  if (ParamDistance(param, stretch.startParam) < kMathEpsilon) {
    inside = offset.value_or(0);
  } else if (ParamDistance(param, stretch.endParam) < kMathEpsilon) {
    inside = -offset.value_or(0);
  } else {
    return NodeSide::kNotAtNode;
  }
  const double margin = kOnNode * Tol();
  return inside > margin ? NodeSide::kWithin : inside < -margin ? NodeSide::kBeyond : NodeSide::kOnNode;
}

/// For the stretch and for the contour of the jump.
NodeSides SidesOfNodes(const NOXcSedge& stretch, const NOXcJump& jump) {
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  if (!stretch.owner || !contour.owner || (!EndNodeAt(stretch, jump.param) && !EndNodeAt(contour, jump.otherParam))) {
    return {NodeSide::kNotAtNode, NodeSide::kNotAtNode};
  }
  const auto meeting = MeetAlongTangents(stretch, jump);
  return {SideOfNode(stretch, jump.param, meeting ? std::optional(meeting->alongStretch) : std::nullopt),
          SideOfNode(contour, jump.otherParam, meeting ? std::optional(meeting->alongContour) : std::nullopt)};
}

NOXMABMath2DPoint InView(const NOXcNode& node) { return Flat(TheView().ProjectModelPoint(node.point)); }
NOXMABMath2DPoint InExactView(const NOXcNode& node) { return Flat(TheView().ProjectExactly(node.point)); }

/// Whether the jump lies so close to `node`, a node of the stretch on one line of sight with `ofContour`, a node of
/// the contour, that the two curves may cross there only because the perturbation of the view moved them apart: by the
/// spread of the two nodes in the view, which the sine of the angle at which the curves cross widens.
bool IsWithinKnot(const NOXcSedge& stretch, const NOXcJump& jump, const NOXcNode& node, const NOXcNode& ofContour) {
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  const NOXMABMathVector toEye = TheView().DirectionOnEdge(*stretch.owner, jump.param);
  const double turn =
      Dot(Cross(contour.owner->TangentAt(jump.otherParam), stretch.owner->TangentAt(jump.param)), toEye);
  // Below the clear turn the two run too nearly alike for their sine to bound anything.
  const double sine = std::max(std::abs(turn), kClearTurn);
  const NOXMABMath2DPoint nodeInView = InView(node);
  const double spread = nodeInView.DistanceTo(InView(ofContour));
  const NOXMABMath2DPoint jumpInView = Flat(TheView().ProjectModelPoint(stretch.PointAt(jump.param)));
  return jumpInView.DistanceTo(nodeInView) < (Tol() + spread) / sine;
}

/// Whether the jump lies at a knot: at a node of the stretch that lies on one line of sight with a node of its
/// contour, apart in space, as where a face seen along a line of it draws its whole outline through one point.
/// Several contours pass there, each in its own depth, and the perturbation of the view moves each aside by as much as
/// its depth. Within that spread, on which side of a node each crossing falls, and whether a contour that goes on
/// through its node is crossed on both sides of it, is decided by rounding: the changes there do not add up to the
/// count beyond the knot.
bool LiesAtKnot(const NOXcSedge& stretch, const NOXcJump& jump) {
  const NOXcSedge& contour = *jump.crossingPiece->stretch;
  if (!stretch.owner || !contour.owner) return false;
  const NOXcNode* const ends[] = {contour.startNode, contour.endNode};
  const NOXMABMath2DPoint endsSeen[] = {InExactView(*ends[0]), InExactView(*ends[1])};
  for (const NOXcNode* node : {stretch.startNode, stretch.endNode}) {
    const NOXMABMath2DPoint seen = InExactView(*node);
    for (int end = 0; end < 2; ++end) {
      const bool isInLine = ends[end] != node && seen.DistanceTo(endsSeen[end]) < Tol();
      if (isInLine && IsWithinKnot(stretch, jump, *node, *ends[end])) return true;
    }
  }
  return false;
}

bool IsHiddenNeighbour(const NOXcSedge& contour, const NOXcSedge& stretch) {
  return contour.state == StretchState::kHidden && stretch.CommonFace(contour).region &&
         stretch.ContourSumSecondField() != 0;
}

}  // namespace

bool NOXcSedge::AddJump(const NOXMABCrvParam& param, NOXcMedge* crossingPiece, const NOXMABCrvParam& otherParam) {
  if (!owner) return false;
  const NOXcJump jump(param, crossingPiece, otherParam);
  NOXcNode* node = crossingPiece ? EndNodeAt(*this, param) : nullptr;
  if (node && !ChangesCountAtNode(*this, *node, jump)) return false;

  // Each corner in front of a node adds a layer of its own, so jumps at a node never repeat one another.
  const auto repeats = [&](const NOXcJump& other) {
    return crossingPiece && other.crossingPiece == crossingPiece &&
           ParamDistance(other.param, param) < ParamTolerance();
  };
  if (Jumps().Any(repeats)) return false;

  NOXcJump*& link = JumpsBeyond(param);
  NOXcJump* following = std::exchange(link, new NOXcJump(jump));
  link->next = following;
  return true;
}

bool NOXcSegment::SplitAtCrossing(NOXcJump& jump) {
  const double fromStart = ParamDistance(jump.param, startParam);
  if (fromStart < kMathTolerance && RepeatsJumpBefore(*this, jump)) return false;
  // A crossing beyond a node of either belongs to the stretch on the other side of that node, or to none: this
  // stretch then lies wholly on the side that its node's count holds.
  const NodeSides sides = SidesOfNodes(*stretch, jump);
  if (sides.ofStretch == NodeSide::kBeyond || sides.ofContour == NodeSide::kBeyond) return false;
  if (fromStart < stretch->ParamTolerance() && JoinsCrossingAtNodeBefore(*this, jump)) return false;
  // A crossing right after the start node changes the count from the node's. Other crossings at one place may not
  // add up, and are left to sampling.
  const bool followsStartNode =
      sides.ofStretch == NodeSide::kWithin && ParamDistance(jump.param, stretch->startParam) < kMathEpsilon;
  if (fromStart < kMathEpsilon && !followsStartNode && !CrossesStraightTwinOfJumpBefore(*this, jump)) {
    change = kSpoilingChange;
  }
  if (IsHiddenNeighbour(*jump.crossingPiece->stretch, *stretch)) return false;

  next = new NOXcSegment(*this);
  next->startParam = endParam = jump.param;
  endJump = &jump;
  // The walk cannot tell the count across a knot; sampling the stretch can.
  change = static_cast<std::int8_t>(LiesAtKnot(*stretch, jump) ? kSpoilingChange : ChangeAt(*stretch, jump));
  return true;
}
