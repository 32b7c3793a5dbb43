#pragma once

#include "host/math/vector.h"
#include "host/services/errors.h"

/// The error number raised for data that define no curve or surface: a number that is not finite, a zero direction or
/// radius, knots out of order.
inline constexpr int kInvalidGeometry = 9001;

inline void require_valid_geometry(bool valid) {
  if (!valid) sys_error(kInvalidGeometry);
}

inline bool has_length(const NOXvector& v) { return v.is_finite() && v.len_sq() > 0; }
