#pragma once

#include "hlr/motor/grid/cell_grid.h"

/// The fallback for counts that do not add up: marks each segment from `head` to the end of its chain by classifying
/// a point of it against the regions of its cell.
void ChainVisibility(NOXcSegment& head, NOXcCellGrid& grid);
