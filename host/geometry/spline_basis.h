#pragma once

#include <span>
#include <vector>

#include "host/math/transf.h"

inline constexpr int kMaxSplineDegree = 25;

/// A control point of a rational B-spline. The position is not multiplied by the weight, which is positive.
struct control_point {
  NOXposition position;
  double weight = 1;
};

bool are_valid(std::span<const control_point> points);
/// The box of the positions, which holds every spline made of them.
NOXbox hull_bound(std::span<const control_point> points);
std::vector<control_point> transformed_points(std::vector<control_point> points, const NOXtransf& placement);

/// The degree and the clamped knots of a B-spline in one direction.
struct spline_basis {
  int degree = 1;
  std::vector<double> knots;  ///< size() + degree + 1 of them, ascending; the first and last degree + 1 are equal.

  /// The number of control points.
  int size() const { return static_cast<int>(knots.size()) - degree - 1; }
  NOXinterval range() const { return {knots.front(), knots.back()}; }
  /// The distinct knots: between two neighbours the spline is one rational polynomial.
  std::vector<double> breaks() const;
  /// The basis, on the same range, of the spline that runs the other way.
  spline_basis reversed() const;
  bool is_valid() const;
};
