#pragma once

#include <cmath>

#include "math/geometry/parameters/surface_param_reference.h"
#include "math/geometry/vectors/vector_2d.h"
#include "system/core/internal_error.h"

class NOXMABMath2DTransformation;
class NOXMABSurLimits;

/// A point of a surface's parameter space: a local value and a patch for u and for v, and the surface's reference,
/// which is borrowed and must outlive the parameter. Whatever needs global values raises the internal error when the
/// reference is null or the default one.
class NOXMABSurParam {
 public:
  using Reference = NOXMABSurParamReference;

  constexpr NOXMABSurParam() = default;
  constexpr NOXMABSurParam(const NOXMABLocalParam& u, const NOXMABLocalParam& v, const Reference* reference)
      : localU_(u.value), localV_(v.value), patchU_(u.index), patchV_(v.index), reference_(reference) {}
  constexpr NOXMABSurParam(int patchU, double localU, int patchV, double localV, const Reference* reference)
      : NOXMABSurParam({localU, patchU}, {localV, patchV}, reference) {}
  constexpr NOXMABSurParam(int patchU, double localU, int patchV, double localV, const NOXMABSurParam& sameSurface)
      : NOXMABSurParam(patchU, localU, patchV, localV, sameSurface.reference_) {}
  NOXMABSurParam(double globalU, double globalV, const Reference* reference) { Init(globalU, globalV, reference); }
  NOXMABSurParam(const NOXMABMath2DPoint& global, const Reference* reference) { Init(global.x, global.y, reference); }
  NOXMABSurParam(double globalU, double globalV, const NOXMABSurParam& sameSurface)
      : NOXMABSurParam(globalU, globalV, sameSurface.reference_) {}
  NOXMABSurParam(double tu, double tv, const NOXMABSurParam& from, const NOXMABSurParam& to) {
    Interpolate(tu, tv, from, to);
  }
  NOXMABSurParam(double tu, double tv, const NOXMABSurLimits& limits) { InitInLimits(tu, tv, limits); }

  void Set(const NOXMABLocalParam& u, const NOXMABLocalParam& v, const Reference* reference) {
    *this = {u, v, reference};
  }
  NOXMABSurParam& Init(double globalU, double globalV, const Reference* reference) {
    reference_ = reference;
    SetParams(globalU, globalV);
    return *this;
  }
  /// Becomes the parameter at the fractions (`tu`, `tv`) from `from` to `to`, with the reference of `from`. 0 and 1
  /// give their coordinates exactly; fractions outside [0, 1] extrapolate.
  void Interpolate(double tu, double tv, const NOXMABSurParam& from, const NOXMABSurParam& to);
  /// The same from the low corner of `limits` to the high one.
  void InitInLimits(double tu, double tv, const NOXMABSurLimits& limits);

  /// The global values.
  double GetParamU() const { return CheckedReference().ToGlobalU(GetLocalParamU()); }
  double GetParamV() const { return CheckedReference().ToGlobalV(GetLocalParamV()); }
  NOXMABMath2DPoint GetParams() const { return {GetParamU(), GetParamV()}; }
  void GetParams(double& u, double& v) const {
    u = GetParamU();
    v = GetParamV();
  }
  void SetParamU(double global) { Set(CheckedReference().ToLocalU(global), GetLocalParamV(), reference_); }
  void SetParamV(double global) { Set(GetLocalParamU(), CheckedReference().ToLocalV(global), reference_); }
  void SetParams(double globalU, double globalV) {
    Set(CheckedReference().ToLocalU(globalU), CheckedReference().ToLocalV(globalV), reference_);
  }

  NOXMABLocalParam GetLocalParamU() const { return {localU_, patchU_}; }
  NOXMABLocalParam GetLocalParamV() const { return {localV_, patchV_}; }
  double GetLocalU() const { return localU_; }
  double GetLocalV() const { return localV_; }
  int GetPatchU() const { return patchU_; }
  int GetPatchV() const { return patchV_; }
  void GetLocalUV(double& u, double& v) const {
    u = localU_;
    v = localV_;
  }
  void SetLocalUV(double u, double v) {
    localU_ = u;
    localV_ = v;
  }
  const Reference* GetReference() const { return reference_; }
  void SetReference(const Reference* reference) { reference_ = reference; }

  /// Exact; the references are not compared.
  bool operator==(const NOXMABSurParam& other) const {
    return GetLocalParamU() == other.GetLocalParamU() && GetLocalParamV() == other.GetLocalParamV();
  }

  /// Distances, differences and moves are in global (u, v).
  double SquareDistance(const NOXMABSurParam& other) const { return GetParams().SquareDistanceTo(other.GetParams()); }
  double Distance(const NOXMABSurParam& other) const { return std::sqrt(SquareDistance(other)); }
  /// This minus `other`, both read through this parameter's reference.
  NOXMABMath2DVector Difference(const NOXMABSurParam& other) const;
  /// A moved copy.
  [[nodiscard]] NOXMABSurParam Translate(const NOXMABMath2DVector& move) const {
    return {GetParams() + move, reference_};
  }
  /// Moves this parameter.
  void Offset(const NOXMABMath2DVector& move);
  [[nodiscard]] NOXMABSurParam Transform(const NOXMABMath2DTransformation& map) const;

 private:
  const Reference& CheckedReference() const {
    Require(reference_ != nullptr);
    return *reference_;
  }
  /// `globally` answers where the local values do not: across patches, and outside [0, 1].
  template <class Fallback>
  static NOXMABLocalParam LocalAtRatio(double t, NOXMABLocalParam from, NOXMABLocalParam to, Fallback globally) {
    if (t == 0) return from;
    if (t == 1) return to;
    if (from.index == to.index && t > 0 && t < 1) return {ValueAtRatio(t, from.value, to.value), from.index};
    return globally(from, to);
  }

  double localU_ = 0;
  double localV_ = 0;
  int patchU_ = 1;
  int patchV_ = 1;
  const Reference* reference_ = &NOXMABSurParamDefaultReference;
};

inline void NOXMABSurParam::Interpolate(double tu, double tv, const NOXMABSurParam& from, const NOXMABSurParam& to) {
  const Reference& reference = from.CheckedReference();
  const auto u = LocalAtRatio(tu, from.GetLocalParamU(), to.GetLocalParamU(), [&](auto a, auto b) {
    return reference.ToLocalU(ValueAtRatio(tu, reference.ToGlobalU(a), reference.ToGlobalU(b)));
  });
  const auto v = LocalAtRatio(tv, from.GetLocalParamV(), to.GetLocalParamV(), [&](auto a, auto b) {
    return reference.ToLocalV(ValueAtRatio(tv, reference.ToGlobalV(a), reference.ToGlobalV(b)));
  });
  Set(u, v, &reference);
}

inline NOXMABMath2DVector NOXMABSurParam::Difference(const NOXMABSurParam& other) const {
  const Reference& reference = CheckedReference();
  if (reference.IsMonoPatch()) return {localU_ - other.localU_, localV_ - other.localV_};
  return {reference.DiffU(GetLocalParamU(), other.GetLocalParamU()),
          reference.DiffV(GetLocalParamV(), other.GetLocalParamV())};
}
