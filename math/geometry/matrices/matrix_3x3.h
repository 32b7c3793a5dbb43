#pragma once

#include "math/geometry/matrices/small_matrix.h"
#include "math/geometry/vectors/vector.h"

/// The linear part of a map of space. Whatever stores arbitrary coefficients classifies them again.
class NOXMABMath3x3Matrix : public SmallMatrix<NOXMABMath3x3Matrix, NOXMABMathVector, 3> {
 public:
  /// How `Orthogonalize` came to its result.
  enum class Orthogonalization {
    kFailed = 0,
    kRefined = 1,    ///< The matrix was nearly orthogonal, and the result is the nearest that is.
    kRebuilt = 2,    ///< By Gram-Schmidt on the columns.
    kCompleted = 3,  ///< The same, but dependent columns had to be replaced.
  };

  constexpr NOXMABMath3x3Matrix() = default;
  NOXMABMath3x3Matrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                      double m22) {
    Init(m00, m01, m02, m10, m11, m12, m20, m21, m22);
  }

  /// Row by row.
  void Init(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21, double m22);
  void InitDiagonal(double a, double b, double c);
  void InitFromColumns(const NOXMABMathVector& c1, const NOXMABMathVector& c2, const NOXMABMathVector& c3);
  /// Counter-clockwise seen from the tip of `axis`, which must not be null.
  void InitRotation(const NOXMABMathVector& axis, double angle);
  /// The mirror in the plane through the origin with this normal, which must not be null.
  void InitReflection(const NOXMABMathVector& normal);

  NOXMABMathVector GetThirdColumn() const { return GetColumn(2); }
  void GetThirdColumn(NOXMABMathVector& column) const { column = GetColumn(2); }
  void SetThirdColumn(const NOXMABMathVector& column) { SetColumn(2, column); }
  void SetColumns(const NOXMABMathVector& c1, const NOXMABMathVector& c2, const NOXMABMathVector& c3) {
    InitFromColumns(c1, c2, c3);
  }

  /// Sets the kind from the coefficients, with an absolute tolerance of 1e-12.
  MatrixKind ComputeKind();

  /// False, with `inverse` untouched, when the determinant is at most 1e-15 in size.
  bool TryInverse(NOXMABMath3x3Matrix& inverse) const;

  /// The `count` real eigenvalues, ascending, each as often as it occurs. The unit eigenvector of `values[k]` starts
  /// at `vectors[3 * k]`; `independent[k]` says that it is not parallel to an earlier one.
  /// A symmetric matrix has three values and orthonormal vectors. Never fails: `ok` is always true.
  void EigenSolve(int& count, double values[3], bool independent[3], double vectors[9], bool& ok) const;
  void EigenSolve(int& count, double values[3], double vectors[9]) const;

  /// An orthogonal matrix near this one.
  Orthogonalization Orthogonalize(NOXMABMath3x3Matrix& result) const;

 private:
  friend SmallMatrix;

  double ExpandDeterminant() const { return Dot(GetColumn(0), Cross(GetColumn(1), GetColumn(2))); }
  MatrixKind Classify() const;
};

/// The matrix whose entry (i, j) is u[i] v[j].
NOXMABMath3x3Matrix TensorProduct(const NOXMABMathVector& u, const NOXMABMathVector& v);
