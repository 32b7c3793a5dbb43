/*
 * Implements the dense row-major matrix: construction and copies, blocks, transposition, sums, and
 * products with matrices, vectors and grids. Some operations index the dense array directly, while
 * others go through the virtual accessors and so accept the symmetric storages as well. Results of
 * the second sort are written by Tabulate, one coefficient after another. Since reading and
 * writing then alternate, the product and the sums first copy an operand that is also the result.
 */
#include "math/linear/matrix/matrix.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "host/services/math_functions.h"
#include "math/geometry/sets/grid.h"
#include "math/geometry/vectors/vector.h"
#include "math/linear/matrix/transposition.h"

namespace {

template <class Term>
auto Sum(int count, Term term) {
  // The type comes from the term, so the same loop adds numbers and vectors. The call inside
  // decltype is not evaluated, and a count of 0 returns the initial value.
  decltype(term(0)) sum{};
  for (int k = 0; k < count; ++k) sum += term(k);
  return sum;
}

/// Gives `grid` a new size, and makes each node (i, j) `node(old grid, i, j)`.
template <class Formula>
void RebuildGrid(NOXMABMathGrid& grid, int rows, int columns, Formula node) {
  // The formula reads several old nodes for each new one, so it needs a copy that neither the
  // resizing nor the writing touches.
  const NOXMABMathGrid old = grid;
  grid.ResizeExact(rows, columns);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) grid.SetNode(node(old, i, j), i, j);
  }
}

}  // namespace

// Writes through the virtual setter, so the matrix may have any storage. The formula is called
// between writes and must not depend on coefficients already replaced.
template <class Formula>
void NOXMABMathMxNMatrix::Tabulate(Formula coefficient) {
  for (int i = 0; i < rows_; ++i) {
    for (int j = 0; j < columns_; ++j) SetCoefficient(i, j, coefficient(i, j));
  }
}

// Index(rows, 0) is rows * columns_, 6 for a 2 x 3 matrix. It reads columns_, which must therefore
// stay declared before values_.
NOXMABMathMxNMatrix::NOXMABMathMxNMatrix(int rows, int columns, const double* values)
    : rows_(rows), columns_(columns), values_(values, Index(rows, 0)) {}

NOXMABMathMxNMatrix::NOXMABMathMxNMatrix(int rows, int columns, double everyCoefficient)
    : NOXMABMathMxNMatrix(rows, columns) {
  std::fill(values_.begin(), values_.end(), everyCoefficient);
}

NOXMABMathMxNMatrix::NOXMABMathMxNMatrix(const NOXMABMathMxNMatrix& source) : NOXMABVYXVirtual(source) {
  // During construction virtual calls do not reach a derived class, so the copy takes the dense
  // path for itself whatever the kind of the source.
  NOXMABMathMxNMatrix::operator=(source);
}

NOXMABMathMxNMatrix& NOXMABMathMxNMatrix::operator=(const NOXMABMathMxNMatrix& source) {
  if (this == &source) return *this;
  // A matrix that already has the right size is not resized.
  if (!HasSize(source.rows_, source.columns_)) SetDimensions(source.rows_, source.columns_);
  // Two dense arrays of one shape have the same order and can be copied whole. Otherwise the
  // accessors translate between the storages.
  if (IsDense() && source.IsDense()) {
    values_ = source.values_;
  } else {
    Tabulate([&](int i, int j) { return source.GetCoefficient(i, j); });
  }
  return *this;
}

void NOXMABMathMxNMatrix::SetDimensions(int rows, int columns) {
  values_.Reset(static_cast<std::size_t>(rows) * columns);
  rows_ = rows;
  columns_ = columns;
}

void NOXMABMathMxNMatrix::GetDimensions(int& rows, int& columns) const {
  rows = rows_;
  columns = columns_;
}

void NOXMABMathMxNMatrix::SetCoefficientRange(int first, int last, const double* values) {
  // The values are counted from the start of the range: storage places 4 to 6 take values[0] to
  // values[2]. Nothing happens when the last place lies before the first.
  for (int k = first; k <= last; ++k) values_[k] = values[k - first];
}

// Reads as many values as the storage holds, so the array must be at least that long.
void NOXMABMathMxNMatrix::SetCoefficients(const double* values) { std::copy_n(values, values_.size(), values_.data()); }

void NOXMABMathMxNMatrix::SetZero() { std::fill(values_.begin(), values_.end(), 0.0); }

void NOXMABMathMxNMatrix::SetSubMatrix(const NOXMABMathMxNMatrix& source, int row, int column) {
  RequireDenseStorage();
  // A 2 x 2 block at (2, 2) fits a 4 x 4 matrix but not a 3 x 3 one, as 2 + 2 > 3. Only the far
  // edges are tested, so the start must not be negative.
  if (row + source.rows_ > rows_ || column + source.columns_ > columns_) return;
  for (int i = 0; i < source.rows_; ++i) {
    for (int j = 0; j < source.columns_; ++j) At(row + i, column + j) = source.GetCoefficient(i, j);
  }
}

void NOXMABMathMxNMatrix::GetSubMatrix(NOXMABMathMxNMatrix& target, int firstRow, int lastRow, int firstColumn,
                                       int lastColumn) const {
  RequireDenseStorage();
  // Both ends of a range count: rows 1 to 3 need a target of 3 rows.
  if (!target.HasSize(lastRow - firstRow + 1, lastColumn - firstColumn + 1)) return;
  target.Tabulate([&](int i, int j) { return At(firstRow + i, firstColumn + j); });
}

double NOXMABMathMxNMatrix::Norm() const {
  return tolm_sqrt(std::inner_product(values_.begin(), values_.end(), values_.begin(), 0.0));
}

void NOXMABMathMxNMatrix::Transpose() {
  RequireDenseStorage();
  // The call needs the old dimensions, so they are exchanged only afterwards.
  TransposeTable(values_.data(), rows_, columns_, 1);
  std::swap(rows_, columns_);
}

void NOXMABMathMxNMatrix::GetTranspose(NOXMABMathMxNMatrix& target) const {
  RequireDenseStorage();
  // Fills the target's array from front to back without checking its size: a 2 x 3 matrix is
  // written as a00, a10, a01, a11, a02, a12.
  double* next = target.values_.data();
  for (int j = 0; j < columns_; ++j) {
    for (int i = 0; i < rows_; ++i) *next++ = At(i, j);
  }
}

double NOXMABMathMxNMatrix::ProductOfRows(int i, int j) const {
  return Sum(columns_, [&](int k) { return At(i, k) * At(j, k); });
}

void NOXMABMathMxNMatrix::GetProductWithTransposeInStorage(NOXMABMathMxNMatrix& target) const {
  RequireDenseStorage();
  for (int i = 0; i < rows_; ++i) {
    // The product is symmetric, so each pair of rows is multiplied once and stored twice. The
    // target must be another matrix, because its writes would change rows still to be read.
    for (int j = i; j < rows_; ++j) target.At(i, j) = target.At(j, i) = ProductOfRows(i, j);
  }
}

void NOXMABMathMxNMatrix::GetProductWithTranspose(NOXMABMathMxNMatrix& target) const {
  RequireDenseStorage();
  for (int i = 0; i < rows_; ++i) {
    // One write for each pair suits a symmetric target, where (i, j) and (j, i) share a place. In
    // a dense target the lower triangle keeps its former contents.
    for (int j = i; j < rows_; ++j) target.SetCoefficient(i, j, ProductOfRows(i, j));
  }
}

void NOXMABMathMxNMatrix::GetTransposeProduct(NOXMABMathMxNMatrix& target) const {
  RequireDenseStorage();
  for (int i = 0; i < columns_; ++i) {
    for (int j = i; j < columns_; ++j)
      target.SetCoefficient(i, j, Sum(rows_, [&](int k) { return At(k, i) * At(k, j); }));
  }
}

void NOXMABMathMxNMatrix::TransformGridRows(NOXMABMathGrid& grid) const {
  RequireDenseStorage();
  // Node (i, j) becomes the sum of A(i, k) G(k, j), so a 2 x 4 matrix takes a grid of 4 rows to
  // one of 2 rows.
  Require(grid.GetRowCount() == columns_);
  RebuildGrid(grid, rows_, grid.GetColumnCount(), [this](const NOXMABMathGrid& old, int i, int j) {
    return Sum(columns_, [&](int k) { return At(i, k) * old.GetNode<NOXMABMathVector>(k, j); });
  });
}

void NOXMABMathMxNMatrix::TransformGridColumns(NOXMABMathGrid& grid) const {
  Require(grid.GetColumnCount() == rows_);
  RebuildGrid(grid, grid.GetRowCount(), columns_, [this](const NOXMABMathGrid& old, int i, int j) {
    // Reads through the accessor, so unlike the transformation of rows this one needs no dense
    // storage.
    return Sum(rows_, [&](int k) { return GetCoefficient(k, j) * old.GetNode<NOXMABMathVector>(i, k); });
  });
}

void NOXMABMathMxNMatrix::Multiply(const NOXMABMathMxNMatrix& b, NOXMABMathMxNMatrix& result) const {
  Require(columns_ == b.rows_ && result.HasSize(rows_, b.columns_));
  // When both operands are the result, the copy made here meets the next test in its own call and
  // copies the other operand too.
  if (&result == this) return NOXMABMathMxNMatrix(*this).Multiply(b, result);
  if (&result == &b) return Multiply(NOXMABMathMxNMatrix(b), result);
  // Decided once for the whole product; direct indexing then spares dense operands a virtual call
  // for each factor.
  const bool dense = IsDense() && b.IsDense();
  result.Tabulate([&](int i, int j) {
    if (dense) return Sum(columns_, [&](int k) { return At(i, k) * b.At(k, j); });
    return Sum(columns_, [&](int k) { return GetCoefficient(i, k) * b.GetCoefficient(k, j); });
  });
}

void NOXMABMathMxNMatrix::Add(const NOXMABMathMxNMatrix& b, NOXMABMathMxNMatrix& result) const {
  AddMultiple(1, b, result);
}

void NOXMABMathMxNMatrix::Subtract(const NOXMABMathMxNMatrix& b, NOXMABMathMxNMatrix& result) const {
  AddMultiple(-1, b, result);
}

void NOXMABMathMxNMatrix::AddMultiple(double factor, const NOXMABMathMxNMatrix& b, NOXMABMathMxNMatrix& result) const {
  Require(b.HasSize(rows_, columns_) && result.HasSize(rows_, columns_));
  // A symmetric result keeps (i, j) and (j, i) in one place, which must not be added to twice.
  if (&result == this) return NOXMABMathMxNMatrix(*this).AddMultiple(factor, b, result);
  // With a symmetric result, a sum of 2 and 3 off the diagonal would be stored as 5 at (0, 1),
  // then read back at (1, 0) and become 7. The copy keeps the old 3.
  if (&result == &b) return AddMultiple(factor, NOXMABMathMxNMatrix(b), result);
  result.Tabulate([&](int i, int j) { return GetCoefficient(i, j) + factor * b.GetCoefficient(i, j); });
}

void NOXMABMathMxNMatrix::MultiplyVector(const double* x, double* y) const {
  RequireDenseStorage();
  // All of x is read again for each row, so y must not share its memory.
  for (int i = 0; i < rows_; ++i) y[i] = Sum(columns_, [&](int j) { return At(i, j) * x[j]; });
}

void NOXMABMathMxNMatrix::MultiplyTransposeVector(const double* x, double* y) const {
  RequireDenseStorage();
  for (int j = 0; j < columns_; ++j) y[j] = Sum(rows_, [&](int i) { return x[i] * At(i, j); });
}

std::vector<double> NOXMABMathMxNMatrix::GetProductWithVector(const double* x) const {
  std::vector<double> y(rows_);
  // The call is virtual, so a class with its own storage supplies its own product here.
  MultiplyVector(x, y.data());
  return y;
}

NOXMABMathMxNMatrix& NOXMABMathMxNMatrix::operator*=(double factor) {
  RequireDenseStorage();
  for (double& value : values_) value *= factor;
  return *this;
}

NOXMABMathMxNMatrix operator+(const NOXMABMathMxNMatrix& a, const NOXMABMathMxNMatrix& b) {
  // The sum is a dense matrix even for symmetric operands. It has the size of the first one, and
  // Add raises the internal error if the second differs.
  NOXMABMathMxNMatrix sum(a.GetRowCount(), a.GetColumnCount());
  a.Add(b, sum);
  return sum;
}

NOXMABMathMxNMatrix operator-(const NOXMABMathMxNMatrix& a, const NOXMABMathMxNMatrix& b) {
  NOXMABMathMxNMatrix difference(a.GetRowCount(), a.GetColumnCount());
  a.Subtract(b, difference);
  return difference;
}

NOXMABMathMxNMatrix operator*(const NOXMABMathMxNMatrix& a, const NOXMABMathMxNMatrix& b) {
  // Takes its rows from a and its columns from b; Multiply checks that the inner dimensions agree.
  NOXMABMathMxNMatrix product(a.GetRowCount(), b.GetColumnCount());
  a.Multiply(b, product);
  return product;
}

NOXMABMathMxNMatrix operator*(double factor, const NOXMABMathMxNMatrix& a) {
  // The copy is dense for any kind of operand, which the scaling in place requires.
  NOXMABMathMxNMatrix multiple = a;
  multiple *= factor;
  return multiple;
}
