/*
 * Supplies the default curvature term, built from the surface's own evaluators.
 */
#include "hlr/framework/geometry/surface.h"

NOXMABMathVector NOXMABHLRSurface::EvalCurvatureTerm(const NOXMABSurParam& uv) const {
  const auto [du, dv] = EvalFirstDerivatives(uv);
  const double area = Cross(du, dv).Norm();
  // Guards the division below: parallel derivatives give zero area even when neither is short.
  if (area == 0 || (du.SquareNorm() < kMathSquareTolerance && dv.SquareNorm() < kMathSquareTolerance)) return {};

  const NOXMABMathVector normal = EvalNormal(uv);
  const SecondDerivatives second = EvalSecondDerivatives(uv);
  const NOXMABMathVector term = Cross(Cross(second.duu, du + dv), second.duv);
  return (term - Dot(term, normal) * normal) / area;
}
