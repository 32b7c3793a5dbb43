#pragma once

#include "math/geometry/parameters/curve_param.h"
#include "math/geometry/parameters/surface_direction.h"

class NOXMABSurLimits;
class NOXMABSurParam;

/// A closed interval of a curve's parameters, or the empty one. Reading an end of an empty interval raises the internal
/// error. Ends are compared by arc, then by local value; they are in order only if they were sorted or given so.
class NOXMABCrvLimits {
 public:
  using Reference = NOXMABCrvParamReference;

  constexpr NOXMABCrvLimits() = default;
  /// Takes the reference of `a`.
  NOXMABCrvLimits(const NOXMABCrvParam& a, const NOXMABCrvParam& b, bool sort)
      : NOXMABCrvLimits(a.GetLocal(), b.GetLocal(), a.GetReference(), sort) {}
  NOXMABCrvLimits(const NOXMABLocalParam& a, const NOXMABLocalParam& b, const Reference* reference, bool sort) {
    const bool swap = sort && a > b;
    Set(swap ? b : a, swap ? a : b, reference);
  }
  NOXMABCrvLimits(double global1, double global2, const Reference* reference) { Set(global1, global2, reference); }

  /// Does not sort.
  void Set(NOXMABLocalParam low, NOXMABLocalParam high, const Reference* reference) {
    low_ = low;
    high_ = high;
    empty_ = false;
    reference_ = reference;
  }
  /// The smaller global value becomes the low end.
  void Set(double global1, double global2, const Reference* reference);
  /// Set one end, or both of an empty interval, and take the parameter's reference.
  void SetLow(const NOXMABCrvParam& p) { Set(p.GetLocal(), empty_ ? p.GetLocal() : high_, p.GetReference()); }
  void SetHigh(const NOXMABCrvParam& p) { Set(empty_ ? p.GetLocal() : low_, p.GetLocal(), p.GetReference()); }
  void SetEmpty() { empty_ = true; }

  bool IsEmpty() const { return empty_; }
  const Reference* GetReference() const { return reference_; }
  NOXMABCrvParam GetLow() const { return End(low_); }
  NOXMABCrvParam GetHigh() const { return End(high_); }
  void GetLowParam(NOXMABCrvParam& low) const { low = GetLow(); }
  void GetHighParam(NOXMABCrvParam& high) const { high = GetHigh(); }
  void GetLowAndHigh(NOXMABCrvParam& low, NOXMABCrvParam& high) const {
    low = GetLow();
    high = GetHigh();
  }
  void GetValues(double& lowValue, double& highValue, int& lowArc, int& highArc) const;
  double GetLowGlobal() const { return GetLow().GetParam(); }
  double GetHighGlobal() const { return GetHigh().GetParam(); }
  void GetGlobalValues(double& low, double& high) const {
    low = GetLowGlobal();
    high = GetHighGlobal();
  }

  /// Grows to hold `p`, and takes its reference.
  void Extend(const NOXMABCrvParam& p);
  void ExtendGlobal(double global) { Extend(NOXMABCrvParam(global, reference_)); }
  /// Grows to hold `other`, and takes its reference even when it is empty.
  void Union(const NOXMABCrvLimits& other);
  /// Becomes the union, or the intersection, of `a` and `b`, with the reference of `a`.
  void Union(const NOXMABCrvLimits& a, const NOXMABCrvLimits& b);
  void Intersection(const NOXMABCrvLimits& a, const NOXMABCrvLimits& b);

  /// These tests are false when an interval is empty. Tolerances are in the global parameter.
  bool Intersects(const NOXMABCrvLimits& other) const {
    return !empty_ && !other.empty_ && low_ <= other.high_ && other.low_ <= high_;
  }
  bool Contains(const NOXMABLocalParam& p) const { return !empty_ && low_ <= p && p <= high_; }
  bool Contains(const NOXMABCrvParam& p) const { return Contains(p.GetLocal()); }
  bool ContainsWithTolerance(const NOXMABCrvParam& p, double tolerance) const;
  bool ContainsLimits(const NOXMABCrvLimits& other) const;
  bool ContainsLimitsWithTolerance(const NOXMABCrvLimits& other, double tolerance) const;
  /// How far `p` lies outside this interval, which must not be empty: in local values when `p` and both ends lie on one
  /// arc, otherwise in global ones.
  double DistanceOutside(const NOXMABCrvParam& p) const;

  /// Exact; the references are not compared.
  bool operator==(const NOXMABCrvLimits& other) const;

  /// The sorted image of this interval, which must not be empty.
  [[nodiscard]] NOXMABCrvLimits Transform(const NOXMABMath1DTransformation& map) const;

  /// These carry something that is given in `range` proportionally onto this interval. They raise the internal error
  /// when `range` is empty or has no length. When this interval is empty, `MapLimits` gives an empty one and `MapParam`
  /// leaves `mapped` alone.
  void MapLimits(const NOXMABCrvLimits& range, const NOXMABCrvLimits& limits, NOXMABCrvLimits& mapped) const;
  void MapParam(const NOXMABCrvLimits& range, const NOXMABCrvParam& p, NOXMABCrvParam& mapped) const;
  void MapSurParam(const NOXMABSurLimits& range, const NOXMABSurParam& p, NOXMABSurDirection direction,
                   NOXMABCrvParam& mapped) const;
  void MapSurLimits(const NOXMABSurLimits& range, const NOXMABSurLimits& limits, NOXMABSurDirection direction,
                    NOXMABCrvLimits& mapped) const;

  /// Whether `map` takes `limits` into this interval, if need be after whole periods are added to its offset. The map
  /// changes only when that makes it fit. A period of 0 means that the curve is not periodic.
  bool FitPeriodic(const NOXMABCrvLimits& limits, NOXMABMath1DTransformation& map, double period,
                   double tolerance) const;

 private:
  NOXMABCrvParam End(const NOXMABLocalParam& local) const {
    Require(!empty_);
    return {local, reference_};
  }

  NOXMABLocalParam low_;
  NOXMABLocalParam high_;
  const Reference* reference_ = &NOXMABCrvParamDefaultReference;
  bool empty_ = true;
};
