#pragma once

#include "hlr/framework/geometry/arc_reference.h"
#include "hlr/framework/geometry/curve.h"
#include "host/topology/geometry_entities.h"

/// A kernel curve as the engine sees it: one arc, whose parameter times the parameter scale is the kernel's.
class MABHLRCurveTOLM final : public NOXMABHLRCurve {
 public:
  /// Borrows the present equation of `kernelCurve`.
  MABHLRCurveTOLM(const CURVE& kernelCurve, NOXMABHLRContainer* container,
                  const NOXMABHLRTransformation* transformation, const MABHLRCurveSpec* spec)
      : NOXMABHLRCurve(&kernelCurve, container, transformation, spec), equation_(kernelCurve.equation()) {}

  NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const override;
  NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam& t) const override;
  NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam& t) const override;
  NOXMABCrvEvalLocal Eval(const NOXMABCrvParam& t, NOXMABCrvEvalMask mask) const override;

  /// Of the whole curve. An edge on a periodic curve may reach beyond them.
  NOXMABCrvLimits GetLimits() const override;
  const NOXMABCrvParamReference* GetParamRef() const override { return &reference_; }
  /// Searches nothing: answers true and leaves the parameter as it is.
  bool LocatePoint(const NOXMABMathPoint&, NOXMABCrvParam&, const NOXMABCrvLimits*) const override { return true; }
  int GetDiscretisationCount() const override;

 private:
  curve_point EvalInKernel(const NOXMABCrvParam& t, int order) const;
  NOXMABMathVector FirstDerivativeOf(const curve_point& at) const;
  NOXMABMathVector SecondDerivativeOf(const curve_point& at) const;

  const curve& equation_;
  NOXMABHLRCrvParamRef reference_{2};
};
