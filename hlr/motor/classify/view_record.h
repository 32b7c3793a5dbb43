#pragma once

#include "hlr/motor/records/records.h"

/// Silhouettes of coincident surfaces of two entities are traced apart, and differ by up to 1.6e-3 on a part 15 long
/// (a ball in a cup of its own radius, where the tolerance is 1e-4): a node that one leaves on the other's outline lies
/// on it within this many tolerances of the test, both where the point is placed in the view and where it is joined.
constexpr double kSilhouetteJoin = 10;

/// Whether the node's first edge belongs to the entity.
inline bool IsOfEntity(const NOXcNode& node, const NOXcEntity* entity) {
  return node.firstLink && node.firstLink->stretch->owner->entity == entity;
}

/// A point that is to be classified against a region: a node, or a point inside a stretch.
struct ViewRecord {
  /// Sets the flags that tell how the point's own edges lie to the region.
  void RelateTo(const NOXcSface& region);

  NOXMABMathPoint point;
  NOXMABMathPoint inView;  ///< View x, view y and depth.
  double globalParam = 0;  ///< On the stretch; 0 for a node.
  NOXcNode* node = nullptr;
  NOXcSedge* stretch = nullptr;

  bool onLoop = false;           ///< Its edge bounds the region.
  bool onFace = false;           ///< Its edge bounds the region's face.
  bool onOwnSilhouette = false;  ///< Its edge is a silhouette of that face.
  bool undetermined = false;     ///< Set by the classifier: the point lies on the surface.
};

ViewRecord NodeViewRecord(NOXcNode& node);
ViewRecord PointViewRecord(NOXcSedge& stretch, const NOXMABCrvParam& param);
