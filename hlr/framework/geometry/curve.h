#pragma once

#include <span>

#include "hlr/framework/geometry/geometry.h"
#include "hlr/framework/geometry/specs.h"
#include "math/geometry/evaluation/curve_evaluation.h"
#include "math/geometry/parameters/curve_limits.h"

/// The geometry of an edge or a silhouette. Every parameter given to it must be built on its `GetParamRef`.
class NOXMABHLRCurve : public NOXMABHLRGeometry {
 public:
  /// `spec` is null for a general curve.
  NOXMABHLRCurve(NOXMABHLRTag tag, NOXMABHLRContainer* container, const NOXMABHLRTransformation* transformation,
                 const MABHLRCurveSpec* spec)
      : NOXMABHLRGeometry(tag, container, transformation) {
    SetSpec(spec);
  }

  virtual NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const = 0;
  virtual NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam& t) const = 0;
  virtual NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam& t) const = 0;
  /// Several of the three at once.
  virtual NOXMABCrvEvalLocal Eval(const NOXMABCrvParam& t, NOXMABCrvEvalMask mask) const;

  virtual NOXMABCrvLimits GetLimits() const = 0;
  virtual NOXMABCrvParam GetStartParam() const { return GetLimits().GetLow(); }
  virtual NOXMABCrvParam GetEndParam() const { return GetLimits().GetHigh(); }
  virtual const NOXMABCrvParamReference* GetParamRef() const = 0;
  /// Whether `point` was found on the curve; only then is `t` set. `limits`, unless null, narrows the search.
  virtual bool LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t, const NOXMABCrvLimits* limits) const = 0;

  /// How many points draw the whole curve well.
  virtual int GetDiscretisationCount() const = 0;
  virtual void SetDiscretisationCount(int count) { discretisationCount_ = count; }
  /// The ascending global values at the corners of a polyline; empty for any other curve.
  virtual std::span<const double> GetParameters() const { return {}; }

  /// When a general curve's parameter runs over 50 times as far as its points do, makes that ratio its parameter scale.
  virtual void ComputeParameterScale();
  double GetParameterScale() const { return parameterScale_; }

  const MABHLRCurveSpec* GetSpec() const { return spec_; }
  CurveSpecType GetSpecType() const { return specType_; }
  /// Null unless the spec is a `Spec`.
  template <class Spec>
  const Spec* GetSpecAs() const {
    return specType_ == Spec::kType ? static_cast<const Spec*>(spec_) : nullptr;
  }
  void SetSpec(const MABHLRCurveSpec* spec) {
    spec_ = spec;
    specType_ = spec != nullptr ? spec->GetType() : CurveSpecType::kGeneral;
  }

 protected:
  double parameterScale_ = 1;
  int discretisationCount_ = 50;

 private:
  CurveSpecType specType_ = CurveSpecType::kGeneral;
  const MABHLRCurveSpec* spec_ = nullptr;
};
