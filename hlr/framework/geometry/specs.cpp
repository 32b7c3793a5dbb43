#include "hlr/framework/geometry/specs.h"

NOXMABMathAxis NOXMABHLRAxisSpecSurface::ComputeLocalFrame() const {
  constexpr double kLeastSquareSine = 1e-5;
  const NOXMABMathVector acrossX = Cross(axis_, NOXMABMathI);
  const NOXMABMathDirection second(acrossX.SquareNorm() < kLeastSquareSine ? Cross(axis_, NOXMABMathJ) : acrossX);
  return NOXMABMathAxis(origin_, NOXMABMathDirection(Cross(second, axis_)), second, axis_);
}
