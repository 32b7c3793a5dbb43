#pragma once

#include "hlr/motor/classify/sample_grid.h"
#include "hlr/motor/classify/view_record.h"

struct SampledLayers {
  int inFront = 0;  ///< Layers of the region between the point and the eye.
  int located = 0;  ///< Triangles of the grid that cover the point.
};

/// Finds where the line of sight through the point meets a general surface, starting from the cells that cover the
/// point in the view. Marks the point as undetermined when it lies on the surface.
SampledLayers Classify(const SampleGrid& grid, ViewRecord& point, int coverage, double tolerance);
