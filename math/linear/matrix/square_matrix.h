#pragma once

#include "math/linear/matrix/matrix.h"
#include "math/linear/solver/solver_status.h"

/// A matrix is singular when a pivot is smaller than this; up to 3 x 3, when its determinant is. The bound is absolute,
/// so a matrix of tiny coefficients is singular however well it is conditioned.
inline constexpr double NOXMABMathPivotTolerance = 1e-12;

class NOXMABMathNxNFullSymMatrix;

/// Which coefficients of a packed symmetric matrix a dense copy takes. The numbers are those that callers pass.
enum class PackedCopy {
  kWhole = 0,          ///< a_ij = a_ji everywhere.
  kLowerTriangle = 1,  ///< j <= i, and 0 above the diagonal.
};

/// A square matrix A. It solves in closed form up to 3 x 3, and beyond by elimination with complete pivoting.
/// k right-hand sides or solutions are one array of n x k doubles, with the k values of each equation together.
class NOXMABMathNxNMatrix : public NOXMABMathMxNMatrix {
 public:
  NOXMABMathNxNMatrix() = default;
  /// The coefficients are undefined.
  explicit NOXMABMathNxNMatrix(int dimension) : NOXMABMathMxNMatrix(dimension, dimension) {}
  NOXMABMathNxNMatrix(int dimension, const double* values) : NOXMABMathMxNMatrix(dimension, dimension, values) {}
  /// `diagonal` times the identity.
  NOXMABMathNxNMatrix(int dimension, double diagonal);
  /// A dense copy of the coefficients `copy` names, read from the source's packed storage; 0 x 0 for a null source.
  /// Raises the internal error for any other `copy`.
  NOXMABMathNxNMatrix(const NOXMABMathNxNFullSymMatrix* source, PackedCopy copy);

  using NOXMABMathMxNMatrix::Invert;

  MatrixStorage GetKind() const override { return MatrixStorage::kSquare; }
  void Transpose() override;

  /// The source may be of any kind.
  virtual NOXMABMathNxNMatrix& Assign(const NOXMABMathNxNMatrix& source);
  virtual int GetDimension() const { return GetColumnCount(); }
  virtual double Trace() const;
  NOXMABMathNxNMatrix& Scale(double factor);

  /// Destroys a matrix larger than 3 x 3, for which it answers 0 as soon as a pivot is below 1e-10.
  virtual double Determinant();
  virtual double DeterminantOfCopy() const;

  /// Replaces the right-hand sides B by the X of A X = B. Destroys a matrix larger than 3 x 3, and if that is singular,
  /// B too.
  virtual SolverStatus Solve(double* rightSides, int sideCount);
  /// The same, leaving the matrix and the right-hand sides.
  SolverStatus Solve(const double* rightSides, double* solutions, int sideCount) const override;
  /// `inverse` must be dense and of this size.
  virtual SolverStatus Invert(NOXMABMathNxNMatrix& inverse) const;

 protected:
  NOXMABMathNxNMatrix(int dimension, NoDenseStorage tag) : NOXMABMathMxNMatrix(dimension, dimension, tag) {}
};

/// The dense square matrix.
class NOXMABMathNxNFullMatrix final : public NOXMABMathNxNMatrix {
 public:
  using NOXMABMathNxNMatrix::NOXMABMathNxNMatrix;
  NOXMABMathNxNFullMatrix() = default;
  /// The source may be of any kind.
  explicit NOXMABMathNxNFullMatrix(const NOXMABMathNxNMatrix& source) : NOXMABMathNxNMatrix(source) {}
};
