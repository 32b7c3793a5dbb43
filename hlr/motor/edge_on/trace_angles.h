#pragma once

#include <cmath>

#include "math/geometry/vectors/constants.h"
#include "math/geometry/vectors/vector_2d.h"

/// Angles about the centre of an arc trace, in radians. One below `kZeroAngle`, fixed far below any angle that the
/// motor tells apart, is rounding, and is taken as 0, so that a point on the reference direction never lands a turn
/// away from it.
inline constexpr double kZeroAngle = 1e-12;

inline double ZeroedAtan2(double y, double x) {
  const double angle = std::atan2(y, x);
  return std::abs(angle) < kZeroAngle ? 0 : angle;
}

/// The angle of a direction from (1, 0), in (-pi, pi].
inline double AngleOf(const NOXMABMath2DVector& direction) { return ZeroedAtan2(direction.y, direction.x); }

/// Counter-clockwise from `from` to `to`, in (-pi, pi].
inline double AngleFromTo(const NOXMABMath2DVector& from, const NOXMABMath2DVector& to) {
  return ZeroedAtan2(Cross(from, to), Dot(from, to));
}

/// The same angle in [0, 2 pi).
inline double AngleInFirstTurn(double angle) {
  const double turned = std::fmod(angle, kTwoPi);
  return turned < 0 ? turned + kTwoPi : turned;
}
