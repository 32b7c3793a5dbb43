#pragma once

#include "math/geometry/vectors/vector_2d.h"

/// A frame in the plane: an origin and two orthonormal directions. It may be left-handed.
class NOXMABMath2DAxis {
 public:
  /// The canonical frame.
  constexpr NOXMABMath2DAxis() = default;
  NOXMABMath2DAxis(const NOXMABMath2DPoint& origin, const NOXMABMath2DVector& p, const NOXMABMath2DVector& q) {
    InitFromVectors(origin, p, q);
  }

  /// As `SetDirections`, but parallel vectors leave both directions null.
  void InitFromVectors(const NOXMABMath2DPoint& origin, const NOXMABMath2DVector& p, const NOXMABMath2DVector& q);

  /// The first direction follows `p`; the second is a quarter turn from it, towards `q`.
  /// False, with nothing changed, when the vectors are parallel.
  bool SetDirections(const NOXMABMath2DVector& p, const NOXMABMath2DVector& q);

  void GetDirections(NOXMABMath2DVector& d1, NOXMABMath2DVector& d2) const {
    d1 = directions_[0];
    d2 = directions_[1];
  }
  /// `index` is 0 or 1.
  const NOXMABMath2DVector& GetVector(int index) const { return directions_[index]; }
  const NOXMABMath2DVector& GetFirstVector() const { return directions_[0]; }
  const NOXMABMath2DVector& GetSecondVector() const { return directions_[1]; }
  NOXMABMath2DDirection GetFirstDirection() const { return NOXMABMath2DDirection(directions_[0]); }
  NOXMABMath2DDirection GetSecondDirection() const { return NOXMABMath2DDirection(directions_[1]); }

  const NOXMABMath2DPoint& GetOrigin() const { return origin_; }
  void GetOrigin(NOXMABMath2DPoint& origin) const { origin = origin_; }
  void SetOrigin(const NOXMABMath2DPoint& origin) { origin_ = origin; }

 private:
  NOXMABMath2DVector directions_[2] = {NOXMABMath2DI, NOXMABMath2DJ};
  NOXMABMath2DPoint origin_;
};
