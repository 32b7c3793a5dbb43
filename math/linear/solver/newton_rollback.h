#pragma once

#include <vector>

/// Where a Newton iteration was heading when it turned back.
struct NewtonRollback {
  static constexpr double kNeverTurnedBack = -1;
  static constexpr double kResidualDidNotDecrease = 1e12;
  static constexpr double kLargestRatio = 1e15;

  /// The last point aimed at outside the domain; without one, the first whose residual did not decrease.
  std::vector<double> point;
  /// For a step that left the domain, its squared length over the residual; otherwise one of the first two constants.
  double ratio = kNeverTurnedBack;
};
