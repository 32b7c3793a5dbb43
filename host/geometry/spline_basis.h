#pragma once

#include <vector>

#include "host/math/interval.h"
#include "host/math/vector.h"

inline constexpr int kMaxSplineDegree = 25;

/// A control point of a rational B-spline. The position is not multiplied by the weight, which is positive.
struct control_point {
  NOXposition position;
  double weight = 1;
};

/// The degree and the clamped knots of a B-spline in one direction.
struct spline_basis {
  int degree = 1;
  std::vector<double> knots;  ///< size() + degree + 1 of them, ascending; the first and last degree + 1 are equal.

  /// The number of control points.
  int size() const { return static_cast<int>(knots.size()) - degree - 1; }
  NOXinterval range() const { return {knots.front(), knots.back()}; }
  /// The distinct knots: between two neighbours the spline is one rational polynomial.
  std::vector<double> breaks() const;
  bool is_valid() const;
};
