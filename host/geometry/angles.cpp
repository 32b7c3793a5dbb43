/*
 * Answers two questions about an ellipse in terms of its parameter angle: how far an arc extends,
 * and which angle lies nearest to a point. Extents come from the values at the two ends, widened
 * by a crest or trough that falls between them; arc_bound does this once per coordinate. The
 * nearest angle is solved for the first quadrant only, then mirrored by the signs of x and y.
 */
#include "host/geometry/angles.h"

namespace {

constexpr double kQuarterTurn = kFullTurn / 4;

/// For x, y >= 0 the distance has one minimum in the first quadrant: Newton's method, kept inside a bracket.
double nearest_angle_in_first_quadrant(double x, double y, double ratio) {
  constexpr int kMaxIterations = 60;
  constexpr double kAngleResolution = 1e-14;
  const double focalSquared = 1 - ratio * ratio;
  double low = 0;
  double high = kQuarterTurn;
  // For a point on the ellipse this is already the exact angle, so the search starts at its
  // answer.
  double t = std::atan2(y, ratio * x);
  for (int i = 0; i < kMaxIterations && high - low > kAngleResolution; ++i) {
    const double sine = std::sin(t);
    const double cosine = std::cos(t);
    const double slope = x * sine - ratio * y * cosine - focalSquared * sine * cosine;
    const double bend = x * cosine + ratio * y * sine - focalSquared * (cosine * cosine - sine * sine);
    if (bend > 0 && std::abs(slope) <= kAngleResolution * bend) return t - slope / bend;
    // The slope is that of half the squared distance: when negative, the minimum lies at a larger
    // t.
    if (t > 0 && t < kQuarterTurn) (slope < 0 ? low : high) = t;
    const double newton = bend > 0 ? t - slope / bend : low;
    t = newton > low && newton < high ? newton : 0.5 * (low + high);
  }
  return t;
}

}  // namespace

NOXinterval sinusoid_extent(double a, double b, const NOXinterval& angles) {
  if (angles.empty()) return {};
  const double amplitude = std::sqrt(a * a + b * b);
  if (amplitude == 0 || angles.length() >= kFullTurn) return {-amplitude, amplitude};

  const auto value = [&](double t) { return a * std::cos(t) + b * std::sin(t); };
  const auto reaches = [&](double t) { return angles.contains(nearest_equivalent(t, angles.mid_pt(), kFullTurn)); };
  NOXinterval extent(value(angles.start_pt()), value(angles.end_pt()));
  const double crest = std::atan2(b, a);
  // With a = 3, b = 4 over [0, pi / 2], the ends give 3 and 4, and the crest at 0.93 raises the
  // maximum to 5.
  if (reaches(crest)) extent |= amplitude;
  if (reaches(crest + kFullTurn / 2)) extent |= -amplitude;
  return extent;
}

NOXbox arc_bound(const NOXposition& centre, const NOXvector& a, const NOXvector& b, const NOXinterval& angles) {
  const auto extent = [&](int k) { return sinusoid_extent(a[k], b[k], angles) + centre[k]; };
  return {extent(0), extent(1), extent(2)};
}

double nearest_angle_on_ellipse(double x, double y, double ratio) {
  if (ratio == 1) return std::atan2(y, x);
  const double t = nearest_angle_in_first_quadrant(std::abs(x), std::abs(y), ratio);
  return std::copysign(x < 0 ? 2 * kQuarterTurn - t : t, y);
}
