/*
 * Checks the holders of evaluation results, whose mask decides which components may be read or
 * set. One test covers a single point of a curve or surface, the other a grid over u and v, where
 * grids left out of a new mask are hidden until Compact drops them.
 */
#include <gtest/gtest.h>

#include "math/geometry/evaluation/curve_evaluation.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"
#include "tests/support/geometry_checks.h"

namespace {

TEST(Evaluation, GivesOnlyTheComponentsOfItsMask) {
  NOXMABCrvEvalLocal curve(kCrvPoint | kCrvSecondDerivative);
  curve.SetSecondDerivative({1, 2, 3});
  EXPECT_EQ(curve.GetSecondDerivative(), NOXMABMathVector(1, 2, 3));
  EXPECT_RAISES_INTERNAL_ERROR(curve.SetFirstDerivative({}));
  // A holder made without a mask does not even have a point.
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABCrvEvalLocal().GetPoint());

  // A request counts orders of derivatives, so its third bit is not the normal.
  NOXMABSurEvalLocal surface(NOXMABSurEvalMask::FromRequest(4 | 8));
  surface.SetDuv({4, 5, 6});
  EXPECT_EQ(surface.GetDuv(), NOXMABMathVector(4, 5, 6));
  // Requested but not set, so it reads as zero and raises nothing.
  EXPECT_EQ(surface.GetDvvv(), NOXMABMathVector());
  EXPECT_RAISES_INTERNAL_ERROR(surface.GetNormal());
  EXPECT_RAISES_INTERNAL_ERROR(surface.SetDv({}));
}

TEST(Evaluation, OnAGridHasRowsAlongUAndKeepsGridsUntilCompacted) {
  NOXMABSurEvalLocal node(kSurPoint | kSurNormal);
  node.SetPoint({1, 2, 3});
  node.SetNormal({0, 0, 1});
  NOXMABSurEvalResult result;
  result.AllocateGrids(node.GetMask());
  result.Resize(2, 3);
  result.SetLocal(1, 2, node);
  // There are 2 rows of 3 nodes, so node (1, 2) has the index 1 * 3 + 2 = 5.
  EXPECT_EQ(result.GetPointGrid().GetPoint(5), node.GetPoint());
  EXPECT_RAISES_INTERNAL_ERROR(result.SetLocal(2, 1, node));

  // Hides the normals without dropping them: when the old mask returns, the normal set above can
  // be read again.
  result.AllocateGrids(kSurPoint);
  EXPECT_RAISES_INTERNAL_ERROR(result.GetNormalGrid());
  result.AllocateGrids(node.GetMask());
  NOXMABSurEvalLocal read;
  result.GetLocal(1, 2, read);
  EXPECT_EQ(read.GetNormal(), node.GetNormal());

  result.AllocateGrids(kSurPoint);
  result.Compact();
  result.AllocateGrids(node.GetMask());
  // Compact has dropped the hidden normals, so their grid starts empty, while the points were in
  // use and are kept.
  EXPECT_EQ(result.GetNormalGrid().GetVectorCount(), 0);
  EXPECT_EQ(result.GetPointGrid().GetPoint(1, 2), node.GetPoint());
}

}  // namespace
