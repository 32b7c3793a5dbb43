/*
 * Holds the checks and small transformations of knots and control points that curves and surfaces
 * share; their constructors run the checks first, so that evaluation can index knots and divide by
 * weights.
 */
#include "host/geometry/spline_basis.h"

std::vector<double> spline_basis::breaks() const {
  std::vector<double> distinct = knots;
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  return distinct;
}

spline_basis spline_basis::reversed() const {
  spline_basis result{degree, {knots.rbegin(), knots.rend()}};
  // Mirrors the values within the same range: 0, 0, 1, 3, 3 becomes 0, 0, 2, 3, 3.
  for (double& knot : result.knots) knot = knots.front() + (knots.back() - knot);
  return result;
}

bool spline_basis::is_valid() const {
  // The size test has to come before the indexing below, which reads `knots[degree]` and
  // `knots[size()]`.
  if (degree < 1 || degree > kMaxSplineDegree || size() <= degree) return false;
  // The square also turns away finite knots so large that products of them would overflow.
  const bool finite = std::all_of(knots.begin(), knots.end(), [](double knot) { return std::isfinite(knot * knot); });
  return finite && std::is_sorted(knots.begin(), knots.end()) && knots.front() < knots.back() &&
         knots[degree] == knots.front() && knots[size()] == knots.back();
}

bool are_valid(std::span<const control_point> points) {
  return std::all_of(points.begin(), points.end(), [](const control_point& point) {
    return point.position.is_finite() && point.weight > 0 && std::isfinite(point.weight);
  });
}

NOXbox hull_bound(std::span<const control_point> points) {
  NOXbox box;
  for (const control_point& point : points) box |= point.position;
  return box;
}

std::vector<control_point> transformed_points(std::vector<control_point> points, const NOXtransf& placement) {
  for (control_point& point : points) point.position = point.position * placement;
  return points;
}
