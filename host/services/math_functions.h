#pragma once

#include <cmath>

/// The kernel's mathematical functions. Angles are in radians.
inline double tolm_sqrt(double x) { return std::sqrt(x); }
inline double tolm_sin(double angle) { return std::sin(angle); }
inline double tolm_cos(double angle) { return std::cos(angle); }
inline double tolm_tan(double angle) { return std::tan(angle); }
inline double tolm_atan2(double y, double x) { return std::atan2(y, x); }
