/*
 * Checks grids of points and vectors, whose nodes are stored row by row and can be reached by row
 * and column or by one running index. Most tests start from Lattice, where a node's coordinates
 * repeat its own position, so that a misplaced node gives itself away. They cover rearranging in
 * place, blocks, memory after shrinking, transformation and the search for nearest nodes.
 */
#include <gtest/gtest.h>

#include "math/geometry/sets/grid_of_points.h"
#include "math/geometry/sets/grid_of_vectors.h"
#include "math/geometry/sets/set_of_points.h"
#include "math/geometry/transforms/transformation.h"
#include "tests/support/geometry_checks.h"

namespace {

/// Node (i, j) is the point (i, j, 0).
NOXMABMathGridOfPoints Lattice(int rows, int columns) {
  NOXMABMathGridOfPoints grid(rows, columns);
  // The running index k is row * columns + column, which also leaves a grid with no rows
  // untouched.
  for (int k = 0; k < rows * columns; ++k) {
    const int row = k / columns;
    grid.SetPoint(row, k % columns, 0, k);
  }
  return grid;
}

TEST(Grid, TransposesAndReversesInPlace) {
  // Grids that are not square are the hard case for transposing in place, as nodes move in cycles
  // and not in simple swaps.
  for (const auto& [rows, columns] : {std::pair(0, 3), {1, 4}, {2, 3}, {4, 4}, {7, 5}}) {
    NOXMABMathGridOfPoints grid = Lattice(rows, columns);
    grid.ReverseRows();
    grid.ReverseColumns();
    grid.Transpose();
    ASSERT_EQ(grid.GetRowCount(), columns);
    for (int i = 0; i < columns; ++i) {
      // Node (i, j) was (j, i) before transposing and is counted from the far ends because of the
      // reversals: in the 2 x 3 grid, (0, 0) ends up holding (1, 2, 0).
      for (int j = 0; j < rows; ++j) EXPECT_EQ(grid.GetPoint(i, j), NOXMABMathPoint(rows - 1 - j, columns - 1 - i, 0));
    }
  }
}

TEST(Grid, CutsAndPastesBlocksThatFit) {
  NOXMABMathGridOfPoints grid = Lattice(4, 5);
  // The upper bounds are exclusive: rows 0 and 1, columns 1 to 3. Pasted at (2, 2) the block just
  // reaches the last corner; one column further it would stick out.
  const NOXMABMathGridOfPoints block(grid, 0, 2, 1, 4);
  grid.Paste(block, 2, 2);
  EXPECT_EQ(grid.GetPoint(3, 4), NOXMABMathPoint(1, 3, 0));
  EXPECT_EQ(grid.GetPoint(3, 1), NOXMABMathPoint(3, 1, 0));
  EXPECT_RAISES_INTERNAL_ERROR(grid.Paste(block, 2, 3));
  EXPECT_RAISES_INTERNAL_ERROR(grid.GetPoint(4, 0));
  EXPECT_RAISES_INTERNAL_ERROR(grid.GetPoint(20));
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABMathGridOfPoints(2, 2, nullptr));

  grid.Resize(1, 2);
  // Shrinking keeps the storage of all 20 nodes until Compact is called.
  EXPECT_EQ(grid.DynamicByteCount(), 20 * sizeof(NOXMABMathPoint));
  grid.Compact();
  EXPECT_EQ(grid.DynamicByteCount(), 2 * sizeof(NOXMABMathPoint));
  EXPECT_EQ(grid.GetPoint(1), NOXMABMathPoint(0, 1, 0));
}

TEST(Grid, ATranslationMovesPointsButNotVectors) {
  const NOXMABMathTransformation translation(NOXMABMathVector(1, 2, 3));
  NOXMABMathGridOfPoints points = Lattice(2, 3);
  NOXMABMathGridOfVectors vectors(points, 2, 3);
  points.Transform(translation);
  // Vectors are directions, so only the linear part of the transformation applies to them.
  vectors.Transform(translation);
  EXPECT_EQ(points.GetPoint(1, 2), NOXMABMathPoint(2, 4, 3));
  EXPECT_EQ(vectors.GetVector(1, 2), NOXMABMathVector(1, 2, 0));
}

TEST(Grid, FindsTheFirstNearestNode) {
  const NOXMABMathGridOfPoints grid = Lattice(3, 4);
  int i = -1, j = -1, k = -1, l = -1;
  // Nodes (1, 3) and (2, 3) are equally near, and the one stored first wins.
  EXPECT_EQ(grid.DistanceToNearest(NOXMABMathPoint(1.5, 3, 0), i, j), 0.5);
  EXPECT_EQ(std::pair(i, j), std::pair(1, 3));

  const double coordinates[] = {9, 9, 9, 2, 1, 2};
  const NOXMABMathSetOfPoints points(2, coordinates);
  // The index in the set comes first, then row and column of the grid. That is why j receives 1
  // here and (i, k) is node (2, 1).
  EXPECT_EQ(grid.DistanceToNearest(&points, j, i, k), 2);
  EXPECT_EQ(std::tuple(i, j, k), std::tuple(2, 1, 1));
  const NOXMABMathGridOfPoints column(2, 1, coordinates);
  EXPECT_EQ(grid.SquareDistanceToNearest(&column, i, j, k, l), 4);
  EXPECT_EQ(std::tuple(i, j, k, l), std::tuple(2, 1, 1, 0));
  // With no nodes to compare, the search returns its starting bound of 1e12.
  EXPECT_EQ(Lattice(0, 0).SquareDistanceToNearest(&grid, i, j, k, l), 1e12);
}

}  // namespace
