#pragma once

#include <vector>

#include "math/linear/matrix/symmetric_matrix.h"

/// A symmetric matrix whose coefficients vanish beyond b diagonals, the main one included: b = 1 is diagonal, b = 2
/// tridiagonal. The lower band is kept row by row, each row ending with its diagonal: rows i < b as in the packed
/// storage, later rows with their b values, columns i - b + 1 to i. It keeps no packed array, so the operations of
/// the packed class that need one raise the internal error; it has Cholesky operations of its own.
///
/// The Cholesky operations raise the internal error at a pivot that is not positive.
class NOXMABMathNxNBandSymMatrix : public NOXMABMathNxNFullSymMatrix {
 public:
  using NOXMABMathNxNFullSymMatrix::CholeskyFactor;
  using NOXMABMathNxNFullSymMatrix::EliminateFixedUnknowns;
  using NOXMABMathNxNFullSymMatrix::GetInverse;
  using NOXMABMathNxNFullSymMatrix::Solve;

  NOXMABMathNxNBandSymMatrix() : NOXMABMathNxNFullSymMatrix(0, NoPackedStorage{}) {}
  /// The coefficients are 0. A band wider than the matrix gives the empty matrix.
  NOXMABMathNxNBandSymMatrix(int dimension, int bandWidth);
  NOXMABMathNxNBandSymMatrix(int dimension, int bandWidth, double diagonal);
  /// The values in their order of storage.
  NOXMABMathNxNBandSymMatrix(int dimension, int bandWidth, const double* bandValues);
  NOXMABMathNxNBandSymMatrix(const NOXMABMathNxNBandSymMatrix& source);
  /// The band of the lower triangle of a square `source` of any kind; empty for another.
  NOXMABMathNxNBandSymMatrix(const NOXMABMathMxNMatrix& source, int bandWidth);

  NOXMABMathNxNBandSymMatrix& operator=(const NOXMABMathNxNBandSymMatrix& source);
  /// Keeps the band width; coefficients of `source` outside the band are dropped.
  NOXMABMathNxNBandSymMatrix& operator=(const NOXMABMathMxNMatrix& source) override;

  MatrixStorage GetKind() const override { return MatrixStorage::kBandSymmetric; }
  int GetBandWidth() const { return bandWidth_; }
  double* GetBandCoefficients() { return band_.empty() ? nullptr : band_.data(); }
  int GetStorageCount() const { return static_cast<int>(band_.size()); }

  /// 0 outside the band, where setting does nothing.
  double GetCoefficient(int i, int j) const override;
  void SetCoefficient(int i, int j, double value) override;
  double GetStorageCoefficient(int index) const override { return band_[index]; }
  void SetStorageCoefficient(int index, double value) override { band_[index] = value; }
  void SetCoefficientRange(int first, int last, const double* values) override;
  void SetCoefficients(const double* values) override;
  std::vector<double> CopyCoefficients() const override { return band_; }
  void SetZero() override;

  double Norm() const override;
  double Trace() const override;
  double DeterminantOfCopy() const override;
  /// Keeps the leading rows, for b <= `dimension` <= n; any other dimension changes nothing.
  void Resize(int dimension) override;
  NOXMABMathNxNBandSymMatrix& Scale(double factor);

  /// y = A x over the band, for distinct arrays.
  void MultiplyVector(const double* x, double* y) const override;
  std::vector<double> GetBandProductWithVector(const double* x) const;

  /// The symmetric indefinite solves of the packed matrix, in a profile storage that starts as the band and grows
  /// with the exchanges of unknowns, to at most twice the band. When it would grow further they run in packed storage.
  SolverStatus Solve(const double* rightSides, double* solutions, int sideCount) const override;
  SolverStatus SolveInPlace(double* rightSides, int sideCount) const override;
  SolverStatus SolveOnSubset(double* rightSides, UnknownFlags flags, int sideCount) const override;
  SolverStatus GetInverse(NOXMABMathNxNFullSymMatrix& target) const override;

  /// Band Cholesky in place; answers det A, or 0 at a zero pivot. Raises the internal error at a negative pivot.
  double CholeskyFactorize() override;
  double CholeskyDeterminant() const override;
  /// L of the active unknowns into `factor`, of the same dimension and band width; the rest of it is not written.
  void CholeskyFactor(NOXMABMathNxNBandSymMatrix* factor, UnknownFlags flags) const;
  /// B(i, c) -= a_ij B(j, c) for each active i and fixed j, over k right-hand sides.
  void EliminateFixedUnknowns(double* b, UnknownFlags flags, int sideCount) const;
  /// The substitutions with a band factor. Raises the internal error for a null factor.
  void CholeskySubstitution(double* b, const NOXMABMathNxNBandSymMatrix* factor, UnknownFlags flags) const;
  /// A x = b in place for the active unknowns, with a factor from `CholeskyFactor` with the same flags, or without.
  void BandCholeskySolve(double* b, UnknownFlags flags, const NOXMABMathNxNBandSymMatrix* factor) const;
  /// One factorisation for several vectors.
  void BandCholeskySolveSeveral(double* const* vectors, int count, UnknownFlags flags) const;
  /// L as a dense lower triangle into the dense square `target`, unless that has another dimension.
  void GetCholeskyFactor(NOXMABMathNxNMatrix* target) const;
  /// A^-1 into the packed `target` of this dimension.
  void BandCholeskyInverse(NOXMABMathNxNFullSymMatrix* target) const;

  /// Where (i, j), 0 <= i - j < b, is kept.
  int BandIndex(int i, int j) const {
    return i < bandWidth_ ? i * (i + 1) / 2 + j : (bandWidth_ - 1) * i + offset_ + j;
  }
  bool IsInBand(int i, int j) const { return i - j < bandWidth_ && j - i < bandWidth_; }

 protected:
  void SetDimensions(int rows, int columns) override;

 private:
  static int StorageCount(int dimension, int bandWidth) { return (2 * dimension - bandWidth + 1) * bandWidth / 2; }
  double& Band(int i, int j) { return band_[BandIndex(std::max(i, j), std::min(i, j))]; }
  double Band(int i, int j) const { return band_[BandIndex(std::max(i, j), std::min(i, j))]; }
  /// The first column that row i keeps.
  int FirstColumn(int i) const { return std::max(0, i - bandWidth_ + 1); }
  /// Band Cholesky of the active unknowns of this matrix into `factor`; false at a pivot below `smallest`, or not
  /// above it when `strict`.
  bool Factor(NOXMABMathNxNBandSymMatrix& factor, UnknownFlags flags, bool strict) const;

  int bandWidth_ = 0;
  int offset_ = 0;
  std::vector<double> band_;
};
