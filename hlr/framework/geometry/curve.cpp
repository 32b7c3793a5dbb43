#include "hlr/framework/geometry/curve.h"

NOXMABCrvEvalLocal NOXMABHLRCurve::Eval(const NOXMABCrvParam& t, NOXMABCrvEvalMask mask) const {
  NOXMABCrvEvalLocal result(mask);
  if (mask.HasPoint()) result.SetPoint(EvalPoint(t));
  if (mask.HasFirstDerivative()) result.SetFirstDerivative(EvalFirstDerivative(t));
  if (mask.HasSecondDerivative()) result.SetSecondDerivative(EvalSecondDerivative(t));
  return result;
}

void NOXMABHLRCurve::ComputeParameterScale() {
  constexpr double kLargestSpanPerChord = 50;
  if (spec_ != nullptr) return;

  // The middle serves where the ends are close together, as on a closed curve.
  const NOXMABCrvParam start = GetStartParam();
  const NOXMABCrvParam end = GetEndParam();
  const NOXMABMathPoint origin = EvalPoint(start);
  double chord = 0;
  double span = 0;
  for (const NOXMABCrvParam& t : {NOXMABCrvParam(0.5, start, end), end}) {
    const double distance = origin.DistanceTo(EvalPoint(t));
    if (distance <= chord) continue;
    chord = distance;
    span = std::abs(t.Difference(start));
  }
  if (span > kLargestSpanPerChord * chord) parameterScale_ = span / chord;
}
