#pragma once

#include "hlr/motor/grid/cell_grid.h"

/// Gives every edge its chain of segments: split at the jumps, marked hidden or visible, and with exact boundaries
/// between the two. An edge that is seen end-on gets none. False when it was stopped.
bool MakeSegments(NOXcCellGrid& grid);

/// A contour that is itself hidden cannot border a visible segment. Where one does, both edges are sampled.
void PostPass(NOXcCellGrid& grid);
