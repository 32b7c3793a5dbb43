/*
 * Places parameters at a fraction of an interval or at the image under a map, working in global
 * values where a result may leave its arc.
 */
#include "math/geometry/parameters/curve_param.h"

#include "math/geometry/parameters/curve_limits.h"
#include "math/geometry/transforms/transformation_1d.h"

void NOXMABCrvParam::InitAtRatioInLimits(double t, const NOXMABCrvLimits& limits) {
  const NOXMABCrvParam low = limits.GetLow();
  const NOXMABCrvParam high = limits.GetHigh();
  if (t >= 0 && t <= 1) {
    InitAtRatio(t, low, high);
  } else {
    *this = low.InterpolateGlobally(t, high);
  }
}

NOXMABCrvParam NOXMABCrvParam::InterpolateGlobally(double t, const NOXMABCrvParam& to) const {
  NOXMABLocalParam result;
  // Both local values are read through this parameter's reference; the one in `to` is ignored.
  CheckedReference().Interpolate(local_, to.local_, t, result);
  return {result, reference_};
}

NOXMABCrvParam NOXMABCrvParam::Transform(const NOXMABMath1DTransformation& map) const {
  return {map.Evaluate(GetParam()), reference_};
}
