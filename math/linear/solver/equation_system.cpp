/*
 * Supplies the default behaviour of an equation system on top of the subclass's `Evaluate`.
 * Derivatives are central differences of it, and the single-equation queries pick their entry out
 * of a full evaluation or Jacobian. The Newton entry point lends missing work space and hands the
 * iteration to `NewtonIteration`. Both convergence tests compare squared norms, so no square root
 * of the residual is taken.
 */
#include "math/linear/solver/equation_system.h"

#include <numeric>

#include "math/linear/solver/newton_iteration.h"

namespace {

/// Half the width of a central difference, whatever the size of the variable.
constexpr double kDifferenceStep = 2e-6;

constexpr double kNearTolerancePerUnknown = 1e-8;
constexpr double kNearTolerancePerSlope = 1e-7;

using WorkVector = SmallArray<double, 8>;

double SumOfSquares(const double* values, int count) { return std::inner_product(values, values + count, values, 0.0); }

double SquareNorm(const NOXMABMathNxNFullMatrix* matrix) { return matrix != nullptr ? Square(matrix->Norm()) : 0; }

}  // namespace

bool NOXMABMathSystem::NewtonFromPoint(const NOXMABMathIntervalND& domain, double* x, double* values, double* previous,
                                       NOXMABMathNxNFullMatrix* jacobian, bool* singular) {
  // The qualified call bypasses virtual dispatch, so an override that delegates here is not
  // entered again. It recurses once at most, since all three pointers are then set. The local
  // buffers die on return, so a caller who wants the values or Jacobian at the root must pass its
  // own.
  if (values == nullptr || previous == nullptr || jacobian == nullptr) {
    WorkVector ownValues(dimension_);
    WorkVector ownPrevious(dimension_);
    NOXMABMathNxNFullMatrix ownJacobian(dimension_);
    return NOXMABMathSystem::NewtonFromPoint(domain, x, values ? values : ownValues.data(),
                                             previous ? previous : ownPrevious.data(),
                                             jacobian ? jacobian : &ownJacobian, singular);
  }
  NewtonIteration iteration(*this, *this, domain, {x, values, previous, jacobian, GetRollback()});
  const bool converged = iteration.Run();
  if (singular != nullptr) *singular = iteration.StoppedAtSingularJacobian();
  return converged;
}

void NOXMABMathSystem::EvaluateDerivatives(const double* x, NOXMABMathNxNFullMatrix* jacobian) {
  Require(jacobian != nullptr);
  // Works on a copy, so the caller's `x` stays as it was. Each column costs two evaluations, 2n in
  // all.
  WorkVector point(x, dimension_);
  WorkVector ahead(dimension_);
  WorkVector behind(dimension_);
  for (int j = 0; j < dimension_; ++j) {
    point[j] = x[j] + kDifferenceStep;
    Evaluate(point.data(), ahead.data());
    point[j] = x[j] - kDifferenceStep;
    Evaluate(point.data(), behind.data());
    // Without this the next columns would be taken at a displaced point.
    point[j] = x[j];
    for (int i = 0; i < dimension_; ++i) jacobian->SetCoefficient(i, j, (ahead[i] - behind[i]) / (2 * kDifferenceStep));
  }
}

void NOXMABMathSystem::EvaluateWithDerivatives(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian) {
  Evaluate(x, values);
  EvaluateDerivatives(x, jacobian);
}

bool NOXMABMathSystem::IsConverged(const double* x, const double* values, double& residual,
                                   const NOXMABMathNxNFullMatrix* jacobian) {
  // Set whatever the verdict, because the iteration goes on working with it.
  residual = SumOfSquares(values, dimension_);
  // With tolerance 1e-12, x = (3, 4) and no Jacobian the bound is 26e-24, so |F| must stay below
  // about 5.1e-12.
  return tolerance_ * (1 + SumOfSquares(x, dimension_) + SquareNorm(jacobian)) * tolerance_ > residual;
}

bool NOXMABMathSystem::IsNearlyConverged(const double* x, const double* values, double& residual,
                                         const NOXMABMathNxNFullMatrix* jacobian) {
  residual = SumOfSquares(values, dimension_);
  // Independent of `SetTolerance`. For x = (3, 4) and no Jacobian the bound is 2.6e-15 + 1e-14, so
  // |F| may reach about 1.1e-7.
  return Square(kNearTolerancePerUnknown) * (1 + SumOfSquares(x, dimension_)) +
             Square(kNearTolerancePerSlope) * (1 + SquareNorm(jacobian)) >
         residual;
}

void NOXMABMathSystem::EnableRollback() {
  // A repeated call keeps the point and ratio already stored.
  if (!rollback_) rollback_ = NewtonRollback{.point = std::vector<double>(dimension_)};
}

double NOXMABMathSystem::GetRollbackRatio() const {
  Require(rollback_.has_value());
  return rollback_->ratio;
}

double NOXMABMathSystem::EvalValue(int equation, const double* x) {
  WorkVector values(dimension_);
  Evaluate(x, values.data());
  return values[equation];
}

void NOXMABMathSystem::EvalGradient(int equation, const double* x, double* gradient) {
  NOXMABMathNxNFullMatrix jacobian(dimension_);
  // Goes through the virtual method, so a subclass with exact derivatives serves the
  // single-equation queries too.
  EvaluateDerivatives(x, &jacobian);
  for (int j = 0; j < dimension_; ++j) gradient[j] = jacobian.GetCoefficient(equation, j);
}

void NOXMABMathSystem::EvalValueAndGradient(int equation, const double* x, double& value, double* gradient) {
  value = EvalValue(equation, x);
  EvalGradient(equation, x, gradient);
}

double NOXMABMathSystem::EvalDerivative(int equation, int variable, const double* x) {
  WorkVector gradient(dimension_);
  EvalGradient(equation, x, gradient.data());
  return gradient[variable];
}

double NOXMABMathSystem::EvalSecondDerivative(int equation, int firstVariable, int secondVariable, const double* x) {
  WorkVector point(x, dimension_);
  point[secondVariable] += kDifferenceStep;
  const double ahead = EvalDerivative(equation, firstVariable, point.data());
  // Twice the step, since the point already stands one step ahead.
  point[secondVariable] -= 2 * kDifferenceStep;
  const double behind = EvalDerivative(equation, firstVariable, point.data());
  // With the default derivatives this nests two differences, dividing values of F by 1.6e-11 in
  // all: rounding of 1e-16 in F shows up as roughly 1e-5 here.
  return (ahead - behind) / (2 * kDifferenceStep);
}
