#pragma once

#include "hlr/framework/geometry/geometry.h"
#include "math/geometry/parameters/curve_limits.h"
#include "math/geometry/parameters/surface_param.h"

class NOXMABHLRSurface;

/// The curve of an edge in the parameter plane of a surface. It takes the same parameters as the edge's curve.
class NOXMABHLRPCurve : public NOXMABHLRGeometry {
 public:
  NOXMABHLRPCurve(NOXMABHLRTag tag, NOXMABHLRContainer* container, const NOXMABHLRSurface* surface,
                  const NOXMABHLRTransformation* transformation)
      : NOXMABHLRGeometry(tag, container, transformation), surface_(surface) {}

  virtual const NOXMABCrvParamReference* GetParamRef() const = 0;
  virtual NOXMABCrvLimits GetLimits() const = 0;
  /// Whether the pcurve is known to run along an isoline.
  virtual bool IsUConstant() const = 0;
  virtual bool IsVConstant() const = 0;
  virtual NOXMABSurParam EvalPoint(const NOXMABCrvParam& t) const = 0;
  /// The change of (u, v) per unit of `t`.
  virtual NOXMABMath2DVector EvalFirstDerivative(const NOXMABCrvParam& t) const = 0;

  const NOXMABHLRSurface* GetSurface() const { return surface_; }

 private:
  const NOXMABHLRSurface* surface_;
};
