/*
 * Checks curve parameters and intervals of them against plain arithmetic on global values. A
 * parameter holds a local value and an arc index, and its reference, here ThreeArcs, converts
 * between that pair and the global value. The first tests run through combinations of sample
 * values, and the later ones pin down what arithmetic alone does not settle: extrapolation,
 * rounding, missing references and empty intervals.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "math/geometry/parameters/curve_limits.h"
#include "tests/math/geometry/parameters/piecewise_references.h"
#include "tests/support/geometry_checks.h"

namespace {

const ThreeArcs kCurve;
// These are multiples of 1/8 and the arcs have lengths 1, 4 and 2, so conversion to local values
// and back is exact and the tests can compare without a tolerance.
constexpr double kGlobals[] = {0, 0.25, 0.875, 1.5, 4, 5.25, 7};

NOXMABCrvParam At(double global) { return {global, &kCurve}; }

TEST(CurveParam, AgreesWithArithmeticOnGlobalValues) {
  for (const double a : kGlobals) {
    for (const double b : kGlobals) {
      SCOPED_TRACE(testing::Message() << a << " and " << b);
      EXPECT_EQ(At(a) < At(b), a < b);
      EXPECT_EQ(At(a) >= At(b), a >= b);
      EXPECT_EQ(At(a) == At(b), a == b);
      EXPECT_EQ(At(a).Difference(At(b)), a - b);
      NOXMABCrvParam moved = At(a);
      moved.Shift(b - a);
      EXPECT_EQ(moved, At(b));
      for (const double t : {0.0, 0.25, 1.0, 1.5}) {
        moved = At(b);
        // The target doubles as the second end, so that end must be read before it is overwritten.
        // The ratio 1.5 goes past it.
        moved.InitAtRatio(t, At(a), moved);
        EXPECT_EQ(moved.GetParam(), a + t * (b - a));
      }
    }
  }
}

TEST(CurveParam, ExtrapolatesOnItsArcBetweenParametersButNotInLimits) {
  // Both lines reach the global value 1.5. Between two parameters on arc 1 the result stays on
  // that arc with local value 1.5; from limits it moves to arc 2, at (1.5 - 1) / 4 = 0.125.
  EXPECT_EQ(NOXMABCrvParam(3, At(0), At(0.5)).GetLocal(), (NOXMABLocalParam{1.5, 1}));
  EXPECT_EQ(NOXMABCrvParam(3, NOXMABCrvLimits(0, 0.5, &kCurve)).GetLocal(), (NOXMABLocalParam{0.125, 2}));
}

TEST(CurveParam, EqualityAllowsForRoundingOnOneArcOnly) {
  // Equality forgives the last digits but the order does not, so the same pair is equal and also
  // ordered.
  EXPECT_EQ(At(0.3), At(0.3 + 1e-16));
  EXPECT_LT(At(0.3), At(0.3 + 1e-16));
  // Both are the global value 1, yet the end of one arc and the start of the next stay different
  // parameters.
  EXPECT_NE(NOXMABCrvParam(&kCurve, 1, 1.0), NOXMABCrvParam(&kCurve, 2, 0.0));
}

TEST(CurveParam, NeedsARealReference) {
  NOXMABCrvParam unattached;
  EXPECT_EQ(unattached, NOXMABCrvParam());
  EXPECT_RAISES_INTERNAL_ERROR(unattached.GetParam());
  EXPECT_RAISES_INTERNAL_ERROR(unattached.Shift(1));
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABCrvParam(0.5, nullptr));
  EXPECT_EQ(NOXMABCrvParamOne.Difference(NOXMABCrvParamZero), 1);
}

void ExpectSetOperations(double a0, double a1, double b0, double b1) {
  SCOPED_TRACE(testing::Message() << a0 << ".." << a1 << " and " << b0 << ".." << b1);
  // The ends are handed over high first, so both constructors have to sort them.
  const NOXMABCrvLimits a(a1, a0, &kCurve);
  const NOXMABCrvLimits b(At(b1), At(b0), true);
  // Intervals are closed, so 0..1.5 and 1.5..4 meet in the single value 1.5.
  const bool meet = a0 <= b1 && b0 <= a1;
  EXPECT_EQ(a.Intersects(b), meet);
  EXPECT_EQ(a.ContainsLimits(b), a0 <= b0 && b1 <= a1);
  // Gaps between the samples are multiples of 1/8, so none equals 0.7 and rounding cannot decide
  // the outcome.
  EXPECT_EQ(a.ContainsLimitsWithTolerance(b, 0.7), a0 - 0.7 <= b0 && b1 <= a1 + 0.7);
  EXPECT_EQ(a.Contains(At(b0)), a0 <= b0 && b0 <= a1);
  EXPECT_EQ(a.ContainsWithTolerance(At(b0), 0.7), a0 - 0.7 <= b0 && b0 <= a1 + 0.7);

  NOXMABCrvLimits result = b;
  result.Intersection(a, result);
  EXPECT_EQ(result, meet ? NOXMABCrvLimits(std::max(a0, b0), std::min(a1, b1), &kCurve) : NOXMABCrvLimits());
  const NOXMABCrvLimits hull(std::min(a0, b0), std::max(a1, b1), &kCurve);
  result.Union(a, b);
  EXPECT_EQ(result, hull);
  result.SetEmpty();
  // The first value must become both ends of the empty interval; the mixed order then makes either
  // end move.
  for (const double end : {a1, b0, a0, b1}) result.ExtendGlobal(end);
  EXPECT_EQ(result, hull);
}

TEST(CurveLimits, AgreeWithArithmeticOnGlobalValues) {
  for (const double a0 : kGlobals) {
    for (const double a1 : kGlobals) {
      for (const double b0 : kGlobals) {
        for (const double b1 : kGlobals) {
          if (a0 <= a1 && b0 <= b1) ExpectSetOperations(a0, a1, b0, b1);
        }
      }
    }
  }
}

TEST(CurveLimits, MeasureTheDistanceOutsideLocallyOnTheirOnlyArc) {
  const NOXMABCrvLimits limits(2, 3, &kCurve);
  EXPECT_EQ(limits.DistanceOutside(At(2.5)), 0);
  // The interval lies on arc 2, of length 4, as does 4 itself, so the distance is local: 0.75 -
  // 0.5. A parameter on another arc, or limits spanning several arcs, give global distances.
  EXPECT_EQ(limits.DistanceOutside(At(4)), 0.25);
  EXPECT_EQ(limits.DistanceOutside(At(0.5)), 1.5);
  EXPECT_EQ(limits.DistanceOutside(At(6)), 3);
  EXPECT_EQ(NOXMABCrvLimits(2, 6, &kCurve).DistanceOutside(At(1.5)), 0.5);
}

TEST(CurveLimits, HaveNoEndsWhileEmpty) {
  NOXMABCrvLimits limits;
  EXPECT_RAISES_INTERNAL_ERROR(limits.GetHigh());
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABCrvParam(0.5, limits));
  EXPECT_FALSE(limits.Contains(NOXMABLocalParam{}));
  // Setting one end of an empty interval sets the other as well.
  limits.SetHigh(At(4));
  EXPECT_EQ(limits.GetLowGlobal(), 4);
  // An empty operand adds no values but still hands over its reference.
  limits.Union(NOXMABCrvLimits());
  EXPECT_EQ(limits.GetLow().GetReference(), &NOXMABCrvParamDefaultReference);
}

}  // namespace
