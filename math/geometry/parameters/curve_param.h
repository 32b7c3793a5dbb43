#pragma once

#include <cmath>

#include "math/geometry/parameters/curve_param_reference.h"
#include "math/geometry/vectors/constants.h"
#include "system/core/internal_error.h"

class NOXMABCrvLimits;
class NOXMABMath1DTransformation;

/// A point of a curve's parameter space: a local value, its arc, and the curve's reference, which is borrowed and must
/// outlive the parameter. Whatever needs the global value raises the internal error when the reference is null or the
/// default one.
class NOXMABCrvParam {
 public:
  using Reference = NOXMABCrvParamReference;

  constexpr NOXMABCrvParam() = default;
  constexpr NOXMABCrvParam(const NOXMABLocalParam& local, const Reference* reference)
      : local_(local), reference_(reference) {}
  constexpr NOXMABCrvParam(const Reference* reference, int arc, double value)
      : NOXMABCrvParam({value, arc}, reference) {}
  constexpr NOXMABCrvParam(int arc, double value, const NOXMABCrvParam& sameCurve)
      : NOXMABCrvParam(sameCurve.reference_, arc, value) {}
  NOXMABCrvParam(double global, const Reference* reference) : reference_(reference) { SetParam(global); }
  NOXMABCrvParam(double global, const NOXMABCrvParam& sameCurve) : NOXMABCrvParam(global, sameCurve.reference_) {}
  NOXMABCrvParam(double t, const NOXMABCrvParam& from, const NOXMABCrvParam& to) { InitAtRatio(t, from, to); }
  NOXMABCrvParam(double t, const NOXMABCrvLimits& limits) { InitAtRatioInLimits(t, limits); }

  constexpr const NOXMABLocalParam& GetLocal() const { return local_; }
  constexpr double GetLocalValue() const { return local_.value; }
  constexpr int GetArc() const { return local_.index; }
  constexpr const Reference* GetReference() const { return reference_; }
  void SetLocalValue(double value) { local_.value = value; }
  void SetArc(int arc) { local_.index = arc; }
  void SetReference(const Reference* reference) { reference_ = reference; }

  /// The global value.
  double GetParam() const { return CheckedReference().ToGlobal(local_); }
  void SetParam(double global) { local_ = CheckedReference().ToLocal(global); }

  /// This minus `other` in the global parameter.
  double Difference(const NOXMABCrvParam& other) const { return CheckedReference().Difference(local_, other.local_); }
  /// Moves by `delta` in the global parameter.
  void Shift(double delta) { CheckedReference().Shift(NOXMABLocalParam(local_), delta, local_); }
  /// The parameter of the same curve whose global value is the image of this one's.
  [[nodiscard]] NOXMABCrvParam Transform(const NOXMABMath1DTransformation& map) const;

  /// Becomes the parameter at fraction `t` from `from` to `to`; 0 and 1 give those exactly. When both lie on one arc,
  /// so does the result, even for a fraction outside [0, 1].
  void InitAtRatio(double t, const NOXMABCrvParam& from, const NOXMABCrvParam& to);
  /// The same between the ends of `limits`, but a fraction outside [0, 1] may lead to another arc.
  void InitAtRatioInLimits(double t, const NOXMABCrvLimits& limits);

  /// Equal on the same arc within 1e-15; the end of one arc never equals the start of the next.
  bool operator==(const NOXMABCrvParam& other) const {
    if (local_.index != other.local_.index) return false;
    return local_.value == other.local_.value || std::abs(GetParam() - other.GetParam()) < kMathEpsilon;
  }
  /// The order is exact: by arc, then by local value.
  bool operator<(const NOXMABCrvParam& other) const { return local_ < other.local_; }
  bool operator<=(const NOXMABCrvParam& other) const { return local_ <= other.local_; }
  bool operator>(const NOXMABCrvParam& other) const { return local_ > other.local_; }
  bool operator>=(const NOXMABCrvParam& other) const { return local_ >= other.local_; }

 private:
  const Reference& CheckedReference() const {
    Require(reference_ != nullptr);
    return *reference_;
  }
  NOXMABCrvParam InterpolateGlobally(double t, const NOXMABCrvParam& to) const;

  NOXMABLocalParam local_{0, 1};
  const Reference* reference_ = &NOXMABCrvParamDefaultReference;
};

inline constexpr NOXMABCrvParam NOXMABCrvParamZero(&NOXMABCrvParamMonoArcReference, 1, 0.0);
inline constexpr NOXMABCrvParam NOXMABCrvParamOne(&NOXMABCrvParamMonoArcReference, 1, 1.0);

inline void NOXMABCrvParam::InitAtRatio(double t, const NOXMABCrvParam& from, const NOXMABCrvParam& to) {
  if (t == 0) {
    *this = from;
  } else if (t == 1) {
    *this = to;
  } else if (from.GetArc() == to.GetArc()) {
    *this = NOXMABCrvParam(from.GetArc(), ValueAtRatio(t, from.local_.value, to.local_.value), from);
  } else {
    *this = from.InterpolateGlobally(t, to);
  }
}
