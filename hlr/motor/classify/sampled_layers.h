#pragma once

#include "hlr/motor/classify/sample_grid.h"
#include "hlr/motor/classify/view_record.h"

struct SampledLayers {
  int inFront = 0;  ///< Layers of the region between the point and the eye.
  int located = 0;  ///< Sample triangles in which the point was found in the view, whatever their depth.
};

/// For a point that `coverage` layers of the grid's region cover in the view, within `tolerance`. Marks the point as
/// undetermined when it lies on the surface. A point of the region's own outline is not hidden by the surface right
/// at it: near its own edge, and near layers that were counted already, no further layer is counted. Only surface that
/// faces the eye as the region does is a layer of it, and for a point of the face only surface that its line of sight
/// crosses rather than touches.
/// A point that the triangles do not place is shot at the surface once more, and a point of the face, which they may
/// place only at itself, from each cell that held it in turn; kernel errors raised there pass through.
SampledLayers Classify(const SampleGrid& grid, ViewRecord& point, int coverage, double tolerance);
