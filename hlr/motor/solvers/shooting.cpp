/*
 * Solves for the two parameters at which two points coincide as seen along the view. A derived
 * system supplies the gap between the points in space and its derivatives, and the shared code
 * reduces them to components along the two vectors of the view frame, so that a distance in depth
 * does not count. Solve runs Newton's iteration on these two equations.
 */
#include "hlr/motor/solvers/shooting.h"

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/geometry/surface.h"

void ShootingSystem::Store(const NOXMABMathVector& gap, double* values) const {
  values[0] = Dot(gap, frame_.first);
  values[1] = Dot(gap, frame_.second);
}

void ShootingSystem::EvaluateDerivatives(const double* x, NOXMABMathNxNFullMatrix* jacobian) {
  double values[2];
  EvaluateWithDerivatives(x, values, jacobian);
}

void ShootingSystem::EvaluateWithDerivatives(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian) {
  const auto [gap, byFirst, bySecond] = Differentiate(x);
  Store(gap, values);
  // One row for each equation: both derivatives of the first component, then both of the second.
  const double rows[] = {Dot(byFirst, frame_.first), Dot(bySecond, frame_.first), Dot(byFirst, frame_.second),
                         Dot(bySecond, frame_.second)};
  if (jacobian) jacobian->SetCoefficients(rows);
}

bool ShootingSystem::IsConverged(const double*, const double* values, double& residual,
                                 const NOXMABMathNxNFullMatrix*) {
  // With a tolerance of 0.01, values of 0.004 and -0.005 add up to 0.009 and converge; 0.008 and
  // 0.005 do not, though each alone is within it.
  residual = std::abs(values[0]) + std::abs(values[1]);
  if (residual <= gapTolerance_) residual = 0;
  return residual == 0;
}

std::optional<NOXMABMath2DPoint> ShootingSystem::Solve(const NOXMABMath2DPoint& start, const NOXMABMath2DPoint& low,
                                                       const NOXMABMath2DPoint& high) {
  const double bounds[] = {low.x, high.x, low.y, high.y};
  // Holds the start on entry and the solution afterwards, and is read back only on success.
  double x[] = {start.x, start.y};
  double values[2];
  double previous[2];
  NOXMABMathNxNFullMatrix jacobian(2);
  if (!NewtonFromPoint(NOXMABMathIntervalND(2, bounds), x, values, previous, &jacobian, nullptr)) return std::nullopt;
  return NOXMABMath2DPoint(x);
}

NOXMABMathVector NOXcShootingCrvCrv::Gap(const double* x) const {
  return second_.EvalPoint({x[1], second_.GetParamRef()}) - first_.EvalPoint({x[0], first_.GetParamRef()});
}

ShootingSystem::GapWithDerivatives NOXcShootingCrvCrv::Differentiate(const double* x) const {
  const NOXMABCrvEvalLocal first = first_.Eval({x[0], first_.GetParamRef()}, kCrvPoint | kCrvFirstDerivative);
  const NOXMABCrvEvalLocal second = second_.Eval({x[1], second_.GetParamRef()}, kCrvPoint | kCrvFirstDerivative);
  // The gap runs from the first curve to the second, so moving along the first shortens it by that
  // curve's derivative: hence the minus.
  return {second.GetPoint() - first.GetPoint(), -first.GetFirstDerivative(), second.GetFirstDerivative()};
}

NOXMABMathVector NOXcShootingPtSurf::Gap(const double* x) const {
  return surface_.EvalPoint({x[0], x[1], surface_.GetParamRef()}) - point_;
}

ShootingSystem::GapWithDerivatives NOXcShootingPtSurf::Differentiate(const double* x) const {
  NOXMABSurEvalLocal result;
  surface_.Eval({x[0], x[1], surface_.GetParamRef()}, kSurPoint | kSurFirstDerivatives, result);
  return {result.GetPoint() - point_, result.GetDu(), result.GetDv()};
}
