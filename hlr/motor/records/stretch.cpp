/*
 * Keeps a stretch consistent while it is divided, marked as hidden or asked about the faces beside
 * it. SplitAt finds the piece that holds the parameter, cuts it, and lets Divide hand everything
 * beyond the cut to a new stretch; then the node links, the projections, the boxes and the
 * cosedges follow. The contour sums add up signed facings over the cosedges of the stretch.
 */
#include "hlr/motor/model/model.h"

namespace {

bool IsLine(const NOXcHedge* edge) {
  return edge && edge->Curve() && edge->Curve()->GetSpecType() == CurveSpecType::kLine;
}

NOXcMedge* FindPieceHolding(const NOXcSedge& stretch, const NOXMABCrvParam& param) {
  const double tolerance = stretch.ParamTolerance();
  return stretch.Pieces().Find([&](const NOXcMedge& piece) {
    const double fromStart = param.Difference(piece.param);
    // The product is negative strictly between the two ends, whichever way the parameter runs.
    // With pieces from 0 to 2 and from 2 to 4, the parameter 2 gives 0 in the first and is found
    // at the start of the second.
    return std::abs(fromStart) <= tolerance || fromStart * param.Difference(piece.GetEndParam()) < 0;
  });
}

/// Cuts the stretch, its chain of pieces included, in front of `firstBeyond`.
NOXcSedge& Divide(NOXcSedge& stretch, NOXcMedge& firstBeyond, NOXcNode& node) {
  auto& beyond = *new NOXcSedge(stretch.owner);
  beyond.state = stretch.state;
  // A jump exactly at the cut stays with the part in front, since JumpsBeyond passes over it.
  // Clearing the link ends that part's chain there.
  beyond.firstJump = std::exchange(stretch.JumpsBeyond(firstBeyond.param), nullptr);
  beyond.startParam = firstBeyond.param;
  beyond.endParam = std::exchange(stretch.endParam, firstBeyond.param);
  beyond.startNode = &node;
  beyond.endNode = std::exchange(stretch.endNode, &node);
  beyond.next = std::exchange(stretch.next, &beyond);

  beyond.firstPiece = &firstBeyond;
  beyond.lastPiece = std::exchange(stretch.lastPiece, firstBeyond.previous);
  stretch.lastPiece->next = firstBeyond.previous = nullptr;
  // The last piece of a chain reads its end from its stretch, so a piece that still named the old
  // one would end at the cut.
  for (NOXcMedge& piece : beyond.Pieces()) piece.stretch = &beyond;
  return beyond;
}

void RelinkNodes(NOXcSedge& before, NOXcSedge& beyond) {
  if (!before.owner || !beyond.endNode->firstLink) return;
  const auto namesBefore = [&](const NOXcSedgeToNode& link) { return link.stretch == &before; };
  // The far node now ends the new part and no longer the old one. The node at the cut gets a link
  // to both.
  if (NOXcSedgeToNode* link = beyond.endNode->Links().Find(namesBefore)) link->stretch = &beyond;
  beyond.startNode->Link(before);
  beyond.startNode->Link(beyond);
}

void CountHider(NOXcNode& node, NOXcSface& hider) {
  // Stretches of one region share nodes, so the same hider can reach a node twice in a row. The
  // newest record shows that it has been counted.
  if (node.edgeStates == EdgeStateCache::kAllDecided || (node.firstHider && node.firstHider->region == &hider)) return;
  if (node.HasUnstatedEdge()) node.firstHider = new NOXcSfaceHiddingTheNode(hider, node.firstHider);
  ++node.hidingCount;
}

/// 1 when a face that is turned towards the eye lies to the left of the stretch, -1 when to its right.
int SideOfFace(const NOXcCosedge& cosedge) {
  return cosedge.sense * SignOf(cosedge.Face()->face->GetOrientationField());
}

}  // namespace

NOXcSedge::NOXcSedge(NOXcHedge* owner) : box(new NOXMABMathBoxf), owner(owner), straight(IsLine(owner)) {}

NOXMABMathPoint NOXcSedge::PointAt(const NOXMABCrvParam& param) const {
  return owner ? owner->PointAt(param) : startNode->point;
}

NOXMABMathVector NOXcSedge::TangentAwayFrom(const NOXcNode& node, const NOXMABCrvParam& param) const {
  return (&node == startNode ? 1 : -1) * owner->TangentAt(param);
}

NOXcSedge::Split NOXcSedge::SplitAt(const NOXMABCrvParam& param, NOXcNode* node) {
  const double fromStart = param.Difference(startParam);
  const double fromEnd = param.Difference(endParam);
  // At an end nothing is cut, and a node given by the caller takes precedence over the end node in
  // the answer.
  if (std::abs(fromStart) <= ParamTolerance()) return {.node = node ? node : startNode};
  if (std::abs(fromEnd) <= ParamTolerance()) return {.node = node ? node : endNode};

  NOXcMedge* piece = fromStart * fromEnd < 0 ? FindPieceHolding(*this, param) : nullptr;
  // The answer then holds the caller's node, or null when none was given.
  if (!piece || (owner && !owner->Curve())) return {.node = node};

  const bool nodeIsNew = !node;
  NOXcMedge& firstBeyond = piece->SplitAt(param);
  // A stretch without an owner is a single point in space, so its start node also serves at the
  // cut.
  if (nodeIsNew) node = owner ? &TheModel().NewNode(nullptr, firstBeyond.point, NodeKind::kInterior) : startNode;

  NOXcSedge& beyond = Divide(*this, firstBeyond, *node);
  RelinkNodes(*this, beyond);
  for (NOXcSedge* part : {this, &beyond}) {
    part->ProjectPieces();
    part->ComputeBox();
  }
  for (NOXcCosedge& cosedge : Cosedges()) cosedge.InsertSplit(beyond);
  return {.node = node, .nodeIsNew = nodeIsNew, .divided = true};
}

NOXcJump*& NOXcSedge::JumpsBeyond(const NOXMABCrvParam& param) {
  // On a stretch that runs from 10 down to 0, a jump at 8 lies before the parameter 6: (8 - 6) *
  // -1 is negative. The reference returned is the link itself, so a caller can cut the chain or
  // insert there.
  const int direction = endParam > startParam ? 1 : -1;
  NOXcJump** link = &firstJump;
  while (*link && (*link)->param.Difference(param) * direction <= 0) link = &(*link)->next;
  return *link;
}

void NOXcSedge::MarkEndNodesHidden(NOXcSface& hider) {
  if (!startNode || !endNode) return;
  // Only an undecided state gives way; one found earlier, such as kSeenEndOn, is kept. The state
  // is set even where the missing pcurve below keeps the nodes from being counted.
  if (IsUndecided()) state = StretchState::kHidden;
  if (firstCosedge && !firstCosedge->pcurve) return;
  CountHider(*startNode, hider);
  CountHider(*endNode, hider);
}

NOXcCosedge* NOXcSedge::FindCosedgeOnFace(const NOXcHface& face) const {
  return Cosedges().Find([&](const NOXcCosedge& cosedge) { return cosedge.Face() == &face; });
}

NOXcCosedge* NOXcSedge::FindCosedgeOnLoop(const NOXcSface& region) const {
  return Cosedges().Find([&](const NOXcCosedge& cosedge) { return cosedge.Region() == &region; });
}

bool NOXcSedge::IsOnFaceOf(const NOXMABHLRSurface* surface) const {
  return Cosedges().Any(
      [&](const NOXcCosedge& cosedge) { return cosedge.Face() && cosedge.Face()->face->GetSurface() == surface; });
}

int NOXcSedge::ContourSum() const {
  if (!owner) return 0;
  int sum = 0;
  for (const NOXcCosedge& cosedge : Cosedges()) {
    if (const NOXcSface* region = cosedge.Region(); region && region->CanHide()) {
      // Two front faces on opposite sides give 1 - 1 = 0. A front and a back face on the same side
      // give 2, because the back face's negative facing cancels its reversed side.
      sum += region->facing * SideOfFace(cosedge);
    }
  }
  return sum * owner->entity->OrientationSign();
}

int NOXcSedge::ContourSumSecondField() const {
  if (!owner) return 0;
  int sum = 0;
  for (const NOXcCosedge& cosedge : Cosedges()) {
    const NOXcSface* region = cosedge.Region();
    if (!region) continue;
    if (region->workingFacing == 0) return 1;
    // Covered regions count here too, unlike in ContourSum.
    sum += region->workingFacing * SideOfFace(cosedge);
  }
  return sum;
}
