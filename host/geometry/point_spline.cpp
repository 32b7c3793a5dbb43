/*
 * Builds a cubic curve that passes through a list of points. The points are first thinned of
 * repeats, then given parameters by summed chord lengths, then tangents from their neighbours, and
 * last turned into Bezier pieces that form one `spline_curve`. Thinning has to come first, since
 * the later steps divide by chord lengths.
 */
#include "host/geometry/point_spline.h"

#include "host/services/messages.h"

namespace {

std::vector<NOXposition> Distinct(std::span<const NOXposition> points) {
  std::vector<NOXposition> kept;
  for (const NOXposition& point : points) {
    if (kept.empty() || !same_point(kept.back(), point)) kept.push_back(point);
  }
  return kept;
}

}  // namespace

std::shared_ptr<const spline_curve> spline_through_points(std::span<const NOXposition> given) {
  std::vector<NOXposition> points = Distinct(given);
  if (points.size() < 2) sys_error(ApiError::kBadGeometry);
  const bool closed = points.size() > 2 && same_point(points.front(), points.back());
  // The closing point takes the exact coordinates of the first, so the ends meet without a gap of
  // tolerance size.
  if (closed) points.back() = points.front();
  const std::size_t n = points.size();
  std::vector<double> at(n, 0);
  for (std::size_t i = 1; i < n; ++i) at[i] = at[i - 1] + distance(points[i - 1], points[i]);

  // Tangents, as derivatives by the parameter.
  std::vector<NOXvector> tangents(n);
  for (std::size_t i = 0; i < n; ++i) {
    const bool inner = i > 0 && i + 1 < n;
    if (inner) {
      tangents[i] = (points[i + 1] - points[i - 1]) / (at[i + 1] - at[i - 1]);
    } else if (closed) {
      const double span = (at[1] - at[0]) + (at[n - 1] - at[n - 2]);
      tangents[i] = (points[1] - points[n - 2]) / span;
    } else if (i == 0) {
      tangents[i] = (points[1] - points[0]) / (at[1] - at[0]);
    } else {
      tangents[i] = (points[n - 1] - points[n - 2]) / (at[n - 1] - at[n - 2]);
    }
  }

  // One Bezier piece between each two points, joined by knots of full multiplicity.
  spline_basis basis{3, {}};
  std::vector<control_point> controls;
  for (int k = 0; k < 4; ++k) basis.knots.push_back(at.front());
  controls.push_back({points[0]});
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // A cubic Bezier piece over a parameter length h starts with the derivative 3 (P1 - P0) / h,
    // so the inner control points lie h / 3 along the tangents.
    const double third = (at[i + 1] - at[i]) / 3;
    controls.push_back({points[i] + third * tangents[i]});
    controls.push_back({points[i + 1] - third * tangents[i + 1]});
    controls.push_back({points[i + 1]});
    // Three points give 7 control points and 4 + 3 + 4 = 11 knots, which is 7 + degree + 1.
    for (int k = 0; k < (i + 2 < n ? 3 : 4); ++k) basis.knots.push_back(at[i + 1]);
  }
  return std::make_shared<const spline_curve>(std::move(basis), std::move(controls));
}
