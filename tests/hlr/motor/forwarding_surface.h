/*
 * Evaluations, the parameter domain and the body-frame mapping are answered by a wrapped surface,
 * while the transformation, spec and flags go to the base class once, at construction. A subclass
 * can thus change the flags or one answer and keep the rest of the geometry. The wrapped surface
 * never calls back into the wrapper.
 */
#pragma once

#include "hlr/framework/geometry/surface.h"

/// A surface that evaluates as another does; a test changes what it tells of itself by overriding the rest.
class ForwardingSurface : public NOXMABHLRSurface {
 public:
  /// `base` must outlive the surface.
  ForwardingSurface(const NOXMABHLRSurface& base, UVFlags flags)
      : NOXMABHLRSurface(0, nullptr, base.GetTransformation(), base.GetSpec(), flags), base_(base) {}

  NOXMABMathPoint EvalPoint(const NOXMABSurParam& uv) const override { return base_.EvalPoint(uv); }
  FirstDerivatives EvalFirstDerivatives(const NOXMABSurParam& uv) const override {
    return base_.EvalFirstDerivatives(uv);
  }
  SecondDerivatives EvalSecondDerivatives(const NOXMABSurParam& uv) const override {
    return base_.EvalSecondDerivatives(uv);
  }
  NOXMABMathVector EvalNormal(const NOXMABSurParam& uv) const override { return base_.EvalNormal(uv); }
  NOXMABMathVector EvalCurvatureTerm(const NOXMABSurParam& uv) const override { return base_.EvalCurvatureTerm(uv); }
  // Overriding EvalPoint or EvalNormal in a subclass leaves this result and that of EvalGrid as
  // they were.
  void Eval(const NOXMABSurParam& uv, NOXMABSurEvalMask mask, NOXMABSurEvalLocal& result) const override {
    base_.Eval(uv, mask, result);
  }
  void EvalGrid(const NOXMABSurLimits& box, NOXMABSurEvalMask mask, int countU, int countV,
                NOXMABSurEvalResult& result) const override {
    base_.EvalGrid(box, mask, countU, countV, result);
  }
  bool MapToBodyFrame(NOXMABMathPoint& point) const override { return base_.MapToBodyFrame(point); }
  NOXMABSurLimits GetParamDomain() const override { return base_.GetParamDomain(); }
  const NOXMABSurParamReference* GetParamRef() const override { return base_.GetParamRef(); }

 protected:
  const NOXMABHLRSurface& Base() const { return base_; }

 private:
  // Held by reference, so calls still reach the overrides of the actual surface type.
  const NOXMABHLRSurface& base_;
};
