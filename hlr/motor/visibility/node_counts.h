#pragma once

#include "hlr/motor/grid/cell_grid.h"

// How many faces hide each node. The regions must be filed in the grid, and have their classifiers.
// The passes answer false when they were stopped.

/// Marks each region that lies wholly behind one other as covered, and its edges as hidden.
bool CoverRegions(NOXcCellGrid& grid);

/// Counts for all nodes that still have an undecided stretch. Nodes that lie on an outline are joined to it.
bool CountHidingFacesAtNodes(NOXcCellGrid& grid);

/// The same for one node that was made later, which it counts afresh. Should a region join the node to a node of its
/// outline, the count stops there: the node is merged into that one, whose count stands.
void CountHidingFacesAt(NOXcNode& node, NOXcCellGrid& grid);

/// Whether the point lies within the region's box in the view, widened by `margin` across the view, and not in front
/// of it.
inline bool IsInSfaceBox(const NOXMABMathPoint& inView, const NOXcSface& region, double margin = 0) {
  return inView.z <= region.box.high.z && region.box.IsInside2D(inView, margin);
}
