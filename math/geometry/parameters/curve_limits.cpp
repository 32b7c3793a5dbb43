/*
 * Grows, intersects, compares and measures parameter intervals whose two ends share one reference.
 * Exact tests compare arc and local value directly, while tolerances go through the reference to
 * global values. Emptiness is a separate flag and the stored ends mean nothing while it is set, so
 * methods test it before they use them.
 */
#include "math/geometry/parameters/curve_limits.h"

#include <algorithm>

namespace {

double DistanceOutsideRange(double value, double low, double high) {
  if (low > value) return low - value;
  return value > high ? value - high : 0;
}

}  // namespace

void NOXMABCrvLimits::Set(double global1, double global2, const Reference* reference) {
  const NOXMABCrvParam first(global1, reference);
  const NOXMABCrvParam second(global2, reference);
  *this = global2 > global1 ? NOXMABCrvLimits(first, second, false) : NOXMABCrvLimits(second, first, false);
}

void NOXMABCrvLimits::GetValues(double& lowValue, double& highValue, int& lowArc, int& highArc) const {
  Require(!empty_);
  lowValue = low_.value;
  highValue = high_.value;
  lowArc = low_.index;
  highArc = high_.index;
}

void NOXMABCrvLimits::Extend(const NOXMABCrvParam& p) {
  // Set here because a parameter inside the interval reaches neither setter below.
  reference_ = p.GetReference();
  // On an empty interval SetLow sets both ends, so the high end needs no step of its own.
  if (empty_ || p.GetLocal() < low_) {
    SetLow(p);
  } else if (p.GetLocal() > high_) {
    SetHigh(p);
  }
}

void NOXMABCrvLimits::Union(const NOXMABCrvLimits& other) {
  if (other.empty_) {
    reference_ = other.reference_;
  } else if (empty_) {
    *this = other;
  } else {
    Set(std::min(low_, other.low_), std::max(high_, other.high_), other.reference_);
  }
}

void NOXMABCrvLimits::Union(const NOXMABCrvLimits& a, const NOXMABCrvLimits& b) {
  // Starting from b and merging a lets the reference of a win, and the local copy allows either
  // argument to be this interval.
  NOXMABCrvLimits both = b;
  both.Union(a);
  *this = both;
}

void NOXMABCrvLimits::Intersection(const NOXMABCrvLimits& a, const NOXMABCrvLimits& b) {
  // Tested first, since Set overwrites this interval, which may be a or b, and clears the empty
  // flag. On one arc, [0, 2] and [3, 5] would leave the ends 3 and 2, so the flag is set again;
  // [0, 2] and [2, 5] give the single point 2.
  const bool intersect = a.Intersects(b);
  Set(std::max(a.low_, b.low_), std::min(a.high_, b.high_), a.reference_);
  empty_ = !intersect;
}

bool NOXMABCrvLimits::ContainsWithTolerance(const NOXMABCrvParam& p, double tolerance) const {
  if (empty_) return false;
  const double global = p.GetParam();
  return GetLowGlobal() - tolerance <= global && global <= GetHighGlobal() + tolerance;
}

bool NOXMABCrvLimits::ContainsLimits(const NOXMABCrvLimits& other) const {
  return !empty_ && !other.empty_ && low_ <= other.low_ && other.high_ <= high_;
}

bool NOXMABCrvLimits::ContainsLimitsWithTolerance(const NOXMABCrvLimits& other, double tolerance) const {
  return !empty_ && !other.empty_ && GetLowGlobal() - tolerance <= other.GetLowGlobal() &&
         other.GetHighGlobal() <= GetHighGlobal() + tolerance;
}

double NOXMABCrvLimits::DistanceOutside(const NOXMABCrvParam& p) const {
  const int arc = p.GetArc();
  // The ends are read without the empty check that GetLow makes, so callers must rule out an empty
  // interval. With ends 2 and 5 on the same arc, a local value of 7 gives 2, and 3 gives 0.
  if (arc == low_.index && arc == high_.index) return DistanceOutsideRange(p.GetLocalValue(), low_.value, high_.value);
  const double low = NOXMABCrvParam(low_, reference_).GetParam();
  const double high = NOXMABCrvParam(high_, reference_).GetParam();
  if (arc < low_.index) return low - p.GetParam();
  if (arc > high_.index) return p.GetParam() - high;
  return DistanceOutsideRange(p.GetParam(), low, high);
}

bool NOXMABCrvLimits::operator==(const NOXMABCrvLimits& other) const {
  // Two empty intervals are equal whatever ends they still hold.
  if (empty_ || other.empty_) return empty_ == other.empty_;
  return low_ == other.low_ && high_ == other.high_;
}

NOXMABCrvLimits NOXMABCrvLimits::Transform(const NOXMABMath1DTransformation& map) const {
  // Sorting is needed because a decreasing map swaps the ends: negation takes 1 and 3 to -1 and
  // -3.
  return {GetLow().Transform(map), GetHigh().Transform(map), true};
}
