#pragma once

#include "math/geometry/sets/extendable_set.h"
#include "system/core/internal_error.h"

/// Rows and columns of items of three doubles, stored row after row. Node (i, j) is row i and column j.
class NOXMABMathGrid : public NOXMABMathExtendableSet {
 public:
  NOXMABMathGrid() = default;
  NOXMABMathGrid(int rows, int columns) { NOXMABMathGrid::Resize(rows, columns); }
  /// Raises the internal error when `values` is null.
  NOXMABMathGrid(int rows, int columns, const double* values);
  /// A copy of the rows [`firstRow`, `endRow`) and columns [`firstColumn`, `endColumn`), which must lie in `grid`.
  NOXMABMathGrid(const NOXMABMathGrid& grid, int firstRow, int endRow, int firstColumn, int endColumn);
  NOXMABMathGrid(const NOXMABMathExtendableSet& values, int rows, int columns);

  /// Does not rearrange the values. A negative size raises the internal error.
  virtual void Resize(int rows, int columns);
  /// Also gives back the spare room.
  void ResizeExact(int rows, int columns);

  int GetRowCount() const { return rows_; }
  int GetColumnCount() const { return columns_; }
  int GetItemCount() const { return rows_ * columns_; }

  /// A node as a point or a vector; outside the grid they raise the internal error.
  template <class Item>
  Item GetNode(int i, int j) const {
    return GetItem<Item>(CheckedIndex(i, j));
  }
  template <class Item>
  void SetNode(const Item& value, int i, int j) {
    SetItem(CheckedIndex(i, j), value);
  }

  /// Copies `grid` into this one from the given node on. Raises the internal error when it does not fit.
  void Paste(const NOXMABMathGrid& grid, int firstRow, int firstColumn);
  void Transpose();
  void ReverseColumns();
  void ReverseRows();

 protected:
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i) * columns_ + j; }
  std::size_t CheckedIndex(int i, int j) const {
    Require(i >= 0 && i < rows_ && j >= 0 && j < columns_);
    return Index(i, j);
  }
  std::size_t CheckedIndex(int k) const {
    Require(k >= 0 && k < GetItemCount());
    return k;
  }

 private:
  const double* Node(int i, int j) const { return GetData() + kValuesPerItem * Index(i, j); }
  double* Node(int i, int j) { return GetData() + kValuesPerItem * Index(i, j); }

  int rows_ = 0;
  int columns_ = 0;
};
