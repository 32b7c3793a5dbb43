#pragma once

#include "math/geometry/matrices/small_matrix.h"
#include "math/geometry/vectors/vector_2d.h"

/// What a single number says about a map of the plane.
enum class PlanarMotion { kScaling = 1, kRotation = 2 };

/// The linear part of a map of the plane. Whatever stores arbitrary coefficients classifies them again.
class NOXMABMath2x2Matrix : public SmallMatrix<NOXMABMath2x2Matrix, NOXMABMath2DVector, 2> {
 public:
  /// What a caller of `SetKind` vouches for.
  enum class Structure { kSimilarity = 1, kRotation = 2, kMirror = 3, kGeneral = 4 };

  constexpr NOXMABMath2x2Matrix() = default;
  NOXMABMath2x2Matrix(double a11, double a12, double a21, double a22) { Init(a11, a12, a21, a22); }

  void Init(double a11, double a12, double a21, double a22);
  /// The tensor product of `u` and `v`, or else the matrix that has them as its columns.
  void Init(const NOXMABMath2DVector& u, const NOXMABMath2DVector& v, bool asTensorProduct);
  /// `value` is the ratio of a scaling, or the counter-clockwise angle of a rotation.
  void InitFromAngle(double value, PlanarMotion motion);
  /// Of the general kind unless `a` equals `b`.
  void InitDiagonal(double a, double b);
  /// The mirror about the line through the origin along `direction`, which must not be null.
  void InitReflection(const NOXMABMath2DVector& direction);

  void SetColumns(const NOXMABMath2DVector& c1, const NOXMABMath2DVector& c2) { Init(c1.x, c2.x, c1.y, c2.y); }

  bool IsNotIndirectKind() const { return kind_ >= MatrixKind::kGeneral; }

  /// Sets the kind from the coefficients. Columns count as unit to within about 3e-8, far more loosely than in space.
  MatrixKind ComputeKind();

  /// Declares the kind. `Structure::kSimilarity` affects only a matrix of the general kind, which becomes orthogonal
  /// if its columns are so to within `tolerance`, and unit to within the root of it.
  void SetKind(Structure structure, double tolerance);

  /// False, with `inverse` untouched, when the determinant is at most 1e-15 in size.
  bool TryInverse(NOXMABMath2x2Matrix& inverse) const;

 private:
  friend SmallMatrix;

  double ExpandDeterminant() const { return Cross(GetColumn(0), GetColumn(1)); }
  bool HasColumnsOfLength(double length, double relativeTolerance) const;
  MatrixKind Classify() const;
};
