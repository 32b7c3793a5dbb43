/*
 * Supplies the geometry tests with repeatable random samples, comparisons that report how far
 * apart two values are, a placement that mirrors, and ready-made spline data.
 */
#pragma once

#include <gtest/gtest.h>

#include <random>

#include "host/geometry/spline_basis.h"

/// A mirror, a turn and a scale, far from the origin.
inline NOXtransf MirroredPlacement() {
  return reflect_transf({1, 2, -1}) * rotate_transf(0.9, {3, 1, 2}) * scale_transf(2.5) *
         translate_transf({4000, -700, 90});
}

inline double RandomIn(const NOXinterval& range) {
  // One generator with a fixed seed serves all callers in the program. Runs repeat exactly, but an
  // extra draw anywhere shifts every sample drawn after it.
  static std::mt19937 generator(1);
  return range.interpolate(std::uniform_real_distribution<>()(generator));
}

inline NOXvector RandomDirection() { return normalise({RandomIn({-1, 1}), RandomIn({-1, 1}), RandomIn({-1, 1})}); }

inline testing::AssertionResult Near(const NOXvector& a, const NOXvector& b, double tolerance) {
  if (same_vector(a, b, tolerance)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "apart by " << (a - b).len();
}

inline testing::AssertionResult Near(const NOXposition& a, const NOXposition& b, double tolerance) {
  return Near(a.from_origin(), b.from_origin(), tolerance);
}

/// Unevenly spaced simple knots on [1, 4].
inline spline_basis UnevenBasis(int degree, int spans) {
  spline_basis basis{degree, std::vector<double>(degree, 1)};
  // The first and last values join the repeated ones, so each end knot occurs degree + 1 times and
  // the spline reaches its end points. Degree 3 with 4 spans gives 11 knots, for 7 control points.
  for (int i = 0; i <= spans; ++i) basis.knots.push_back(1 + 3 * std::pow(1.0 * i / spans, 1.4));
  basis.knots.insert(basis.knots.end(), degree, 4);
  return basis;
}

/// The unit circle about the z axis as four rational arcs, on [0, 4].
inline spline_basis CircleBasis() { return {2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}}; }

inline std::vector<control_point> CirclePoints() {
  // The cosine of half a quarter turn, the weight that makes the arc exact. Midway along the first
  // arc x is (0.25 + 0.5w) / (0.5 + 0.5w) = 0.7071, as it should be at 45 degrees.
  const double w = std::sqrt(0.5);
  return {{{1, 0, 0}, 1},   {{1, 1, 0}, w},  {{0, 1, 0}, 1},  {{-1, 1, 0}, w}, {{-1, 0, 0}, 1},
          {{-1, -1, 0}, w}, {{0, -1, 0}, 1}, {{1, -1, 0}, w}, {{1, 0, 0}, 1}};
}
