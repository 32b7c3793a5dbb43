#pragma once

#include "hlr/motor/classify/sample_grid.h"
#include "hlr/motor/classify/view_record.h"

struct SampledLayers {
  int inFront = 0;  ///< Layers of the region between the point and the eye.
  int located = 0;  ///< Layers of the region that the line of sight was found to meet, in front or behind.
};

/// For a point that `coverage` layers of the grid's region cover in the view. Marks the point as undetermined when it
/// lies on the surface.
SampledLayers Classify(const SampleGrid& grid, ViewRecord& point, int coverage, double tolerance);

/// For a point of the region's own outline: the layers that the region folds over it.
int CountFoldsOver(const SampleGrid& grid, const ViewRecord& point);
