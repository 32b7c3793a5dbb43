#pragma once

#include <optional>

#include "hlr/motor/view/view.h"
#include "math/linear/solver/equation_system.h"

/// Two equations in two unknowns, which say that two points coincide across the view.
class ShootingSystem : public NOXMABMathSystem {
 public:
  void Evaluate(const double* x, double* values) final { Store(Gap(x), values); }
  void EvaluateDerivatives(const double* x, NOXMABMathNxNFullMatrix* jacobian) final;
  void EvaluateWithDerivatives(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian) final;

  /// The residual is the sum of the two magnitudes, and 0 once that is within the tolerance.
  bool IsConverged(const double* x, const double* values, double& residual,
                   const NOXMABMathNxNFullMatrix* jacobian) final;
  bool IsNearlyConverged(const double* x, const double* values, double& residual,
                         const NOXMABMathNxNFullMatrix* jacobian) final {
    return IsConverged(x, values, residual, jacobian);
  }

  /// The search for all roots of a domain stays beside the iteration below.
  using NOXMABMathSystem::Solve;
  /// Newton's iteration from `start` within the box from `low` to `high`. All three are global parameters.
  std::optional<NOXMABMath2DPoint> Solve(const NOXMABMath2DPoint& start, const NOXMABMath2DPoint& low,
                                         const NOXMABMath2DPoint& high);

 protected:
  /// The vector between the two points, and its derivatives by the two unknowns.
  struct GapWithDerivatives {
    NOXMABMathVector gap;
    NOXMABMathVector byFirst;
    NOXMABMathVector bySecond;
  };

  ShootingSystem(const ViewFrame& frame, double tolerance)
      : NOXMABMathSystem(2), frame_(frame), gapTolerance_(tolerance) {}

 private:
  virtual NOXMABMathVector Gap(const double* x) const = 0;
  virtual GapWithDerivatives Differentiate(const double* x) const = 0;

  void Store(const NOXMABMathVector& gap, double* values) const;

  ViewFrame frame_;
  double gapTolerance_;
};

/// Where two curves cross as seen from the eye. The unknowns are their parameters.
class NOXcShootingCrvCrv final : public ShootingSystem {
 public:
  NOXcShootingCrvCrv(const NOXMABHLRCurve& first, const NOXMABHLRCurve& second, const ViewFrame& frame,
                     double tolerance)
      : ShootingSystem(frame, tolerance), first_(first), second_(second) {}

 private:
  NOXMABMathVector Gap(const double* x) const override;
  GapWithDerivatives Differentiate(const double* x) const override;

  const NOXMABHLRCurve& first_;
  const NOXMABHLRCurve& second_;
};

/// Where the line of sight through a point meets a surface. The unknowns are u and v.
class NOXcShootingPtSurf final : public ShootingSystem {
 public:
  NOXcShootingPtSurf(const NOXMABMathPoint& point, const NOXMABHLRSurface& surface, const ViewFrame& frame,
                     double tolerance)
      : ShootingSystem(frame, tolerance), point_(point), surface_(surface) {}

 private:
  NOXMABMathVector Gap(const double* x) const override;
  GapWithDerivatives Differentiate(const double* x) const override;

  NOXMABMathPoint point_;
  const NOXMABHLRSurface& surface_;
};
