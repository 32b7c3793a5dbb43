/*
 * Maintains a node's links to its stretches and its list of hiding regions. The list is dropped
 * once no linked stretch is undecided, and the membership tests search the links, so they answer
 * no while there are none.
 */
#include "hlr/motor/records/records.h"

bool NOXcNode::HasUnstatedEdge() {
  // A node near an outline answers yes without a look at its links.
  if (edgeStates != EdgeStateCache::kUnknown) return edgeStates == EdgeStateCache::kNearOutline;
  if (Links().Any([](const NOXcSedgeToNode& link) { return link.stretch->IsUndecided(); })) return true;
  edgeStates = EdgeStateCache::kAllDecided;
  ClearHidingFaces();
  return false;
}

bool NOXcNode::RemoveHidingFace(const NOXcSface& region) {
  // Walking the pointers themselves lets the first entry be unlinked like any other.
  for (NOXcSfaceHiddingTheNode** link = &firstHider; *link; link = &(*link)->next) {
    if ((*link)->region != &region) continue;
    delete std::exchange(*link, (*link)->next);
    return true;
  }
  return false;
}

void NOXcNode::ClearHidingFaces() {
  while (firstHider) delete std::exchange(firstHider, firstHider->next);
}

void NOXcNode::MergeInto(NOXcNode& target) {
  if (&target == this) return;
  for (const NOXcSedgeToNode& link : Links()) {
    // A stretch with both ends here moves its start first; a second link to it then moves its end.
    NOXcSedge& stretch = *link.stretch;
    (stretch.startNode == this ? stretch.startNode : stretch.endNode) = &target;
    target.Link(stretch);
  }
  firstLink = nullptr;
  if (IsContact()) target.kind = NodeKind::kContact;
  // The larger count wins: 2 merged into 3 stays 3.
  if (target.edgeStates == EdgeStateCache::kAllDecided) target.hidingCount = std::max(target.hidingCount, hidingCount);
}

bool NOXcNode::IsOnFace(const NOXcHface& face) const {
  return Links().Any([&](const NOXcSedgeToNode& link) { return link.stretch->FindCosedgeOnFace(face); });
}

bool NOXcNode::IsOnLoop(const NOXcSface& region) const {
  return Links().Any([&](const NOXcSedgeToNode& link) { return link.stretch->FindCosedgeOnLoop(region); });
}

bool NOXcNode::IsOnEdge(const NOXcHface& face) const {
  return Links().Any([&](const NOXcSedgeToNode& link) { return link.stretch->owner->silhouetteFace == &face; });
}
