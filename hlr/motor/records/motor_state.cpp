/*
 * Derives a run's tolerances from two lengths and creates the shared surface evaluation on demand.
 */
#include "hlr/motor/records/motor_state.h"

#include "host/services/math_functions.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"

NOXcTolerances NOXcTolerances::For(double tolerance, double sag) {
  // With 11 steps a turn, a quarter step is 360 / 44, about 8.2 degrees (cosine 0.990), and a half
  // step about 16.4 (0.959).
  const double cosQuarterStep = tolm_cos(kTwoPi / (4 * ArcSteps));
  const double cosHalfStep = tolm_cos(kTwoPi / (2 * ArcSteps));
  return {.Tol = tolerance,
          .Tol10 = 10 * tolerance,
          .Tol2 = Square(tolerance),
          .Sag2 = Square(sag),
          .CosQuarterStep = cosQuarterStep,
          .CosHalfStep = cosHalfStep,
          .CosQuarterStep2 = Square(cosQuarterStep),
          .CosHalfStep2 = Square(cosHalfStep)};
}

NOXMABSurEvalResult& SharedSurfaceEval() {
  if (!motorState.surfaceEval) motorState.surfaceEval = new NOXMABSurEvalResult;
  return *motorState.surfaceEval;
}
