/*
 * Checks Newton's method on small systems that supply values but no derivatives. CircleAndLine has
 * two unknowns, and OneEquation wraps a function of one unknown and keeps the final x and the
 * singular flag for inspection. The cases cover clamping to the box, rollback, singular Jacobians
 * and the step limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "math/linear/solver/equation_system.h"
#include "tests/support/geometry_checks.h"

namespace {

struct CircleAndLine : NOXMABMathSystem {
  CircleAndLine() : NOXMABMathSystem(2) {}

  void Evaluate(const double* x, double* values) override {
    values[0] = x[0] * x[0] + x[1] * x[1] - 25;
    values[1] = x[0] - x[1] - 1;
  }
};

struct OneEquation : NOXMABMathSystem {
  explicit OneEquation(std::function<double(double)> function) : NOXMABMathSystem(1), function(std::move(function)) {}

  void Evaluate(const double* at, double* values) override { values[0] = function(at[0]); }

  bool SolveFrom(double start, double min, double max) {
    const double bounds[] = {min, max};
    // Newton works on x in place, so it shows where the search ended even after a failure.
    x = start;
    return NewtonFromPoint({1, bounds}, &x, nullptr, nullptr, nullptr, &singular);
  }

  std::function<double(double)> function;
  double x = 0;
  bool singular = false;
};

TEST(Newton, FindsTheNearerCrossingAndLeavesItsJacobian) {
  const double bounds[] = {-10, 10, -10, 10};
  // The circle and the line cross at (4, 3) and (-3, -4).
  for (const auto& [start, root] : {std::pair(6.0, 4.0), {-1, -3}}) {
    double x[] = {start, start};
    double values[2], previous[2];
    NOXMABMathNxNFullMatrix jacobian(2);
    ASSERT_TRUE(CircleAndLine().NewtonFromPoint({2, bounds}, x, values, previous, &jacobian, nullptr));
    EXPECT_NEAR(x[0], root, 1e-12);
    EXPECT_NEAR(x[1], root - 1, 1e-12);
    EXPECT_NEAR(jacobian.GetCoefficient(0, 1), 2 * x[1], 1e-8);
  }
}

TEST(Newton, HalvesStepsThatWouldDiverge) {
  OneEquation equation([](double x) { return std::atan(x); });
  equation.EnableRollback();
  // From 2 the full step is about -5.54 and lands at -3.54, where atan is larger in size than at
  // the start. Half of it lands near -0.77, where it is smaller.
  ASSERT_TRUE(equation.SolveFrom(2, -100, 100));
  EXPECT_NEAR(equation.x, 0, 1e-12);
  EXPECT_EQ(equation.GetRollbackRatio(), NewtonRollback::kResidualDidNotDecrease);
}

TEST(Newton, GoesOnFromAClampedStepOnlyWhileHalfOfItIsLeft) {
  OneEquation equation([](double x) { return x * x - 4; });
  // The first step from 0.5 is 3.75 long. The bound 3 leaves 2.5 of it, more than half, while 2.1
  // leaves 1.6, less than half, and the search ends there although the root 2 is inside.
  EXPECT_TRUE(equation.SolveFrom(0.5, 0, 3));
  EXPECT_FALSE(equation.SolveFrom(0.5, 0, 2.1));
  EXPECT_EQ(equation.x, 2.1);
}

TEST(Newton, RollsBackToARootOutsideTheBox) {
  OneEquation equation([](double x) { return 2 * (x - 5); });
  EXPECT_RAISES_INTERNAL_ERROR(equation.GetRollbackRatio());
  equation.EnableRollback();
  // The full step from 0 leads to the root 5, outside the box: the call fails but x still ends up
  // there.
  EXPECT_FALSE(equation.SolveFrom(0, -1, 1));
  EXPECT_NEAR(equation.x, 5, 1e-8);
  EXPECT_NEAR(equation.GetRollbackRatio(), 0.25, 1e-8);

  EXPECT_TRUE(equation.SolveFrom(5 - 1e-13, 0, 5 - 1e-13)) << "a converged point on the boundary";
}

TEST(Newton, ReportsASingularJacobianAndMayStillSucceed) {
  for (const double offset : {0, 1}) {
    OneEquation equation([offset](double x) { return x * x + offset; });
    // The derivative is zero at the start, so x cannot move. With offset 0 it is already a root,
    // with offset 1 it is not.
    EXPECT_EQ(equation.SolveFrom(0, -1, 1), offset == 0);
    EXPECT_TRUE(equation.singular);
    EXPECT_EQ(equation.x, 0);
  }
}

TEST(Newton, GivesUpAfterFortySteps) {
  OneEquation equation([](double x) { return 1e30 * std::exp(-x); });
  // For this function each Newton step is exactly 1, so forty steps lead from 0 to 40, where the
  // value is still about 4e12.
  EXPECT_FALSE(equation.SolveFrom(0, 0, 100));
  EXPECT_NEAR(equation.x, 40, 1e-6);
}

TEST(EquationSystem, DifferentiatesSingleEquations) {
  CircleAndLine system;
  const double x[] = {0.25, 2};
  double value = 0, gradient[2];
  system.EvalValueAndGradient(1, x, value, gradient);
  EXPECT_EQ(value, -2.75);
  EXPECT_NEAR(gradient[1], -1, 1e-9);
  // Second derivatives of the circle equation: 2 for y twice, and 0 for x and y mixed.
  EXPECT_NEAR(system.EvalSecondDerivative(0, 1, 1, x), 2, 1e-2);
  EXPECT_NEAR(system.EvalSecondDerivative(0, 0, 1, x), 0, 1e-2);
}

}  // namespace
