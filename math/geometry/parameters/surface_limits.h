#pragma once

#include "math/geometry/parameters/surface_direction.h"
#include "math/geometry/parameters/surface_param.h"

class NOXMABCrvLimits;
class NOXMABCrvParam;
class NOXMABMath2DBox;

/// A closed rectangle of a surface's global (u, v), or the empty one. Reading a bound or a corner of an empty box
/// raises the internal error. The reference serves only to make parameters of the corners.
class NOXMABSurLimits {
 public:
  using Reference = NOXMABSurParamReference;

  constexpr NOXMABSurLimits() = default;
  /// From two corners: `a` is the low one unless `sort` puts each coordinate in order.
  NOXMABSurLimits(const NOXMABMath2DPoint& a, const NOXMABMath2DPoint& b, const Reference* reference, bool sort);
  NOXMABSurLimits(const NOXMABSurParam& a, const NOXMABSurParam& b, bool sort)
      : NOXMABSurLimits(a.GetParams(), b.GetParams(), a.GetReference(), sort) {}
  NOXMABSurLimits(const NOXMABLocalParam& u1, const NOXMABLocalParam& v1, const NOXMABLocalParam& u2,
                  const NOXMABLocalParam& v2, const Reference* reference, bool sort)
      : NOXMABSurLimits(NOXMABSurParam(u1, v1, reference), NOXMABSurParam(u2, v2, reference), sort) {}

  void Set(double umin, double vmin, double umax, double vmax) {
    umin_ = umin;
    umax_ = umax;
    vmin_ = vmin;
    vmax_ = vmax;
    empty_ = false;
  }
  void Set(double umin, double vmin, double umax, double vmax, const Reference* reference) {
    Set(umin, vmin, umax, vmax);
    reference_ = reference;
  }
  void Set(const NOXMABLocalParam& umin, const NOXMABLocalParam& vmin, const NOXMABLocalParam& umax,
           const NOXMABLocalParam& vmax, const Reference* reference) {
    *this = NOXMABSurLimits(umin, vmin, umax, vmax, reference, false);
  }
  /// Set one corner, or both of an empty box, and take the parameter's reference.
  void SetLow(const NOXMABSurParam& p);
  void SetHigh(const NOXMABSurParam& p);
  void SetEmpty() { empty_ = true; }

  bool IsEmpty() const { return empty_; }
  const Reference* GetReference() const { return reference_; }
  double GetUMin() const { return Bound(umin_); }
  double GetUMax() const { return Bound(umax_); }
  double GetVMin() const { return Bound(vmin_); }
  double GetVMax() const { return Bound(vmax_); }
  void GetValues(double& umin, double& vmin, double& umax, double& vmax) const {
    umin = GetUMin();
    vmin = vmin_;
    umax = umax_;
    vmax = vmax_;
  }
  void GetCenter(double& u, double& v) const {
    u = (GetUMin() + umax_) / 2;
    v = (vmin_ + vmax_) / 2;
  }
  /// The corners converted as a pair, which lets the reference put a bound that lies between two patches on the inner
  /// one.
  void GetLowAndHigh(NOXMABSurParam& low, NOXMABSurParam& high) const;
  NOXMABSurParam GetLow() const;
  NOXMABSurParam GetHigh() const;
  void GetLocalCorners(double& lowU, double& lowV, double& highU, double& highV, int& lowPatchU, int& lowPatchV,
                       int& highPatchU, int& highPatchV) const;
  /// A corner converted on its own.
  NOXMABSurParam GetLowParam() const { return {GetUMin(), vmin_, reference_}; }
  NOXMABSurParam GetHighParam() const { return {GetUMax(), vmax_, reference_}; }
  /// Empty when this box is.
  NOXMABMath2DBox GetBox2D() const;

  /// Grows to hold `p`. Only an empty box takes its reference.
  void Extend(const NOXMABSurParam& p);
  void ExtendGlobal(const NOXMABMath2DPoint& global) { Extend(NOXMABSurParam(global, reference_)); }
  /// Grows to hold `other`, and takes its reference when either box is empty.
  void Union(const NOXMABSurLimits& other);
  /// Becomes the union of `a` and `b`: a copy of one when the other is empty, else with the reference that it had.
  void Union(const NOXMABSurLimits& a, const NOXMABSurLimits& b);
  /// Becomes the intersection, with the reference of `a`.
  void Intersection(const NOXMABSurLimits& a, const NOXMABSurLimits& b);

  /// These tests are false when a box is empty.
  bool Intersects(const NOXMABSurLimits& other) const { return IntersectsWithTolerance(other, 0); }
  /// Widens both boxes, so it bridges a gap of twice the tolerance.
  bool IntersectsWithTolerance(const NOXMABSurLimits& other, double tolerance) const;
  bool Contains(const NOXMABSurParam& p) const { return ContainsWithTolerance(p, 0); }
  bool ContainsWithTolerance(const NOXMABSurParam& p, double tolerance) const;
  bool ContainsLimits(const NOXMABSurLimits& other) const { return ContainsLimitsWithTolerance(other, 0); }
  bool ContainsLimitsWithTolerance(const NOXMABSurLimits& other, double tolerance) const;

  /// Whether both bounds of one coordinate agree within 1e-12. Two empty boxes are the same.
  bool IsSameU(const NOXMABSurLimits& other) const;
  bool IsSameV(const NOXMABSurLimits& other) const;
  /// Exact; the references are not compared.
  bool operator==(const NOXMABSurLimits& other) const;

  /// The box around the image of this one, which must not be empty.
  [[nodiscard]] NOXMABSurLimits Transform(const NOXMABMath2DTransformation& map) const;
  /// Carries `p`, given in `range`, proportionally onto this box. Leaves `mapped` alone when a box is empty, and raises
  /// the internal error when `range` has no width or no height.
  void MapParam(const NOXMABSurLimits& range, const NOXMABSurParam& p, NOXMABSurParam& mapped) const;
  /// `mapped` becomes `base` with one coordinate replaced by `p`, carried proportionally from `range` onto this box.
  void MapCrvParam(const NOXMABCrvLimits& range, const NOXMABCrvParam& p, NOXMABSurDirection direction,
                   const NOXMABSurParam& base, NOXMABSurParam& mapped) const;
  /// Whether `map` takes `limits` into this box, if need be after whole periods are added to its translation. The map
  /// changes only when that makes it fit. A period of 0 means that the surface is not periodic in that direction.
  bool FitPeriodic(const NOXMABSurLimits& limits, NOXMABMath2DTransformation& map, double periodU, double periodV,
                   double tolerance) const;

 private:
  static void ExtendRange(double value, double& min, double& max) {
    if (value < min) {
      min = value;
    } else if (value > max) {
      max = value;
    }
  }
  double Bound(double value) const {
    Require(!empty_);
    return value;
  }

  double umin_ = 0;
  double umax_ = 0;
  double vmin_ = 0;
  double vmax_ = 0;
  const Reference* reference_ = &NOXMABSurParamDefaultReference;
  bool empty_ = true;
};

inline void NOXMABSurLimits::Extend(const NOXMABSurParam& p) {
  const auto [u, v] = p.GetParams();
  if (empty_) return Set(u, v, u, v, p.GetReference());
  ExtendRange(u, umin_, umax_);
  ExtendRange(v, vmin_, vmax_);
}

inline bool NOXMABSurLimits::IntersectsWithTolerance(const NOXMABSurLimits& other, double tolerance) const {
  const auto beyond = [tolerance](double min, double max) { return min - tolerance > max + tolerance; };
  return !(empty_ || other.empty_ || beyond(umin_, other.umax_) || beyond(other.umin_, umax_) ||
           beyond(vmin_, other.vmax_) || beyond(other.vmin_, vmax_));
}

inline bool NOXMABSurLimits::ContainsWithTolerance(const NOXMABSurParam& p, double tolerance) const {
  if (empty_) return false;
  const auto [u, v] = p.GetParams();
  return umin_ - tolerance <= u && u <= umax_ + tolerance && vmin_ - tolerance <= v && v <= vmax_ + tolerance;
}

inline bool NOXMABSurLimits::ContainsLimitsWithTolerance(const NOXMABSurLimits& other, double tolerance) const {
  return !empty_ && !other.empty_ && other.umin_ >= umin_ - tolerance && other.umax_ <= umax_ + tolerance &&
         other.vmin_ >= vmin_ - tolerance && other.vmax_ <= vmax_ + tolerance;
}
