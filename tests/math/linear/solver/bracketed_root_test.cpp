#include "math/linear/solver/bracketed_root.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

using End = BracketOutcome<double>::End;
using Rule = BracketSteps::Rule;

constexpr double kNoRoot = std::numeric_limits<double>::quiet_NaN();

struct Case {
  const char* name;
  double (*function)(double);
  std::pair<double, double> ends;
  BracketSteps steps;
  End end;
  double root;  ///< Where `last` must be, to 1e-9.
};

double Cosine(double x) { return std::cos(x); }
double Exponential(double x) { return std::exp(10 * x) - 2; }
double Cube(double x) { return x * x * x - 2; }
/// Flat, then steep, on [0, 1]: plain false position moves the low end only, and by less each time.
double Steep(double x) { return std::exp(50 * x) - 2; }
/// Its chord from 0 to 1 crosses zero at 0.9, where the value is 0.45, worse than 0.1 at the high end.
double Bulging(double x) { return x - 0.9 + 5 * x * (1 - x); }
double AboveZero(double x) { return x * x + 1; }
double Logarithm(double x) { return std::log(x); }
double NearLowEnd(double x) { return x - 0.01; }

constexpr BracketSteps kPlain{.mostSteps = 50, .threshold = 1e-13};
constexpr BracketSteps kHeld{.mostSteps = 100, .threshold = 1e-12, .smallestRatio = 0.25, .largestRatio = 0.7};
constexpr BracketSteps kBisection{.mostSteps = 100, .threshold = 1e-12, .rule = Rule::kBisection};
constexpr BracketSteps kFewPlain{.mostSteps = 30, .threshold = 1e-13};
constexpr BracketSteps kFewBisectingSlowSteps{
    .mostSteps = 30, .threshold = 1e-13, .rule = Rule::kFalsePositionOrBisection};
/// 0.1 is the value at the better end of `Bulging`, 2 more than any of its values.
constexpr BracketSteps kBetterThanTheEnds{.mostSteps = 50, .threshold = 1e-13, .mustImproveOn = 0.1};
constexpr BracketSteps kBetterThanBefore{.mostSteps = 50, .threshold = 1e-13, .mustImproveOn = 2};
/// One step with a threshold that the low end of [0, 1] meets for `NearLowEnd`: the ratio held at 0.25 steps far from
/// it, the chord onto the root.
constexpr BracketSteps kHeldAlways{.mostSteps = 1, .threshold = 0.05, .smallestRatio = 0.25, .largestRatio = 0.7};
constexpr BracketSteps kHeldClearOfZero{
    .mostSteps = 1, .threshold = 0.05, .smallestRatio = 0.25, .largestRatio = 0.7, .holdsOnlyClearOfZero = true};

const Case kCases[] = {
    {"false position", Cosine, {0, 3}, kPlain, End::kRoot, std::numbers::pi / 2},
    {"held false position", Exponential, {0, 1}, kHeld, End::kRoot, std::numbers::ln2 / 10},
    {"bisection", Cube, {0, 2}, kBisection, End::kRoot, std::cbrt(2.0)},
    {"plain false position stalls", Steep, {0, 1}, kFewPlain, End::kOutOfSteps, kNoRoot},
    {"bisection after a slow step", Steep, {0, 1}, kFewBisectingSlowSteps, End::kRoot, std::numbers::ln2 / 50},
    {"worse than the better end", Bulging, {0, 1}, kBetterThanTheEnds, End::kGaveUp, 0.9},
    {"worse than a step before", Bulging, {0, 1}, kBetterThanBefore, End::kGaveUp, 0.6},
    {"getting worse allowed", Bulging, {0, 1}, kPlain, End::kRoot, (6 - std::sqrt(18.0)) / 10},
    {"one sign", AboveZero, {-1, 2}, kPlain, End::kNoRatio, -1},
    {"not a number", Logarithm, {-1, 2}, kPlain, End::kNoRatio, -1},
    {"held always", NearLowEnd, {0, 1}, kHeldAlways, End::kOutOfSteps, 0.25},
    {"held clear of zero", NearLowEnd, {0, 1}, kHeldClearOfZero, End::kRoot, 0.01},
};

TEST(BracketedRoot, ClosesInOnClosedFormRoots) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto [a, b] = c.ends;
    const auto outcome = SearchBracket({a, c.function(a)}, {b, c.function(b)}, c.steps, c.function);
    EXPECT_EQ(outcome.end, c.end);
    if (!std::isnan(c.root)) {
      EXPECT_NEAR(outcome.last.at, c.root, 1e-9);
    }
    if (c.end == End::kNoRatio) continue;
    EXPECT_EQ(outcome.last.value, c.function(outcome.last.at));
    // The bracket keeps the change of sign.
    EXPECT_LE(outcome.first.value * outcome.second.value, 0);
    EXPECT_EQ(outcome.first.value, c.function(outcome.first.at));
    EXPECT_EQ(outcome.second.value, c.function(outcome.second.at));
  }
}

TEST(BracketedRoot, HalvesTheBracketAtEachBisection) {
  const auto f = [](double x) { return x - 1.0 / 3; };
  for (const int steps : {1, 7, 20}) {
    const auto outcome =
        SearchBracket({0.0, f(0)}, {1.0, f(1)}, {.mostSteps = steps, .threshold = 0, .rule = Rule::kBisection}, f);
    EXPECT_EQ(outcome.end, End::kOutOfSteps);
    EXPECT_EQ(outcome.second.at - outcome.first.at, std::ldexp(1.0, -steps));
    EXPECT_LE(outcome.first.at, 1.0 / 3);
    EXPECT_GE(outcome.second.at, 1.0 / 3);
  }
}

TEST(BracketedRoot, InterpolatesThePointsOfTheCaller) {
  // The unit circle along the segment from (0, 0) to (2, 1), which it crosses at 1 / sqrt 5 of its length.
  using Point = std::array<double, 2>;
  const auto between = [](double ratio, const Point& a, const Point& b) {
    return Point{a[0] + ratio * (b[0] - a[0]), a[1] + ratio * (b[1] - a[1])};
  };
  const auto f = [](const Point& p) { return p[0] * p[0] + p[1] * p[1] - 1; };
  const Point a{0, 0}, b{2, 1};
  const auto outcome = SearchBracket(RootSample<Point>{a, f(a)}, RootSample<Point>{b, f(b)},
                                     {.mostSteps = 100, .threshold = 1e-13}, f, between);
  ASSERT_TRUE(outcome.IsRoot());
  EXPECT_NEAR(outcome.last.at[0], 2 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(outcome.last.at[1], 1 / std::sqrt(5.0), 1e-12);
}

}  // namespace
