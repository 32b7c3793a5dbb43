#pragma once

#include "hlr/motor/records/records.h"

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
