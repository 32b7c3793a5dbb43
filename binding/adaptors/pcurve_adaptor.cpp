/*
 * Evaluates a kernel pcurve at the parameter of the edge's curve, which it multiplies by the sense
 * on the way in.
 */
#include "binding/adaptors/pcurve_adaptor.h"

#include "hlr/framework/geometry/surface.h"

MABHLRPCurveTOLM::MABHLRPCurveTOLM(NOXMABHLRTag tag, const pcurve& equation, NOXMABHLRContainer* container,
                                   const NOXMABHLRSurface& surface, int sense)
    : NOXMABHLRPCurve(tag, container, &surface, surface.GetTransformation()),
      equation_(equation),
      surfaceReference_(surface.GetParamRef()),
      sense_(sense) {}

NOXMABCrvLimits MABHLRPCurveTOLM::GetLimits() const {
  const NOXinterval range = equation_.param_range();
  return {sense_ * range.start_pt(), sense_ * range.end_pt(), &reference_};
}

NOXMABSurParam MABHLRPCurveTOLM::EvalPoint(const NOXMABCrvParam& t) const {
  const NOXpar_pos uv = equation_.eval_position(sense_ * t.GetParam());
  return {uv.u, uv.v, surfaceReference_};
}

// The sense enters twice, inside to find the kernel's parameter and outside by the chain rule.
// With sense -1 and t = 2 this is minus the derivative at -2.
NOXMABMath2DVector MABHLRPCurveTOLM::EvalFirstDerivative(const NOXMABCrvParam& t) const {
  const NOXpar_vec derivative = sense_ * equation_.eval_deriv(sense_ * t.GetParam());
  return {derivative.du, derivative.dv};
}
