/*
 * Checks the real roots that the cubic solver finds, also when leading coefficients vanish or
 * roots nearly or fully coincide. Solve wraps the call and returns the roots as a vector, and
 * SolveFromRoots first builds the coefficients from chosen roots.
 */
#include "math/linear/solver/cubic_equation.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

namespace {

using testing::DoubleNear;
using testing::Pointwise;
using Roots = std::vector<double>;

Roots Solve(double a, double b, double c, double d) {
  Roots roots(3);
  int count = -1;
  NOXMABMathSolveCubic(a, b, c, d, count, roots.data());
  // The solver reports how many of the three places it filled. Pointwise also compares sizes, so a
  // missing or extra root fails the test.
  roots.resize(count);
  return roots;
}

Roots SolveFromRoots(double p, double q, double r) {
  // Expands 2(x - p)(x - q)(x - r), so the leading coefficient is not 1. Roots 1, 2, 3 give 2,
  // -12, 22, -12.
  return Solve(2, -2 * (p + q + r), 2 * (p * q + q * r + r * p), -2 * p * q * r);
}

TEST(CubicEquation, FindsKnownRoots) {
  const std::pair<Roots, Roots> kCases[] = {{SolveFromRoots(1, 2, 3), {2, 1, 3}},
                                            {SolveFromRoots(1, 2, 4), {4, 1, 2}},
                                            {SolveFromRoots(1, 1, -2), {-2, 1, 1}},
                                            {SolveFromRoots(1, 1, 1), {1, 1, 1}},
                                            {SolveFromRoots(3, 0, -1), {0, -1, 3}},
                                            {Solve(1, 0, 1, 0), {0}},
                                            {Solve(1, 0, 1, -10), {2}},
                                            {Solve(1, 0, 0, 8), {-2}},
                                            {Solve(1, -3, 4, -2), {1}},
                                            {Solve(0, 1, -3, 2), {2, 1}},
                                            {Solve(0, 1, 0, 1), {}},
                                            {Solve(0, 0, 2, -3), {1.5}},
                                            {Solve(0, 0, 0, 1), {}}};
  // The roots are compared unsorted, so the solver's own order is part of the expectation.
  // Repeated roots are listed as often as they occur.
  for (const auto& [found, expected] : kCases) EXPECT_THAT(found, Pointwise(DoubleNear(1e-13), expected));
}

TEST(CubicEquation, KeepsCloseRootsApart) {
  // Their cubic has a tiny constant term, which is yet too large to leave out.
  const std::pair<Roots, double> kClusters[] = {{{1, 1 + 1e-4, 1 + 3e-4}, 1e-7},
                                                {{-3, -3 + 2e-4, -3 + 5e-4}, 1e-7},
                                                {{0.5, 0.5 + 1e-5, 0.5 + 4e-5}, 1e-7},
                                                {{5, 5 + 1e-4, 5 + 1e-4}, 1e-5}};
  for (const auto& [expected, tolerance] : kClusters) {
    Roots found = SolveFromRoots(expected[0], expected[1], expected[2]);
    std::sort(found.begin(), found.end());
    EXPECT_THAT(found, Pointwise(DoubleNear(tolerance), expected));
  }
}

TEST(CubicEquation, LosesNoDoubleRootToRounding) {
  for (int i = -30; i <= 30; ++i) {
    for (int j = -30; j <= 30; ++j) {
      // Rounding in the coefficients could lift a double root off the axis and leave one root
      // instead of three. Where i equals j the root is triple.
      Roots expected = {0.1 * i, 0.1 * i, 0.1 * j};
      Roots found = SolveFromRoots(expected[0], expected[1], expected[2]);
      std::sort(found.begin(), found.end());
      std::sort(expected.begin(), expected.end());
      ASSERT_THAT(found, Pointwise(DoubleNear(1e-9), expected));
    }
  }
}

}  // namespace
