#pragma once

#include "math/geometry/matrices/axis_2d.h"
#include "math/geometry/matrices/matrix_2x2.h"
#include "math/geometry/transforms/affine_map.h"

class NOXMABMath2DLine;

/// An affine map of the (u, v) plane. Rotations are counter-clockwise.
class NOXMABMath2DTransformation
    : public AffineMap<NOXMABMath2DTransformation, NOXMABMath2x2Matrix, NOXMABMath2DPoint, NOXMABMath2DVector> {
 public:
  using AffineMap::AffineMap;
  constexpr NOXMABMath2DTransformation() = default;

  /// Scaling or rotation about a point; the angle of a rotation is in radians in the one, in degrees in the other.
  NOXMABMath2DTransformation(double ratioOrRadians, const NOXMABMath2DPoint& center, PlanarMotion motion);
  NOXMABMath2DTransformation(const NOXMABMath2DPoint& center, double ratioOrDegrees, PlanarMotion motion);
  /// Mirror about a line.
  explicit NOXMABMath2DTransformation(const NOXMABMath2DLine& line);
  /// With `to` the canonical frame, maps a point to its coordinates in `from`.
  NOXMABMath2DTransformation(const NOXMABMath2DAxis& from, const NOXMABMath2DAxis& to);
  /// Takes three points, as (u, v) pairs, to three others. Raises the internal error when the first are collinear.
  NOXMABMath2DTransformation(const double points[6], const double images[6]);

  /// The two columns of the matrix, then the translation.
  void GetCoef(double coefficients[6]) const;
  void SetCoef(const double coefficients[6]);

  /// Raises the internal error when the line collapses to a point.
  NOXMABMath2DLine ApplyToLine(const NOXMABMath2DLine& line) const;
  NOXMABMath2DAxis ApplyToAxis(const NOXMABMath2DAxis& axis) const;

  /// The factor of a similarity, negative for an indirect one. False for any other map.
  bool GetScaleFactor(double& factor) const;
  /// Writes `ratio` for every similarity, even when it answers false.
  bool IsHomothety(NOXMABMath2DPoint& center, double& ratio) const;
  /// The identity is a rotation by 0 about (0, 0); a translation and a mirror are none.
  bool IsRotation(double& angle, NOXMABMath2DPoint& center) const;
  bool IsRotationInDegrees(NOXMABMath2DPoint& center, double& degrees) const;
};
