/*
 * Evaluates a kernel curve in the engine's terms. An engine parameter is multiplied by the
 * parameter scale on its way into the kernel, and the point or derivatives that come back are
 * converted and then placed. The derivative helpers bring in the scale, so `Eval` and the single
 * calls give the same values.
 */
#include "binding/adaptors/curve_adaptor.h"

#include "binding/adaptors/kernel_values.h"

NOXMABMathPoint MABHLRCurveTOLM::EvalPoint(const NOXMABCrvParam& t) const {
  return Placed(ToEngine(equation_.eval_position(t.GetParam() * parameterScale_)));
}

NOXMABMathVector MABHLRCurveTOLM::EvalFirstDerivative(const NOXMABCrvParam& t) const {
  return FirstDerivativeOf(EvalInKernel(t, 1));
}

NOXMABMathVector MABHLRCurveTOLM::EvalSecondDerivative(const NOXMABCrvParam& t) const {
  return SecondDerivativeOf(EvalInKernel(t, 2));
}

NOXMABCrvEvalLocal MABHLRCurveTOLM::Eval(const NOXMABCrvParam& t, NOXMABCrvEvalMask mask) const {
  // The highest order asked for decides the one kernel call, which serves all the parts of the
  // result.
  const curve_point at = EvalInKernel(t, mask.HasSecondDerivative() ? 2 : mask.HasFirstDerivative() ? 1 : 0);
  NOXMABCrvEvalLocal result(mask);
  if (mask.HasPoint()) result.SetPoint(Placed(ToEngine(at.point)));
  if (mask.HasFirstDerivative()) result.SetFirstDerivative(FirstDerivativeOf(at));
  if (mask.HasSecondDerivative()) result.SetSecondDerivative(SecondDerivativeOf(at));
  return result;
}

NOXMABCrvLimits MABHLRCurveTOLM::GetLimits() const {
  const NOXinterval range = equation_.param_range();
  // Divides where evaluation multiplies: with a scale of 2, a kernel range of 0 to 6 becomes 0 to
  // 3.
  return {range.start_pt() / parameterScale_, range.end_pt() / parameterScale_, &reference_};
}

int MABHLRCurveTOLM::GetDiscretisationCount() const {
  return GetSpecType() == CurveSpecType::kLine ? 2 : discretisationCount_;
}

curve_point MABHLRCurveTOLM::EvalInKernel(const NOXMABCrvParam& t, int order) const {
  return equation_.eval(t.GetParam() * parameterScale_, order);
}

NOXMABMathVector MABHLRCurveTOLM::FirstDerivativeOf(const curve_point& at) const {
  return Placed(ToEngine(parameterScale_ * at.first));
}

NOXMABMathVector MABHLRCurveTOLM::SecondDerivativeOf(const curve_point& at) const {
  // By the chain rule the scale enters twice: at a scale of 2, a kernel value of 3 becomes 12.
  return Placed(ToEngine(parameterScale_ * parameterScale_ * at.second));
}
