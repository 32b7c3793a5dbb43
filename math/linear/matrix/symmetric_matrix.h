#pragma once

#include <cstdint>
#include <vector>

#include "math/linear/matrix/square_matrix.h"

class NOXMABMathNxNBandSymMatrix;

/// A subset of the unknowns: one flag per unknown, non-zero for an active one, which is solved for, and 0 for one that
/// keeps the value that the caller's vector holds. Null means that all are active.
using UnknownFlags = const std::uint32_t*;

/// A symmetric matrix of which only the lower triangle is kept, row by row: (i, j), j <= i, at i (i + 1) / 2 + j, and
/// (j, i) is the same coefficient. It has no dense array: the operations of the dense matrices that need one raise the
/// internal error, and those that work through the coefficients work unchanged. So do its own operations on the
/// packed array when they reach a band matrix, which derives from it and keeps another storage.
///
/// Vectors are n doubles; k right-hand sides are n x k doubles with the k values of each equation together.
class NOXMABMathNxNFullSymMatrix : public NOXMABMathNxNMatrix {
 public:
  using NOXMABMathNxNMatrix::GetInverse;
  using NOXMABMathNxNMatrix::Invert;
  using NOXMABMathNxNMatrix::Solve;

  NOXMABMathNxNFullSymMatrix() : NOXMABMathNxNMatrix(0, NoDenseStorage{}) {}
  /// All coefficients 0.
  explicit NOXMABMathNxNFullSymMatrix(int dimension);
  /// The n (n + 1) / 2 values in their order of storage.
  NOXMABMathNxNFullSymMatrix(int dimension, const double* packedValues);
  NOXMABMathNxNFullSymMatrix(int dimension, double diagonal);
  NOXMABMathNxNFullSymMatrix(const NOXMABMathNxNFullSymMatrix& source);
  /// The lower triangle of a square `source` of any kind; empty for another. The copy stops after the first (i, j)
  /// that differs from (j, i) relatively by more than 1e-12; the coefficients after it are 0.
  explicit NOXMABMathNxNFullSymMatrix(const NOXMABMathMxNMatrix& source);
  explicit NOXMABMathNxNFullSymMatrix(const NOXMABMathNxNBandSymMatrix& source);

  NOXMABMathNxNFullSymMatrix& operator=(const NOXMABMathNxNFullSymMatrix& source);
  /// The lower triangle of a square `source` of any kind.
  NOXMABMathNxNFullSymMatrix& operator=(const NOXMABMathMxNMatrix& source) override;
  virtual NOXMABMathNxNFullSymMatrix& AssignSymmetric(const NOXMABMathNxNMatrix& source);

  MatrixStorage GetKind() const override { return MatrixStorage::kPackedSymmetric; }
  int GetDimension() const override { return GetColumnCount(); }

  double GetCoefficient(int i, int j) const override;
  void SetCoefficient(int i, int j, double value) override;
  double GetStorageCoefficient(int index) const override { return packed_[index]; }
  /// Where coefficient (i, j), which is (j, i), lies in the packed storage: row by row, the lower triangle.
  static int PackedIndex(int i, int j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }
  void SetStorageCoefficient(int index, double value) override { packed_[index] = value; }
  void SetCoefficientRange(int first, int last, const double* values) override;
  void SetCoefficients(const double* values) override;
  std::vector<double> CopyCoefficients() const override { return packed_; }
  void SetZero() override;
  virtual double* GetPackedCoefficients();

  /// Of the whole matrix.
  double Norm() const override;
  double Trace() const override;
  double DeterminantOfCopy() const override;
  /// Keeps the leading `dimension` rows; a larger dimension changes nothing.
  virtual void Resize(int dimension);
  /// Whether every coefficient off the diagonal has at most the magnitude `tolerance`.
  bool IsDiagonal(double tolerance) const;
  NOXMABMathNxNFullSymMatrix& Scale(double factor);

  /// y = A x, for distinct arrays.
  virtual void MultiplySymmetricVector(const double* x, double* y) const;
  std::vector<double> GetProductWithVector(const double* x) const override;

  /// Symmetric indefinite solves, which factor a copy as P A P^T = L D L^T with blocks of 1 and 2 unknowns in D.
  /// `kSingular`, leaving everything, when a block is exactly singular; nearly singular ones give large values.
  SolverStatus Solve(const double* rightSides, double* solutions, int sideCount) const override;
  virtual SolverStatus SolveInPlace(double* rightSides, int sideCount) const;
  /// Solves the equations of the active unknowns for them; the fixed ones keep their values.
  virtual SolverStatus SolveOnSubset(double* rightSides, UnknownFlags flags, int sideCount) const;
  /// A^-1 in place.
  SolverStatus Invert() override;
  /// `target` becomes A^-1.
  virtual SolverStatus GetInverse(NOXMABMathNxNFullSymMatrix& target) const;

  /// A = L L^T in place, L in the lower triangle; answers det A, or 0 at a pivot that is not positive, where it stops.
  virtual double CholeskyFactorize();
  /// The same on a copy.
  virtual double CholeskyDeterminant() const;
  /// L of the active unknowns into the packed `factor`, of this dimension; the other coefficients are copied.
  /// `kSingular` at a pivot that is not positive. Raises the internal error for a null factor.
  virtual SolverStatus CholeskyFactor(NOXMABMathNxNFullSymMatrix* factor, UnknownFlags flags) const;
  /// Solves A x = b in place for the active unknowns, with a `factor` from `CholeskyFactor` with the same flags, or
  /// without one. `kSingular` when A is not positive definite; b has then lost the fixed unknowns' contributions.
  virtual SolverStatus CholeskySolve(double* b, UnknownFlags flags, const NOXMABMathNxNFullSymMatrix* factor) const;
  /// The substitutions with a ready factor. Raises the internal error for a null factor.
  virtual void SolveFactored(double* b, const NOXMABMathNxNFullSymMatrix* factor, UnknownFlags flags) const;
  /// b_i -= a_ij b_j for each active i and fixed j.
  virtual void EliminateFixedUnknowns(double* b, UnknownFlags flags) const;
  /// `inverse` becomes A^-1 by Cholesky, and this matrix L^-1. Raises the internal error for a null inverse.
  virtual SolverStatus CholeskyInverseInPlace(NOXMABMathNxNFullSymMatrix* inverse);
  virtual SolverStatus CholeskyInverse(NOXMABMathNxNFullSymMatrix* inverse) const;

  /// Cyclic Jacobi: rotates until no coefficient off the diagonal exceeds `tolerance` times the norm, for at most 50
  /// sweeps. Column i of `vectors`, any n x n matrix, is the eigenvector of `values[i]`; the values are not sorted.
  virtual void GetEigenVectors(NOXMABMathNxNMatrix& vectors, double* values, double tolerance);

 protected:
  static int PackedCount(int dimension) { return dimension * (dimension + 1) / 2; }
  struct NoPackedStorage {};
  NOXMABMathNxNFullSymMatrix(int dimension, NoPackedStorage) : NOXMABMathNxNMatrix(dimension, NoDenseStorage{}) {}
  /// Raises the internal error in a matrix whose coefficients are not in the packed array.
  void RequirePackedStorage() const;
  void SetDimensions(int rows, int columns) override;

 private:
  double& Packed(int i, int j) { return packed_[PackedIndex(i, j)]; }
  double Packed(int i, int j) const { return packed_[PackedIndex(i, j)]; }

  std::vector<double> packed_;
};
