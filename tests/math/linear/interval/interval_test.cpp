/*
 * Checks interval arithmetic against brute-force sampling and known values, then boxes in several
 * dimensions. Enclosures are compared with the least and greatest sample of the same function, and
 * angles with the corners of a box. The box tests also cover projection in place, leaving through
 * a face and copying between dimensions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/linear/interval/interval_nd.h"

namespace {

using Interval = NOXMABMathInterval;

TEST(Interval, FunctionsSpanExactlyTheirSampledValues) {
  const std::pair<Interval (Interval::*)() const, double (*)(double)> kFunctions[] = {
      {&Interval::Sin, std::sin},
      {&Interval::Cos, std::cos},
      {&Interval::Abs, std::abs},
      {&Interval::Atan, std::atan},
      {&Interval::Sinh, std::sinh},
      {&Interval::Tanh, std::tanh},
      {&Interval::Exp, std::exp},
      {&Interval::Square, [](double x) { return x * x; }},
      {&Interval::Sqrt, [](double x) { return std::sqrt(std::max(x, 0.0)); }}};
  // A power of two keeps the sampled x exact, so the last sample falls on the upper end. A peak of
  // sine or cosine is missed by at most 1/256, an error of about 7.6e-6, which is below the
  // tolerance of 1e-5.
  constexpr double kStep = 1.0 / 128;
  for (const auto& [enclosure, function] : kFunctions) {
    for (double low = -13; low < 13; low += 0.75) {
      // The width 7 exceeds a full period, so sine and cosine must reach both -1 and 1.
      for (const double width : {0.25, 2.0, 4.0, 7.0}) {
        std::vector<double> samples;
        for (double x = low; x <= low + width; x += kStep) samples.push_back(function(x));
        const Interval range = (Interval(low, low + width).*enclosure)();
        EXPECT_NEAR(range.GetMin(), *std::min_element(samples.begin(), samples.end()), 1e-5) << low << " + " << width;
        EXPECT_NEAR(range.GetMax(), *std::max_element(samples.begin(), samples.end()), 1e-5) << low << " + " << width;
      }
    }
  }
  // The lower bound is 0 rather than 1, the least value of cosh, so Cosh does not fit the exact
  // comparison above.
  EXPECT_EQ(Interval(-3, 1).Cosh(), Interval(0, std::cosh(3)));
  EXPECT_EQ(Interval::Divide(-2, {1, 4}), Interval(-2, -0.5));
  // A divisor that touches zero gives the wide range of -1e12 to 1e12.
  EXPECT_EQ(Interval::Divide(1, {0, 2}), Interval(-1e12, 1e12));
}

TEST(Interval, AnglesOfABoxSpanItsCornersUnlessItMeetsTheCut) {
  const Interval kSides[] = {{-3, -1}, {-1, 2}, {1, 4}};
  for (const Interval& y : kSides) {
    for (const Interval& x : kSides) {
      // The initializer-list form returns values, so least and most do not refer to expired
      // temporaries.
      const auto [least, most] = std::minmax({std::atan2(y.GetMin(), x.GetMin()), std::atan2(y.GetMin(), x.GetMax()),
                                              std::atan2(y.GetMax(), x.GetMin()), std::atan2(y.GetMax(), x.GetMax())});
      // The angle jumps where y is 0 and x is not positive. A box that touches this half-line gets
      // the full range, since its corners no longer bound the angle.
      const bool meetsCut = y.Sign() == 0 && x.Sign() <= 0;
      EXPECT_EQ(Interval::Atan2(y, x), meetsCut ? Interval(-M_PI, M_PI) : Interval(least, most));
    }
  }
}

TEST(Interval, WorksModuloAPeriod) {
  // Both ends of the interval are kept: 2 comes down to 1, while -1 goes up to 0.
  for (auto [x, reduced] : {std::pair(7.5, 0.5), {2, 1}, {-1, 0}, {-20.25, 0.75}, {0.25, 0.25}}) {
    Interval(0, 1).ReduceToPeriod(x);
    EXPECT_EQ(x, reduced);
  }
  EXPECT_TRUE(Interval(1, 2).IsInsideModulo(-18.5, 9, 1));
  EXPECT_FALSE(Interval(1, 2).IsInsideModulo(33, 9, 1));
  // The value is replaced by the nearer end: 13 is 3 modulo 10, which is 1 from the end 2. The tie
  // at 1.5 goes to the lower end.
  for (auto [x, end, distance] : {std::tuple(13.0, 2.0, 1.0), {-1, 1, 2}, {1.5, 1, 0.5}}) {
    EXPECT_EQ(Interval(1, 2).NearestEndModulo(x, 10), distance);
    EXPECT_EQ(x, end);
  }
}

constexpr double kUnitSquare[] = {0, 1, 0, 1};

TEST(IntervalND, ProjectsPointsAndFindsWhereSegmentsLeave) {
  const NOXMABMathIntervalND square(2, kUnitSquare);
  double point[] = {3, 0.5};
  EXPECT_TRUE(square.ContainsWithTolerance(point, 2));
  EXPECT_FALSE(square.Contains(point));
  // Input and output are the same array, and the result is the squared distance: 3 is clamped to
  // 1, giving 4.
  EXPECT_EQ(square.Project(point, point), 4);
  EXPECT_TRUE(square.Contains(point));

  const struct {
    double start[2], end[2], fraction;
    // Faces are numbered by axis, lower before upper: 1 is the greatest x and 2 the least y. The
    // exit through a corner reports the lower number. With no exit the fraction is 2, beyond the
    // segment.
    int face;
  } kExits[] = {{{0.5, 0.5}, {2.5, 0.5}, 0.25, 1},
                {{0.5, 0.5}, {1.5, 1.5}, 0.5, 1},
                {{0.5, 0.5}, {1.5, -1.5}, 0.25, 2},
                {{0.5, 0.5}, {0.7, 0.9}, 2, -1},
                {{-1, 0.5}, {-2, 0.5}, 2, -1}};
  for (const auto& exit : kExits) {
    double fraction = 0;
    int face = -1;
    EXPECT_EQ(square.GetExit(exit.start, exit.end, fraction, face), exit.face >= 0);
    EXPECT_EQ(std::pair(fraction, face), std::pair(exit.fraction, exit.face));
  }
}

TEST(IntervalND, IsAssignedBetweenSmallAndLargeDimensions) {
  NOXMABMathIntervalND large(7);
  for (int axis = 0; axis < 7; ++axis) large.SetInterval(axis, {0, axis + 1.0});
  NOXMABMathIntervalND box(2, kUnitSquare);
  box = large;
  // This empties the last interval of large only. The copy must keep its widths 1 to 7, which sum
  // to 28.
  large.SetMin(6, 8);
  EXPECT_TRUE(large.IsEmpty());
  EXPECT_EQ(box.GetSumOfWidths(), 28);
  box = NOXMABMathIntervalND(2, kUnitSquare);
  EXPECT_EQ(box.GetSumOfWidths(), 2);
}

}  // namespace
