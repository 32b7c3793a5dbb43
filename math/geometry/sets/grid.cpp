/*
 * Keeps a row-major array of triples in step with its row and column counts, so that blocks, rows
 * and nodes can be moved as contiguous runs of doubles.
 */
#include "math/geometry/sets/grid.h"

#include <algorithm>
#include <utility>

#include "math/linear/matrix/transposition.h"

NOXMABMathGrid::NOXMABMathGrid(int rows, int columns, const double* values) : NOXMABMathGrid(rows, columns) {
  Require(values != nullptr);
  std::copy_n(values, GetValueCount(), GetData());
}

NOXMABMathGrid::NOXMABMathGrid(const NOXMABMathGrid& grid, int firstRow, int endRow, int firstColumn, int endColumn)
    : NOXMABMathGrid(endRow - firstRow, endColumn - firstColumn) {
  for (int i = 0; i < rows_; ++i)
    std::copy_n(grid.Node(firstRow + i, firstColumn), kValuesPerItem * columns_, Node(i, 0));
}

// The values keep their storage order; a smaller grid drops the tail, and a larger one ends in
// undefined nodes.
NOXMABMathGrid::NOXMABMathGrid(const NOXMABMathExtendableSet& values, int rows, int columns)
    : NOXMABMathExtendableSet(values) {
  NOXMABMathGrid::Resize(rows, columns);
}

void NOXMABMathGrid::Resize(int rows, int columns) {
  Require(rows >= 0 && columns >= 0);
  // The check comes first, since a negative count would turn into a huge unsigned size here.
  NOXMABMathExtendableSet::Resize(kValuesPerItem * rows * columns);
  rows_ = rows;
  columns_ = columns;
}

void NOXMABMathGrid::ResizeExact(int rows, int columns) {
  Resize(rows, columns);
  Compact();
}

void NOXMABMathGrid::Paste(const NOXMABMathGrid& grid, int firstRow, int firstColumn) {
  // A grid with too many rows makes the right side negative, so no `firstRow` passes.
  Require(firstRow >= 0 && firstRow <= rows_ - grid.rows_);
  Require(firstColumn >= 0 && firstColumn <= columns_ - grid.columns_);
  for (int i = 0; i < grid.rows_; ++i) {
    std::copy_n(grid.Node(i, 0), kValuesPerItem * grid.columns_, Node(firstRow + i, firstColumn));
  }
}

void NOXMABMathGrid::Transpose() {
  TransposeTable(GetData(), rows_, columns_, kValuesPerItem);
  // Swapped last, because `TransposeTable` is given the old counts.
  std::swap(rows_, columns_);
}

void NOXMABMathGrid::ReverseColumns() {
  for (int i = 0; i < rows_; ++i) {
    // Of 5 columns, 0 and 4 swap, then 1 and 3; column 2 stays.
    for (int j = 0; j < columns_ / 2; ++j) std::swap_ranges(Node(i, j), Node(i, j + 1), Node(i, columns_ - 1 - j));
  }
}

void NOXMABMathGrid::ReverseRows() {
  for (int i = 0; i < rows_ / 2; ++i) std::swap_ranges(Node(i, 0), Node(i + 1, 0), Node(rows_ - 1 - i, 0));
}
