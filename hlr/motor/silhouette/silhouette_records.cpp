/*
 * Creates the crossing points of a face and links them into its list at either end, after turning
 * away a second one for the same loop and vertex.
 */
#include "hlr/motor/silhouette/silhouette_records.h"

NOXcInterSilh* FaceSilhouettes::AddCrossingPoint(NOXcSloop* loop, const NOXMABSurParam& uv, NOXcNode* node,
                                                 bool isAtPole, Place place) {
  const auto isRepeated = [&](const NOXcInterSilh& other) { return other.loop == loop && other.node == node; };
  if (node && node->kind == NodeKind::kVertex && CrossingPoints().Any(isRepeated)) return nullptr;

  auto* crossing = new NOXcInterSilh(loop, uv);
  crossing->node = node;
  crossing->isAtPole = isAtPole;
  // An empty list takes Append even for the front.
  if (place == Place::kBack || !crossings_.first) {
    crossings_.Append(*crossing);
  } else {
    crossing->next = std::exchange(crossings_.first, crossing);
  }
  return crossing;
}
