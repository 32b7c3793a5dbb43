#pragma once

#include "hlr/framework/geometry/arc_reference.h"
#include "hlr/framework/geometry/pcurve.h"
#include "host/geometry/pcurve.h"

/// A kernel pcurve as the engine sees it: a function of the parameter of the edge's curve, not of the coedge's.
class MABHLRPCurveTOLM final : public NOXMABHLRPCurve {
 public:
  /// Borrows `equation`. `sense` is 1 when the coedge runs along the curve, else -1.
  MABHLRPCurveTOLM(NOXMABHLRTag tag, const pcurve& equation, NOXMABHLRContainer* container,
                   const NOXMABHLRSurface& surface, int sense);

  const NOXMABCrvParamReference* GetParamRef() const override { return &reference_; }
  NOXMABCrvLimits GetLimits() const override;
  bool IsUConstant() const override { return false; }
  bool IsVConstant() const override { return false; }
  NOXMABSurParam EvalPoint(const NOXMABCrvParam& t) const override;
  NOXMABMath2DVector EvalFirstDerivative(const NOXMABCrvParam& t) const override;

 private:
  const pcurve& equation_;
  const NOXMABSurParamReference* surfaceReference_;
  NOXMABHLRCrvParamRef reference_{2};
  int sense_;
};
