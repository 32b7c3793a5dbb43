/*
 * Carries parameters and ranges proportionally from one range to another, between curves, between
 * surfaces and from one to the other. Each mapping turns a global value into a ratio within the
 * source range with `RatioIn`, then takes the point at that ratio in the target, which is the
 * object itself. Ratios are not clamped, so a value outside the source lands outside the target in
 * the same proportion.
 */
#include "math/geometry/parameters/curve_limits.h"
#include "math/geometry/parameters/surface_limits.h"

namespace {

/// The fraction of the way from `low` to `high` at which `value` lies.
double RatioIn(double low, double high, double value) {
  // A source of zero width has no ratios. Otherwise 3 in [2, 6] gives 0.25.
  Require(high != low);
  return (value - low) / (high - low);
}

double RatioIn(const NOXMABCrvLimits& range, const NOXMABCrvParam& p) {
  return RatioIn(range.GetLowGlobal(), range.GetHighGlobal(), p.GetParam());
}

double Coordinate(const NOXMABSurParam& p, NOXMABSurDirection direction) {
  return direction == NOXMABSurDirection::kU ? p.GetParamU() : p.GetParamV();
}

double RatioIn(const NOXMABSurLimits& range, const NOXMABSurParam& p, NOXMABSurDirection direction) {
  return RatioIn(Coordinate(range.GetLow(), direction), Coordinate(range.GetHigh(), direction),
                 Coordinate(p, direction));
}

// Works on global values, so the ratio runs across arcs, and the result takes the reference of
// `limits`.
NOXMABCrvParam AtGlobalRatio(const NOXMABCrvLimits& limits, double ratio) {
  const double low = limits.GetLowGlobal();
  return {low + ratio * (limits.GetHighGlobal() - low), limits.GetReference()};
}

}  // namespace

void NOXMABCrvLimits::MapLimits(const NOXMABCrvLimits& range, const NOXMABCrvLimits& limits,
                                NOXMABCrvLimits& mapped) const {
  if (range.empty_ || empty_ || limits.empty_) {
    // Read before `mapped` is written, as the two may be one object. `mapped` is already empty
    // when an empty `range` raises the error.
    const bool rangeIsEmpty = range.empty_;
    mapped.reference_ = reference_;
    mapped.SetEmpty();
    Require(!rangeIsEmpty);
  } else if (range == limits) {
    // Copying avoids rounding, and lets equal ranges of zero width through, which `RatioIn` would
    // reject.
    mapped = *this;
  } else {
    // With `range` [0, 10], `limits` [2, 5] and this range [100, 200], the ratios 0.2 and 0.5 give
    // [120, 150].
    mapped = {AtGlobalRatio(*this, RatioIn(range, limits.GetLow())),
              AtGlobalRatio(*this, RatioIn(range, limits.GetHigh())), false};
  }
}

void NOXMABCrvLimits::MapParam(const NOXMABCrvLimits& range, const NOXMABCrvParam& p, NOXMABCrvParam& mapped) const {
  Require(!range.empty_);
  // An empty target leaves `mapped` as it was, whereas an empty source raises the error.
  if (!empty_) mapped = AtGlobalRatio(*this, RatioIn(range, p));
}

void NOXMABCrvLimits::MapSurParam(const NOXMABSurLimits& range, const NOXMABSurParam& p, NOXMABSurDirection direction,
                                  NOXMABCrvParam& mapped) const {
  mapped.InitAtRatioInLimits(RatioIn(range, p, direction), *this);
}

void NOXMABCrvLimits::MapSurLimits(const NOXMABSurLimits& range, const NOXMABSurLimits& limits,
                                   NOXMABSurDirection direction, NOXMABCrvLimits& mapped) const {
  // Both ends are computed before `mapped` is assigned, so `mapped` may be this range.
  NOXMABCrvParam low, high;
  MapSurParam(range, limits.GetLow(), direction, low);
  MapSurParam(range, limits.GetHigh(), direction, high);
  mapped = {low, high, false};
}

void NOXMABSurLimits::MapParam(const NOXMABSurLimits& range, const NOXMABSurParam& p, NOXMABSurParam& mapped) const {
  if (empty_ || range.empty_) return;
  // The point (1, 1) of [0, 4] x [0, 2] has ratios 0.25 and 0.5, so on [10, 20] x [0, 8] it
  // becomes (12.5, 4).
  mapped.InitInLimits(RatioIn(range, p, NOXMABSurDirection::kU), RatioIn(range, p, NOXMABSurDirection::kV), *this);
}

void NOXMABSurLimits::MapCrvParam(const NOXMABCrvLimits& range, const NOXMABCrvParam& p, NOXMABSurDirection direction,
                                  const NOXMABSurParam& base, NOXMABSurParam& mapped) const {
  const double low = Coordinate(GetLow(), direction);
  const double high = Coordinate(GetHigh(), direction);
  // Exactly equal bounds pass the value through without rounding, and without the error for a
  // range of zero width.
  const bool isSameRange = low == range.GetLowGlobal() && high == range.GetHighGlobal();
  const double value = isSameRange ? p.GetParam() : low + RatioIn(range, p) * (high - low);
  // Comes before the setters, which convert through the reference that `mapped` takes from `base`
  // and keep the other coordinate.
  mapped = base;
  if (direction == NOXMABSurDirection::kU) mapped.SetParamU(value);
  if (direction == NOXMABSurDirection::kV) mapped.SetParamV(value);
}
