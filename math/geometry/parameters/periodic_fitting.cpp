/*
 * Decides whether a mapped range or box lies inside another once whole periods are added, and
 * corrects the map when it does. Both `FitPeriodic` methods first test the map as given, then take
 * a shift from `FittingShift`, which builds on `MABReducePeriodic`, and test the shifted map
 * again. The caller's map is written only after a shifted copy has passed, so a false result
 * leaves it unchanged.
 */
#include "math/geometry/parameters/periodic_fitting.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/parameters/curve_limits.h"
#include "math/geometry/parameters/surface_limits.h"
#include "math/geometry/transforms/transformation_1d.h"
#include "math/geometry/transforms/transformation_2d.h"

namespace {

struct Range {
  double low;
  double high;

  bool Holds(Range other, double shift, double tolerance) const {
    return low - tolerance <= other.low + shift && other.high + shift <= high + tolerance;
  }
};

Range GlobalRange(const NOXMABCrvLimits& limits) { return {limits.GetLowGlobal(), limits.GetHighGlobal()}; }
Range RangeInU(const NOXMABSurLimits& limits) { return {limits.GetUMin(), limits.GetUMax()}; }
Range RangeInV(const NOXMABSurLimits& limits) { return {limits.GetVMin(), limits.GetVMax()}; }

/// The whole periods that bring the protruding end of `range` into the first period of `domain`.
double ShiftOfProtrudingEnd(Range range, Range domain, double period) {
  if (range.high > domain.high) return MABReducePeriodic(range.high, domain.low, period) - range.high;
  if (range.low < domain.low) return MABReducePeriodic(range.low, domain.low, period) - range.low;
  return 0;
}

/// The whole periods that move `range` into `domain`, if any do.
double FittingShift(Range range, Range domain, double period, double tolerance) {
  if (period == 0 || domain.Holds(range, 0, tolerance)) return 0;
  // With domain [0, 1], period 1 and tolerance 0.01, the range [1.5, 2.001] first gets -2, since
  // 2.001 reduces to 0.001. That gives [-0.5, 0.001], so the next candidate, -1, is taken and
  // gives [0.5, 1.001].
  const double shift = ShiftOfProtrudingEnd(range, domain, period);
  // An end that overshoots a period boundary by less than the tolerance has been taken one period too far.
  for (const double candidate : {shift, shift + period, shift - period}) {
    if (domain.Holds(range, candidate, tolerance)) return candidate;
  }
  // Reached when no candidate fits, so callers must test containment again.
  return shift;
}

}  // namespace

double MABReducePeriodic(double value, double start, double period) {
  // Grows with the magnitudes involved, because the rounding error of the division does too.
  // `period` must not be 0.
  const double tolerance = (std::max(period, std::abs(start)) + 1) * kMathTolerance;
  const double periods = (value - start) / period;
  double whole = std::floor(periods);
  // Just below a boundary, `floor` goes one period too low: -1e-13 with start 0 and period 1 would
  // become almost 1. Raising `whole` to 0 keeps it at -1e-13.
  if (periods < 0 && (periods - whole - 1) * period > -tolerance) ++whole;
  // A value on an upper boundary stays at the top: 2 with start 0 and period 1 gives 1, not 0.
  if (periods >= 1 && (periods - whole) * period < tolerance) --whole;
  return value - whole * period;
}

bool NOXMABCrvLimits::FitPeriodic(const NOXMABCrvLimits& limits, NOXMABMath1DTransformation& map, double period,
                                  double tolerance) const {
  const auto imageUnder = [&](const NOXMABMath1DTransformation& candidate) {
    NOXMABCrvLimits image = limits.Transform(candidate);
    image.reference_ = reference_;
    return image;
  };
  const NOXMABCrvLimits image = imageUnder(map);
  if (ContainsLimitsWithTolerance(image, tolerance)) return true;
  if (period == 0) return false;

  const double shift = FittingShift(GlobalRange(image), GlobalRange(*this), period, tolerance);
  // The shift is measured in the image, after scaling, so it goes into the offset unscaled.
  const double coefficients[] = {map.GetScale(), map.GetOffset() + shift};
  NOXMABMath1DTransformation shifted;
  shifted.SetCoef(coefficients);
  if (!ContainsLimitsWithTolerance(imageUnder(shifted), tolerance)) return false;
  map = shifted;
  return true;
}

bool NOXMABSurLimits::FitPeriodic(const NOXMABSurLimits& limits, NOXMABMath2DTransformation& map, double periodU,
                                  double periodV, double tolerance) const {
  const NOXMABSurLimits image = limits.Transform(map);
  if (ContainsLimitsWithTolerance(image, tolerance)) return true;
  if (periodU == 0 && periodV == 0) return false;

  NOXMABMath2DTransformation shifted = map;
  const auto fitsAfter = [&](const NOXMABMath2DVector& shift) {
    shifted.SetTranslation(shifted.GetTranslation() + shift);
    return ContainsLimitsWithTolerance(limits.Transform(shifted), tolerance);
  };
  // `shifted` accumulates: the v shift is added on top of the u shift, and only if u alone was not
  // enough. Both shifts come from the unshifted image, which is valid because moving u leaves v as
  // it was.
  const bool fits = fitsAfter({FittingShift(RangeInU(image), RangeInU(*this), periodU, tolerance), 0}) ||
                    fitsAfter({0, FittingShift(RangeInV(image), RangeInV(*this), periodV, tolerance)});
  if (fits) map = shifted;
  return fits;
}
