/*
 * Checks how parameters and limits are carried from one range to another. Proportional mapping
 * takes the ratio of a value within its source range and applies it to the target range, between
 * curves, between surfaces and from one to the other. Periodic fitting instead looks for a whole
 * number of periods that moves a range into a domain, and records it as the offset of a
 * transformation. The fitting cases in kFits serve both the curve test and, combined in pairs, the
 * surface test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "math/geometry/parameters/curve_limits.h"
#include "math/geometry/parameters/periodic_fitting.h"
#include "math/geometry/parameters/surface_limits.h"
#include "math/geometry/transforms/transformation_1d.h"
#include "math/geometry/transforms/transformation_2d.h"
#include "tests/math/geometry/parameters/piecewise_references.h"
#include "tests/support/geometry_checks.h"

namespace {

const ThreeArcs kCurve;
const SixPatches kSurface;
const NOXMABSurParamRefMonoPatch kOnePatch;

NOXMABCrvLimits Plain(double low, double high) { return {low, high, &NOXMABCrvParamMonoArcReference}; }

NOXMABSurLimits Box(NOXMABMath2DPoint low, NOXMABMath2DPoint high, const NOXMABSurParamReference& surface = kOnePatch) {
  return {low, high, &surface, false};
}

TEST(RangeMapping, CarriesCurveParametersProportionally) {
  const NOXMABCrvLimits target(0.5, 6.5, &kCurve);
  NOXMABCrvParam p(11, &NOXMABCrvParamMonoArcReference);
  // 11 lies a quarter of the way from 10 to 14, and a quarter of 0.5..6.5 is 2. The parameter is
  // its own target and takes over the reference of the target range.
  target.MapParam(Plain(10, 14), p, p);
  EXPECT_EQ(p, NOXMABCrvParam(2, &kCurve));
  NOXMABCrvLimits limits = Plain(11, 13);
  target.MapLimits(Plain(10, 14), limits, limits);
  EXPECT_EQ(limits, NOXMABCrvLimits(2, 5, &kCurve));
  // The map sends 0 to 7 and 1 to 6.5, that is x to 7 - x / 2. It reverses the interval, so the
  // images 6.75 and 3.75 must be put back in rising order.
  EXPECT_EQ(target.Transform({0, 7, 1, 6.5}), NOXMABCrvLimits(3.75, 6.75, &kCurve));

  // A source range of no length offers no ratio to carry over.
  EXPECT_RAISES_INTERNAL_ERROR(target.MapParam(Plain(3, 3), p, p));
  EXPECT_RAISES_INTERNAL_ERROR(target.MapLimits({}, target, limits));
  // The target held 2..5 before the failed call, so it is emptied even though an error is raised.
  EXPECT_TRUE(limits.IsEmpty());
}

TEST(RangeMapping, CarriesEitherCoordinateOfASurface) {
  const NOXMABCrvLimits curve(0.5, 6.5, &kCurve);
  const NOXMABSurLimits box = Box({0.5, -1}, {4.5, 7}, kSurface);
  const NOXMABSurParam p(1.5, 5, &kSurface);
  NOXMABCrvParam onCurve;
  // In u, 1.5 is a quarter of the way along 0.5..4.5; in v, 5 would be three quarters along and
  // give 5 on the curve.
  curve.MapSurParam(box, p, NOXMABSurDirection::kU, onCurve);
  EXPECT_EQ(onCurve.GetParam(), 2);
  NOXMABCrvLimits stretch;
  curve.MapSurLimits(box, Box({0, 1}, {1, 5}), NOXMABSurDirection::kV, stretch);
  EXPECT_EQ(stretch, NOXMABCrvLimits(2, 5, &kCurve));

  NOXMABSurParam onSurface;
  // Only v comes from the curve, a quarter of the way along -1..7, which is 1; u is taken from p.
  box.MapCrvParam(curve, onCurve, NOXMABSurDirection::kV, p, onSurface);
  EXPECT_EQ(onSurface.GetParams(), NOXMABMath2DPoint(1.5, 1));
  box.MapParam(Box({0, 0}, {1, 2}), {0.25, 1.5, &kOnePatch}, onSurface);
  EXPECT_EQ(onSurface, p);
  // One flat direction is enough to fail, although u could still be mapped.
  EXPECT_RAISES_INTERNAL_ERROR(box.MapParam(Box({0, 0}, {1, 0}), p, onSurface));
}

TEST(PeriodicFitting, ReductionKeepsABoundaryValueOnItsSide) {
  // Values up to 1e-13 beyond a boundary stay beyond it instead of jumping to the other end. The
  // comparison at 1e-14 is finer than that margin, so a jump or a clamp would be noticed.
  const std::pair<double, double> kCases[] = {{0.5, 0.5},       {7, 7 - kTwoPi},  {-20, 4 * kTwoPi - 20},
                                              {kTwoPi, kTwoPi}, {-1e-13, -1e-13}, {3 * kTwoPi + 1e-13, kTwoPi + 1e-13}};
  for (const auto& [value, reduced] : kCases) EXPECT_NEAR(MABReducePeriodic(value, 0, kTwoPi), reduced, 1e-14);
}

struct FitCase {
  double low, high, period;
  // Holds the expected offset. Zero means the range fits where it is; no value means that no shift
  // fits.
  std::optional<double> shift;
};

constexpr double kTolerance = 1e-6;
// The 1e-9 overhangs lie within kTolerance and must not cause another shift. The range 6..7 is
// shorter than a period but straddles its end, so neither staying nor moving back by one period
// fits; a period of 0 allows no shift.
const FitCase kFits[] = {{0, 1, kTwoPi, 0},
                         {kTwoPi + 0.1, kTwoPi + 0.5, kTwoPi, -kTwoPi},
                         {-12, -11, kTwoPi, 2 * kTwoPi},
                         {kTwoPi + 1, 2 * kTwoPi + 1e-9, kTwoPi, -kTwoPi},
                         {-kTwoPi - 1e-9, -1, kTwoPi, kTwoPi},
                         {1, kTwoPi + 1e-9, kTwoPi, 0},
                         {kTwoPi + 0.1, kTwoPi + 0.5, 0, std::nullopt},
                         {6, 7, kTwoPi, std::nullopt}};

TEST(PeriodicFitting, ShiftsTheMapOfACurveOnlyWhenThatFits) {
  for (const auto& [low, high, period, shift] : kFits) {
    SCOPED_TRACE(low);
    NOXMABMath1DTransformation map;
    EXPECT_EQ(Plain(0, kTwoPi).FitPeriodic(Plain(low, high), map, period, kTolerance), shift.has_value());
    // When nothing fits, the map must keep the zero offset it started with.
    EXPECT_NEAR(map.GetOffset(), shift.value_or(0), 1e-14);
  }
}

TEST(PeriodicFitting, ShiftsTheMapOfASurfaceInBothDirectionsOrNotAtAll) {
  const NOXMABSurLimits domain = Box({0, 0}, {kTwoPi, kTwoPi});
  for (const FitCase& u : kFits) {
    for (const FitCase& v : kFits) {
      SCOPED_TRACE(testing::Message() << u.low << " and " << v.low);
      NOXMABMath2DTransformation map;
      // Tests whether the shifts exist, not whether they differ from zero. If one direction fails,
      // the other must not leave its shift in the map.
      const bool fits = u.shift && v.shift;
      EXPECT_EQ(domain.FitPeriodic(Box({u.low, v.low}, {u.high, v.high}), map, u.period, v.period, kTolerance), fits);
      EXPECT_NEAR(map.GetTranslation().x, fits ? *u.shift : 0, 1e-14);
      EXPECT_NEAR(map.GetTranslation().y, fits ? *v.shift : 0, 1e-14);
    }
  }
}

}  // namespace
