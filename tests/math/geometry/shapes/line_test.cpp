/*
 * Checks evaluation, projection, distance and intersection of lines in space and in the plane
 * against known points. Each test builds its own lines and reads results through out parameters
 * such as t, otherT and incidence. Later calls overwrite these, so the order of calls inside a
 * test matters.
 */
#include "math/geometry/shapes/line.h"

#include "math/geometry/shapes/line_2d.h"
#include "tests/support/geometry_checks.h"

namespace {

using Line = NOXMABMathLine;
using Point = NOXMABMathPoint;
using Vector = NOXMABMathVector;

TEST(Line, RunsFromItsFirstPointToItsSecond) {
  Line line(Point(1, 1, 1), Point(1, 4, 5));
  EXPECT_TRUE(IsNear(line.Evaluate(2), {1, 7, 9}));
  EXPECT_DOUBLE_EQ(line.GetParameter({3, 7, 9}), 2);
  EXPECT_TRUE(IsNear(line.Project({3, 7, 9}), {1, 7, 9}));
  EXPECT_DOUBLE_EQ(line.Distance({3, 7, 9}), 2);
  double t = 0;
  // The point lies at parameter 2, which is clamped to 1, and from there it is 5 away: a tolerance
  // of 4.9 fails and 5.1 passes. t is written even on failure.
  EXPECT_FALSE(line.ProjectInRange({1, 7, 9}, t, 4.9, 0, 1));
  EXPECT_EQ(t, 1);
  EXPECT_TRUE(line.ProjectInRange({1, 7, 9}, t, 5.1, 0, 1));

  // Reversing swaps the two ends, so the origin becomes (1, 4, 5) and t turns into 1 - t: the old
  // parameter 2 is now -1.
  line.Reverse();
  EXPECT_TRUE(IsNear(line.Evaluate(-1), {1, 7, 9}));
  line.SetScale(-10);
  EXPECT_TRUE(IsNear(line.Evaluate(0.5), {1, 7, 9}));
}

TEST(Line, RefusesToBecomeAPoint) {
  EXPECT_RAISES_INTERNAL_ERROR(Line(Point(1, 2, 3), Point(1, 2, 3)));
  Line line;
  EXPECT_EQ(line.TrySetScale(1e-15), kFailed);
  EXPECT_EQ(line.TrySetDirection({}), kFailed);
  // The refused setters must leave the default line, the x axis with unit scale, as it was.
  EXPECT_EQ(line.Evaluate(2), Point(2, 0, 0));
  EXPECT_EQ(line.Set({}, {}), kFailed);
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABMath2DLine().SetScaleOrRaise(0));
}

TEST(Line, FindsTheClosestPointsOfAnother) {
  const Vector along(2, 1, 0);
  const Vector otherAlong(1, 3, 0);
  const Line line(Point(1, 1, 1) - 0.5 * along, along);
  const Line other(Point(1, 1, 1.25) + 2 * otherAlong, otherAlong);
  double t = 0;
  double otherT = 0;
  Incidence incidence;
  EXPECT_NEAR(line.GetDistance(other, t, otherT, incidence), 0.25, 1e-12);
  EXPECT_EQ(incidence, Incidence::kTransverse);
  EXPECT_TRUE(IsNear(Coordinates2D(t, otherT), {0.5, -2}));

  EXPECT_FALSE(line.Intersect(other, -3, 0, 0, 1, 0.2, otherT, t));
  EXPECT_FALSE(line.Intersect(other, -1, 0, 0, 1, 0.3, otherT, t));
  // The closest parameter 0.5 is below the range and is clamped to 0.51, leaving a gap of about
  // 0.251, within 0.3. The other line's range and result come before this line's.
  EXPECT_TRUE(line.Intersect(other, -3, 0, 0.51, 1, 0.3, otherT, t));
  EXPECT_TRUE(IsNear(Coordinates2D(t, otherT), {0.51, -2}));

  EXPECT_EQ(Line().GetDistance(Line(Point(5, 0, 2), Vector(-3, 0, 0)), t, otherT, incidence), 2);
  EXPECT_EQ(incidence, Incidence::kParallel);
  line.GetDistance(line, t, otherT, incidence);
  EXPECT_EQ(incidence, Incidence::kCoincident);
  // Coincident lines have no single common point, so the answer is false although they overlap.
  EXPECT_FALSE(Line().Intersect(Line(), 0, 1, 0, 1, 1, otherT, t));
}

TEST(Line2D, IntersectsAnother) {
  using Point2D = NOXMABMath2DPoint;
  const NOXMABMath2DLine line(Point2D(1, 1), Point2D(4, 5));
  double t = 0;
  double otherT = 0;
  EXPECT_EQ(line.Intersect({Point2D(8, 7), Point2D(9, 5)}, otherT, t), Incidence::kTransverse);
  EXPECT_TRUE(IsNear(Coordinates2D(t, otherT), {2, -1}));
  EXPECT_EQ(line.Intersect({Point2D(7, 9), Point2D(1, 1)}, otherT, t), Incidence::kCoincident);
  EXPECT_EQ(line.Intersect({Point2D(0, 0), NOXMABMath2DDirection(3, 4)}, otherT, t), Incidence::kParallel);
}

}  // namespace
