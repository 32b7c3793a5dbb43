/*
 * Cuts a spline's knots and weighted control points in place, dropping whole spans at either end.
 * One routine trims the front. Negating the parameter turns the back into the front, so the same
 * routine serves both ends, and a second negation restores the direction.
 */
#include "host/geometry/spline_trim.h"

namespace {

control_point blend(const control_point& a, const control_point& b, double fraction) {
  const double weight = (1 - fraction) * a.weight + fraction * b.weight;
  return {interpolate(fraction * b.weight / weight, a.position, b.position), weight};
}

/// Drops the spans before the one that holds `t`, and clamps the new start by de Boor's scheme.
void drop_spans_before(double t, spline_basis& basis, std::vector<control_point>& points) {
  std::vector<double>& knots = basis.knots;
  const int degree = basis.degree;
  // Degree 2, knots 0 0 0 1 2 3 3 3 and t = 1.5: 4 - 3 = 1 knot and point go.
  const auto dropped = std::upper_bound(knots.begin(), knots.end(), t) - knots.begin() - (degree + 1);
  if (dropped == 0) return;
  knots.erase(knots.begin(), knots.begin() + dropped);
  points.erase(points.begin(), points.begin() + dropped);
  const double start = knots[degree];
  for (int level = 1; level <= degree; ++level) {
    // Rising i reads points[i + 1] before this level overwrites it.
    for (int i = 0; i + level <= degree; ++i) {
      const double low = knots[i + level];
      points[i] = blend(points[i], points[i + 1], (start - low) / (knots[i + degree + 1] - low));
    }
  }
  std::fill_n(knots.begin(), degree, start);
}

void negate_parameter(spline_basis& basis, std::vector<control_point>& points) {
  std::reverse(basis.knots.begin(), basis.knots.end());
  for (double& knot : basis.knots) knot = -knot;
  std::reverse(points.begin(), points.end());
}

}  // namespace

void trim_spline(spline_basis& basis, std::vector<control_point>& points, const NOXinterval& range) {
  if (range.length() == 0 || !basis.range().contains(range)) return;
  for (const double start : {range.start_pt(), -range.end_pt()}) {
    drop_spans_before(start, basis, points);
    negate_parameter(basis, points);
  }
}
