#pragma once

#include <optional>

#include "math/linear/interval/interval_nd.h"
#include "math/linear/matrix/square_matrix.h"
#include "math/linear/solver/newton_rollback.h"

/// A system F(x) = 0 of n equations in n unknowns. A subclass supplies `Evaluate`, and may replace the derivatives,
/// which are central differences, and the tests for convergence.
///
/// Points, values and gradients are arrays of n doubles. Row i of the Jacobian is the gradient of equation i.
class NOXMABMathSystem : public NOXMABVYXVirtual {
 public:
  explicit NOXMABMathSystem(int dimension) : dimension_(dimension) {}

  int GetDimension() const { return dimension_; }

  /// Damped Newton iteration from `x`, whose steps are kept in `domain`; true when `IsConverged` accepts the final `x`.
  /// `x` changes on failure too. After a success `values` and `jacobian` belong to the root.
  ///
  /// `values`, `previous` and `jacobian` are work space; nothing is allocated when all three are given. `singular`,
  /// unless null, tells whether the iteration stopped at a singular Jacobian, where it may still succeed.
  virtual bool NewtonFromPoint(const NOXMABMathIntervalND& domain, double* x, double* values, double* previous,
                               NOXMABMathNxNFullMatrix* jacobian, bool* singular);

  virtual void Evaluate(const double* x, double* values) = 0;
  /// Raises the internal error for a null matrix.
  virtual void EvaluateDerivatives(const double* x, NOXMABMathNxNFullMatrix* jacobian);
  virtual void EvaluateWithDerivatives(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian);

  /// Whether `values`, which are F(x), are small beside `x` and the Jacobian, which may be null. `residual` is what the
  /// iteration tries to decrease; a residual of 0 ends it.
  virtual bool IsConverged(const double* x, const double* values, double& residual,
                           const NOXMABMathNxNFullMatrix* jacobian);
  /// A looser test with fixed bounds.
  virtual bool IsNearlyConverged(const double* x, const double* values, double& residual,
                                 const NOXMABMathNxNFullMatrix* jacobian);
  /// The relative tolerance of this class's `IsConverged`.
  virtual void SetTolerance(double tolerance) { tolerance_ = tolerance; }

  /// From now on a failed iteration leaves in `x` the point where it turned back.
  virtual void EnableRollback();
  /// Why the last iteration turned back: see `NewtonRollback::ratio`. Raises the internal error before
  /// `EnableRollback`.
  virtual double GetRollbackRatio() const;

  /// One equation on its own.
  virtual double EvalValue(int equation, const double* x);
  virtual void EvalGradient(int equation, const double* x, double* gradient);
  virtual void EvalValueAndGradient(int equation, const double* x, double& value, double* gradient);
  virtual double EvalDerivative(int equation, int variable, const double* x);
  virtual double EvalSecondDerivative(int equation, int firstVariable, int secondVariable, const double* x);

 protected:
  /// Null before `EnableRollback`.
  NewtonRollback* GetRollback() { return rollback_ ? &*rollback_ : nullptr; }

 private:
  int dimension_;
  double tolerance_ = 1e-12;
  std::optional<NewtonRollback> rollback_;
};
