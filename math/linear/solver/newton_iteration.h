#pragma once

#include <algorithm>

#include "math/geometry/vectors/constants.h"
#include "math/linear/solver/equation_system.h"

/// What a Newton iteration works in; all of it is borrowed. The arrays hold one double for each unknown.
struct NewtonWorkspace {
  double* x;  ///< The start, and then the result.
  double* values;
  double* previous;
  NOXMABMathNxNFullMatrix* jacobian;
  NewtonRollback* rollback;  ///< May be null.
};

/// One run of Newton's method in a box. A step that does not decrease the residual is halved, and one that leaves the
/// box is clamped; the start is not. It goes on for as long as the residual decreases, so even a converged start takes
/// a step.
///
/// `Equations` has the `EvaluateWithDerivatives` and `IsConverged` of a `NOXMABMathSystem`. It is `system` itself, or
/// equations derived from it, in which case `system` still judges a converged point that the boundary has held back.
template <class Equations>
class NewtonIteration {
 public:
  static constexpr int kDefaultIterationLimit = 40;

  NewtonIteration(Equations& equations, NOXMABMathSystem& system, const NOXMABMathIntervalND& domain,
                  const NewtonWorkspace& work)
      : equations_(equations), system_(system), domain_(domain), work_(work), dimension_(system.GetDimension()) {}

  /// Whether it converged.
  bool Run(int iterationLimit = kDefaultIterationLimit) {
    if (work_.rollback != nullptr) work_.rollback->ratio = NewtonRollback::kNeverTurnedBack;
    for (int iteration = 0; iteration < iterationLimit && !singular_; ++iteration) {
      const bool converged = Measure(equations_, work_.jacobian);
      if (iteration > 0 && (residual_ == 0 || residual_ >= acceptedResidual_)) {
        if (converged) return true;
        if (!HalveStep()) return Fail();
      } else if (TakeStep() && !domain_.Contains(work_.x) && !ClampStep()) {
        return (converged && Measure(system_, work_.jacobian)) || Fail();
      }
    }
    return Measure(equations_, nullptr) || Fail();
  }

  bool StoppedAtSingularJacobian() const { return singular_; }

 private:
  /// Evaluates at x, and tests for convergence relative to `scale`.
  template <class Measured>
  bool Measure(Measured& equations, const NOXMABMathNxNFullMatrix* scale) {
    equations.EvaluateWithDerivatives(work_.x, work_.values, work_.jacobian);
    return equations.IsConverged(work_.x, work_.values, residual_, scale);
  }

  /// Accepts x and moves on from it, leaving the negated step in the values. False when there is no step.
  bool TakeStep() {
    std::copy_n(work_.x, dimension_, work_.previous);
    acceptedResidual_ = residual_;
    singular_ = work_.jacobian->Solve(work_.values, 1) == SolverStatus::kSingular;
    if (singular_) return false;
    for (int i = 0; i < dimension_; ++i) work_.x[i] -= work_.values[i];
    return true;
  }

  /// False when nothing is left of the step.
  bool HalveStep() {
    if (!turnedBack_) TurnBack(NewtonRollback::kResidualDidNotDecrease);
    double squareStep = 0;
    for (int i = 0; i < dimension_; ++i) {
      const double back = work_.previous[i] - work_.x[i];
      squareStep += back * back;
      work_.x[i] += back / 2;
    }
    return !(squareStep < kMathSquareEpsilon);
  }

  /// False when less than half of the step is left.
  bool ClampStep() {
    double squareStep = 0;
    for (int i = 0; i < dimension_; ++i) squareStep += Square(work_.values[i]);
    const bool ratioIsHuge = squareStep / NewtonRollback::kLargestRatio >= residual_;
    TurnBack(ratioIsHuge ? NewtonRollback::kLargestRatio : squareStep / residual_);

    double squareMove = 0;
    for (int i = 0; i < dimension_; ++i) {
      work_.x[i] = std::min(std::max(work_.x[i], domain_.GetMin(i)), domain_.GetMax(i));
      squareMove += Square(work_.x[i] - work_.previous[i]);
    }
    return !(squareStep / 4 > squareMove);
  }

  void TurnBack(double ratio) {
    turnedBack_ = true;
    if (work_.rollback == nullptr) return;
    std::copy_n(work_.x, dimension_, work_.rollback->point.begin());
    work_.rollback->ratio = ratio;
  }

  bool Fail() {
    if (turnedBack_ && work_.rollback != nullptr) std::copy_n(work_.rollback->point.begin(), dimension_, work_.x);
    return false;
  }

  Equations& equations_;
  NOXMABMathSystem& system_;
  const NOXMABMathIntervalND& domain_;
  NewtonWorkspace work_;
  int dimension_;
  double residual_ = 0;
  double acceptedResidual_ = 0;
  bool turnedBack_ = false;
  bool singular_ = false;
};
