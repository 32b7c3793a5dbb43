/*
 * Builds the record of a point to be classified, from a node or a parameter on a stretch, and
 * relates it to a region.
 */
#include "hlr/motor/classify/view_record.h"

#include "hlr/motor/view/view.h"

// Needs a node or a stretch, which is followed whenever the node is null. A further call
// overwrites the three flags but leaves `undetermined` as it was.
void ViewRecord::RelateTo(const NOXcSface& region) {
  const NOXcHface& face = *region.face;
  onLoop = node ? node->IsOnLoop(region) : stretch->FindCosedgeOnLoop(region) != nullptr;
  // A hit on the loop settles the face too, so the face is searched only without one.
  onFace = onLoop || (node ? node->IsOnFace(face) : stretch->FindCosedgeOnFace(face) != nullptr);
  onOwnSilhouette = onFace && (node ? node->IsOnEdge(face) : stretch->owner->silhouetteFace == &face);
}

ViewRecord NodeViewRecord(NOXcNode& node) {
  return {.point = node.point, .inView = TheView().Project(node.point), .node = &node};
}

ViewRecord PointViewRecord(NOXcSedge& stretch, const NOXMABCrvParam& param) {
  // A silhouette's own curve only passes near its surface, so it could lie on the wrong side of it.
  const NOXcHface* face = stretch.owner->silhouetteFace;
  // For a silhouette the first cosedge must exist, as it supplies the surface parameters.
  const NOXMABMathPoint point =
      face ? face->Surface().EvalPoint(stretch.firstCosedge->GetSurfaceParam(param)) : stretch.PointAt(param);
  return {.point = point, .inView = TheView().Project(point), .globalParam = param.GetParam(), .stretch = &stretch};
}
