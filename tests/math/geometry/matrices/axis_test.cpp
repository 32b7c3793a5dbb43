/*
 * Checks how axes in space and in the plane are built from vectors that are neither of unit length
 * nor perpendicular, and what becomes of vectors that do not span the space.
 */
#include "math/geometry/matrices/axis.h"

#include "math/geometry/matrices/axis_2d.h"
#include "tests/support/geometry_checks.h"

namespace {

TEST(Axis, KeepsTheFirstVectorAndTheHandedness) {
  for (const double side : {1.0, -1.0}) {
    // The first vector is only normalised. Taking its part out of (0, 1, 1) leaves z, and the
    // third vector merely chooses between x and -x.
    const NOXMABMathAxis axis({1, 2, 3}, {0, 2, 0}, {0, 1, 1}, {side, 5, 5});
    EXPECT_TRUE(IsNear(axis.GetFirstVector(), NOXMABMathJ));
    EXPECT_TRUE(IsNear(axis.GetSecondVector(), NOXMABMathK));
    EXPECT_TRUE(IsNear(axis.GetThirdVector(), {side, 0, 0}));

    const NOXMABMath2DAxis planar({1, 2}, {0, 2}, {side, 5});
    EXPECT_TRUE(IsNear(planar.GetFirstVector(), NOXMABMath2DJ));
    EXPECT_TRUE(IsNear(planar.GetSecondVector(), {side, 0}));
  }
}

TEST(Axis, HandlesVectorsThatDoNotSpanSpace) {
  EXPECT_EQ(NOXMABMathAxis({}, {}, {}, {}).GetThirdVector(), NOXMABMathK);
  EXPECT_EQ(NOXMABMathAxis({}, {2, 0, 0}, {}, {}).GetThirdVector(), NOXMABMathVector());
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABMathAxis(NOXMABMathO, NOXMABMathJ));

  NOXMABMathAxis axis;
  // The three vectors have no z, so they span a plane at most. Set fails, yet it takes over the
  // origin and leaves the first vector at I.
  EXPECT_EQ(axis.Set({1, 2, 3}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}), kFailed);
  EXPECT_EQ(axis.GetOrigin(), NOXMABMathPoint(1, 2, 3));
  EXPECT_EQ(axis.GetFirstVector(), NOXMABMathI);
  EXPECT_EQ(NOXMABMath2DAxis({}, {1, 0}, {2, 0}).GetFirstVector(), NOXMABMath2DVector());
}

}  // namespace
