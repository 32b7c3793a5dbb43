#pragma once

#include <cstddef>
#include <vector>

#include "math/linear/solver/solver_status.h"
#include "system/core/virtual_root.h"
#include "system/memory/small_array.h"

class NOXMABMathGrid;

/// How a matrix keeps its coefficients. The first two are dense: one array, row after row.
enum class MatrixStorage { kRectangular = 0, kSquare = 1, kPackedSymmetric = 2, kBandSymmetric = 3 };

/// A dense matrix A of m rows and n columns, and the base of all matrices. Indices start at 0 and are not checked.
///
/// A class with other storage overrides the operations that it supports; the rest are for dense matrices only. Sums and
/// products raise the internal error when the dimensions do not agree. Up to 3 x 3 a matrix allocates nothing.
class NOXMABMathMxNMatrix : public NOXMABVYXVirtual {
 public:
  NOXMABMathMxNMatrix() = default;
  /// The coefficients are undefined.
  NOXMABMathMxNMatrix(int rows, int columns) : rows_(rows), columns_(columns), values_(Index(rows, 0)) {}
  NOXMABMathMxNMatrix(int rows, int columns, const double* values);
  NOXMABMathMxNMatrix(int rows, int columns, double everyCoefficient);
  /// The source may be of any kind.
  NOXMABMathMxNMatrix(const NOXMABMathMxNMatrix& source);
  virtual NOXMABMathMxNMatrix& operator=(const NOXMABMathMxNMatrix& source);

  virtual MatrixStorage GetKind() const { return MatrixStorage::kRectangular; }
  bool IsDense() const { return GetKind() <= MatrixStorage::kSquare; }
  int GetRowCount() const { return rows_; }
  int GetColumnCount() const { return columns_; }
  virtual void GetDimensions(int& rows, int& columns) const;

  virtual double GetCoefficient(int i, int j) const { return At(i, j); }
  virtual void SetCoefficient(int i, int j, double value) { At(i, j) = value; }

  /// Access in the order of storage.
  virtual double GetStorageCoefficient(int index) const { return values_[index]; }
  virtual void SetStorageCoefficient(int index, double value) { values_[index] = value; }
  /// `last` is included.
  virtual void SetCoefficientRange(int first, int last, const double* values);
  virtual void SetCoefficients(const double* values);
  /// The storage itself; null when there are no coefficients.
  virtual double* GetCoefficients() {
    RequireDenseStorage();
    return values_.size() == 0 ? nullptr : values_.data();
  }
  virtual std::vector<double> CopyCoefficients() const { return {values_.begin(), values_.end()}; }
  virtual void SetZero();

  /// Copies the dense `source` to the block that starts at (`row`, `column`). Does nothing when it does not fit.
  virtual void SetSubMatrix(const NOXMABMathMxNMatrix& source, int row, int column);
  /// Copies a block, last row and column included. Does nothing unless the dense `target` has exactly its size.
  virtual void GetSubMatrix(NOXMABMathMxNMatrix& target, int firstRow, int lastRow, int firstColumn,
                            int lastColumn) const;

  /// The square root of the sum of the squares of all coefficients.
  virtual double Norm() const;

  virtual void Transpose();
  /// `target` must be another matrix, dense and n x m.
  virtual void GetTranspose(NOXMABMathMxNMatrix& target) const;
  /// All of A A^T into a dense m x m `target`.
  virtual void GetProductWithTransposeInStorage(NOXMABMathMxNMatrix& target) const;
  /// A A^T, and A^T A. Only the upper triangle is set, which is all of a symmetric `target`.
  virtual void GetProductWithTranspose(NOXMABMathMxNMatrix& target) const;
  virtual void GetTransposeProduct(NOXMABMathMxNMatrix& target) const;

  /// The grid G, a matrix whose coefficients are points or vectors, becomes A G, or G A.
  virtual void TransformGridRows(NOXMABMathGrid& grid) const;
  virtual void TransformGridColumns(NOXMABMathGrid& grid) const;

  /// A B, A + B and A - B. `result` must have the right size, and may be an operand.
  virtual void Multiply(const NOXMABMathMxNMatrix& b, NOXMABMathMxNMatrix& result) const;
  virtual void Add(const NOXMABMathMxNMatrix& b, NOXMABMathMxNMatrix& result) const;
  virtual void Subtract(const NOXMABMathMxNMatrix& b, NOXMABMathMxNMatrix& result) const;

  /// y = A x, and y = A^T x, for distinct arrays.
  virtual void MultiplyVector(const double* x, double* y) const;
  void MultiplyTransposeVector(const double* x, double* y) const;
  virtual std::vector<double> GetProductWithVector(const double* x) const;

  NOXMABMathMxNMatrix& operator*=(double factor);

  /// Householder QR of the dense `rows` x `columns` array `a`, rows >= columns, in place: R in the upper triangle, and
  /// below the diagonal of column k the reflector v_k, whose entry k is an unstored 1; A = Q [R; 0] with
  /// Q = H_0 ... H_(n-1) and H_k = I - beta_k v_k v_k^T. False when a column is within 1e-12 of the span of the
  /// previous ones, relative to the largest column; a zero matrix is deficient.
  static bool HouseholderQR(int rows, int columns, double* a, double* beta);

  /// The compact QR form of this matrix in `target`; `kSingular` when it is deficient in rank. Raises the internal
  /// error for fewer rows than columns.
  virtual SolverStatus QRDecomposition(NOXMABMathMxNMatrix& target, double* beta) const;
  /// Replaces a matrix of full column rank by its pseudo-inverse (A^T A)^-1 A^T, n x m. Raises the internal error for
  /// fewer rows than columns and for a deficient rank, leaving the matrix.
  virtual SolverStatus Invert();
  /// The operator, n x m, that maps right-hand sides to the solution of `SolveWithRowFlags`. Raises as that does.
  virtual SolverStatus InvertWithRowFlags(const int* flags);
  /// `target` becomes this matrix, then its inverse: with `InvertWithRowFlags` unless `flags` is null.
  virtual SolverStatus GetInverse(NOXMABMathMxNMatrix& target, const int* flags) const;
  /// The least-squares X, n x k, of A X = B, B being m x k. Nothing for no right-hand side; otherwise raises the
  /// internal error for fewer rows than columns and for a deficient rank, after writing X.
  virtual SolverStatus Solve(const double* rightSides, double* solutions, int sideCount) const;
  /// The same, where rows with a non-zero flag give way: the other, primary, rows are met exactly when they do not
  /// fix the solution alone, and the flagged ones in the least-squares sense with the freedom left. A square matrix
  /// ignores the flags and answers as its `Solve`.
  virtual SolverStatus SolveWithRowFlags(const double* rightSides, double* solutions, const int* flags,
                                         int sideCount) const;

  /// A = U diag(w) V^T, with w, n values, from the largest down. `u` becomes m x n; the dense n x n `v` receives V,
  /// not its transpose, and must have that size. `kNoConvergence` when a value takes more than 30 sweeps; U, w and V
  /// are then as far as they got, unsorted.
  SolverStatus SingularValueDecomposition(NOXMABMathMxNMatrix& u, double* w, NOXMABMathMxNMatrix& v) const;

 protected:
  struct NoDenseStorage {};
  /// For matrices that keep their coefficients elsewhere.
  NOXMABMathMxNMatrix(int rows, int columns, NoDenseStorage) : rows_(rows), columns_(columns) {}
  /// Changes the dimensions alone.
  void SetShape(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
  }
  /// Raises the internal error when the coefficients are not in the dense array, as with the symmetric storages.
  void RequireDenseStorage() const { Require(values_.size() == Index(rows_, 0)); }

  /// Makes room for another size, with undefined coefficients.
  virtual void SetDimensions(int rows, int columns);

  /// The dense storage.
  double At(int i, int j) const { return values_[Index(i, j)]; }
  double& At(int i, int j) { return values_[Index(i, j)]; }

 private:
  static constexpr std::size_t kInlineCoefficients = 9;

  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i) * columns_ + j; }
  bool HasSize(int rows, int columns) const { return rows_ == rows && columns_ == columns; }
  double ProductOfRows(int i, int j) const;
  /// Sets each coefficient (i, j) to `coefficient(i, j)`.
  template <class Formula>
  void Tabulate(Formula coefficient);
  void AddMultiple(double factor, const NOXMABMathMxNMatrix& b, NOXMABMathMxNMatrix& result) const;

  int rows_ = 0;
  int columns_ = 0;
  SmallArray<double, kInlineCoefficients> values_;
};

NOXMABMathMxNMatrix operator+(const NOXMABMathMxNMatrix& a, const NOXMABMathMxNMatrix& b);
NOXMABMathMxNMatrix operator-(const NOXMABMathMxNMatrix& a, const NOXMABMathMxNMatrix& b);
NOXMABMathMxNMatrix operator*(const NOXMABMathMxNMatrix& a, const NOXMABMathMxNMatrix& b);
NOXMABMathMxNMatrix operator*(double factor, const NOXMABMathMxNMatrix& a);
