/*
 * Holds the parameter operations that need the full box or transformation types. Each works
 * through a reference, so patches are chosen anew where a result is converted from global values.
 */
#include "math/geometry/parameters/surface_param.h"

#include "math/geometry/parameters/surface_limits.h"
#include "math/geometry/transforms/transformation_2d.h"

void NOXMABSurParam::InitInLimits(double tu, double tv, const NOXMABSurLimits& limits) {
  NOXMABSurParam low;
  NOXMABSurParam high;
  limits.GetLowAndHigh(low, high);
  Interpolate(tu, tv, low, high);
}

void NOXMABSurParam::Offset(const NOXMABMath2DVector& move) {
  NOXMABLocalParam u;
  NOXMABLocalParam v;
  // Both moves go into temporaries, so an error in either leaves this parameter unchanged.
  CheckedReference().OffsetU(GetLocalParamU(), move.x, u);
  CheckedReference().OffsetV(GetLocalParamV(), move.y, v);
  Set(u, v, reference_);
}

NOXMABSurParam NOXMABSurParam::Transform(const NOXMABMath2DTransformation& map) const {
  return {map.Apply(GetParams()), reference_};
}
