#pragma once

#include <numbers>

#include "host/math/box.h"

inline constexpr double kFullTurn = 2 * std::numbers::pi;
inline constexpr NOXinterval kBaseTurn(-std::numbers::pi, std::numbers::pi);

/// The values of a cos t + b sin t over `angles`.
NOXinterval sinusoid_extent(double a, double b, const NOXinterval& angles);

/// The box of centre + cos t a + sin t b over `angles`.
NOXbox arc_bound(const NOXposition& centre, const NOXvector& a, const NOXvector& b, const NOXinterval& angles);

/// The t in [-pi, pi] for which (cos t, ratio sin t) is nearest to (x, y).
double nearest_angle_on_ellipse(double x, double y, double ratio);
