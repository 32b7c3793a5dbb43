#pragma once

#include <vector>

#include "hlr/motor/crossings/crossing_refinement.h"
#include "hlr/motor/grid/cell_grid.h"

/// A place at which two edges meet in space.
struct EdgeContact {
  NOXcHedge* edge;
  NOXcHedge* other;
  CrossingParams params;
};

/// Files in the grid every piece of each contour: of every stretch whose contour sum is not zero, but for those of
/// auxiliary edges and those seen end-on. The grid holds links to the pieces until `FindCrossings` releases them, and
/// nothing may move their view points meanwhile.
void FileContourPieces(NOXcCellGrid& grid);

/// Records a jump wherever an undecided stretch passes behind a filed piece, and then takes the pieces out of the grid.
/// Answers the contacts that it met. They are left to the caller because a split would move pieces under the search.
std::vector<EdgeContact> FindCrossings(NOXcCellGrid& grid);
