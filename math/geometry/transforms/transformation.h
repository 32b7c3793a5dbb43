#pragma once

#include "math/geometry/matrices/axis.h"
#include "math/geometry/matrices/matrix_3x3.h"
#include "math/geometry/transforms/affine_map.h"

class NOXMABMathLine;
class NOXMABMathPlane;

/// An affine map of space. Rotations are counter-clockwise seen from the tip of their axis.
class NOXMABMathTransformation
    : public AffineMap<NOXMABMathTransformation, NOXMABMath3x3Matrix, NOXMABMathPoint, NOXMABMathVector> {
 public:
  /// The coefficients are the three columns of the matrix and then the translation. In the homogeneous form each of
  /// the four has a fourth value, which is never read and is written as 0, 0, 0 and 1.
  static constexpr int kAffineCoefCount = 12;
  static constexpr int kHomogeneousCoefCount = 16;

  using AffineMap::AffineMap;
  constexpr NOXMABMathTransformation() = default;

  /// Scaling about a point.
  NOXMABMathTransformation(const NOXMABMathPoint& center, double ratio);
  /// Scaling along the three directions of a frame, about its origin.
  NOXMABMathTransformation(const NOXMABMathAxis& axis, double ratio1, double ratio2, double ratio3);
  /// Affinity: distances to the plane are multiplied by `ratio`.
  NOXMABMathTransformation(const NOXMABMathPlane& plane, double ratio);
  /// Mirror about a plane. A null normal gives the identity.
  NOXMABMathTransformation(const NOXMABMathPoint& point, const NOXMABMathVector& normal);
  explicit NOXMABMathTransformation(const NOXMABMathPlane& plane);
  /// Rotation.
  NOXMABMathTransformation(double radians, const NOXMABMathLine& axis);
  NOXMABMathTransformation(const NOXMABMathLine& axis, double degrees);
  /// With `to` the canonical frame, maps a point to its coordinates in `from`.
  NOXMABMathTransformation(const NOXMABMathAxis& from, const NOXMABMathAxis& to);
  /// As `SetInterpolation`, but raises the internal error where that fails.
  NOXMABMathTransformation(double ratio, const NOXMABMathTransformation& start, const NOXMABMathTransformation& end);
  NOXMABMathTransformation(const double* coefficients, int count) { SetCoef(coefficients, count); }

  /// Both raise the internal error unless `count` is 12 or 16.
  void GetCoef(double* coefficients, int count) const;
  void SetCoef(const double* coefficients, int count);

  /// The motion `ratio` of the way from `start` to `end`, turning by the shorter way about a fixed direction.
  /// Fails, with nothing changed, unless both are orthogonal and of the same handedness.
  ResultCode SetInterpolation(double ratio, const NOXMABMathTransformation& start, const NOXMABMathTransformation& end);

  /// These raise the internal error when the image is degenerate. The image of a line has the scale by which lengths
  /// along it grow, whatever its own was.
  NOXMABMathLine ApplyToLine(const NOXMABMathLine& line) const;
  NOXMABMathPlane ApplyToPlane(const NOXMABMathPlane& plane) const;
  NOXMABMathAxis ApplyToAxis(const NOXMABMathAxis& axis) const;

  /// To within 1e-12.
  bool IsIdentity() const;
  /// The factor of a similarity, negative for an indirect one. False for any other map.
  bool GetScaleFactor(double& factor) const;
  /// Writes `ratio` for every similarity, even when it answers false.
  bool IsHomothety(NOXMABMathPoint& center, double& ratio) const;
  /// Looks at the linear part only: a glide along the plane is ignored.
  bool IsMirror(NOXMABMathPlane& plane) const;
  /// Looks at the linear part only: a slide along the axis is ignored. The identity is no rotation.
  /// `axis` keeps its scale, and may point either way; `angle` is signed to match.
  bool IsRotation(double& angle, NOXMABMathLine& axis, double tolerance) const;
  bool IsRotationInDegrees(NOXMABMathLine& axis, double& degrees) const;

  ResultCode TrySetFromAxes(const NOXMABMathAxis& from, const NOXMABMathAxis& to);
  ResultCode TryGetCoef(double* coefficients, int count) const;
  ResultCode TrySetCoef(const double* coefficients, int count);
  ResultCode TryGetInverse(NOXMABMathTransformation& inverse) const;

 private:
  void SetAffinity(const NOXMABMathPoint& point, const NOXMABMathVector& unitNormal, double ratio);
  void FindTurnAbout(const NOXMABMathVector& direction, double& angle, NOXMABMathLine& axis) const;
};
