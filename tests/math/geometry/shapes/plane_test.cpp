/*
 * Checks how planes are built, how they refuse degenerate axes and how they meet lines and other
 * planes. Fixed planes cover construction and tolerances, while random ones cover intersection at
 * a point chosen beforehand. A Vector often serves as three out parameters, so one comparison
 * covers them all.
 */
#include "math/geometry/shapes/plane.h"

#include "tests/support/geometry_checks.h"

namespace {

using Line = NOXMABMathLine;
using Plane = NOXMABMathPlane;
using Point = NOXMABMathPoint;
using Vector = NOXMABMathVector;

TEST(Plane, MakesItsAxesOrthonormal) {
  const Point origin(1, 2, 3);
  // All four are the plane x = 1 with axes y and z. In the second, (0, 5, 1) loses its part along
  // y and becomes z.
  for (const Plane& plane :
       {Plane(origin, Vector(0, 2, 0), Vector(0, 0, 3)), Plane(origin, Vector(0, 2, 0), Vector(0, 5, 1)),
        Plane(origin, Vector(4, 0, 0)), Plane(origin, Point(1, 9, 3), Point(1, -4, 5))}) {
    EXPECT_TRUE(IsNear(plane.Evaluate(10, 20), {1, 12, 23}));
    EXPECT_TRUE(IsNear(plane.Project({-2, 5, 6}), {1, 5, 6}));
    EXPECT_DOUBLE_EQ(plane.Distance({-2, 5, 6}), 3);
  }
}

TEST(Plane, RefusesAxesThatSpanNoPlane) {
  for (const Vector& v : {Vector(0, -2, 0), Vector()}) {
    EXPECT_RAISES_INTERNAL_ERROR(Plane(NOXMABMathO, NOXMABMathJ, v));
    Plane plane;
    EXPECT_EQ(plane.TrySetDirections(v, NOXMABMathJ), kFailed);
    EXPECT_EQ(plane.Set({0, 0, 5}, v, NOXMABMathJ), kFailed);
    // Set reports failure and keeps the old axes, yet the new origin (0, 0, 5) has taken effect.
    EXPECT_EQ(plane.Evaluate(1, 2), Point(1, 2, 5));
  }
  EXPECT_RAISES_INTERNAL_ERROR(Plane(Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2)));
}

TEST(Plane, MeetsLinesAndPlanesAtKnownPoints) {
  RandomGeometry random;
  for (int trial = 0; trial < 20; ++trial) {
    const Plane plane{random.Point(), random.Vector()};
    const Point common = plane.Evaluate(2, -3);
    const Vector direction = random.Vector();
    Vector found;
    // The line starts four directions before the common point, so its parameter there is 4,
    // followed by the plane parameters 2 and -3.
    ASSERT_EQ(plane.IntersectLine(Line(common - 4 * direction, direction), found.x, found.y, found.z),
              Incidence::kTransverse);
    EXPECT_TRUE(IsNear(found, {4, 2, -3}, 1e-10));

    Line line;
    ASSERT_EQ(plane.IntersectPlane(Plane(common, direction), line), Incidence::kTransverse);
    EXPECT_TRUE(IsNear(line.Evaluate(1) - line.GetOrigin(), Cross(plane.GetNormal(), direction).Normalized()));
    EXPECT_NEAR(line.Distance(common), 0, 1e-10);
    // The origin of the resulting line is its point closest to the world origin.
    EXPECT_NEAR(line.GetParameter(NOXMABMathO), 0, 1e-10);
  }
}

TEST(Plane, TellsParallelFromCoincident) {
  for (const auto& [height, incidence] : {std::pair{1e-13, Incidence::kCoincident}, {1e-11, Incidence::kParallel}}) {
    Line line(Point(3, 4, height), Vector(1, 1, 0));
    Vector found;
    EXPECT_EQ(kPlaneXY.IntersectLine(line, found.x, found.y, found.z), incidence);
    // This call overwrites line, so it must follow the line test above. Without a transverse
    // intersection line becomes the default x axis.
    EXPECT_EQ(kPlaneXY.IntersectPlane(Plane(line.GetOrigin(), -NOXMABMathK), line), incidence);
    EXPECT_EQ(line.Evaluate(1), Point(1, 0, 0));
  }
}

}  // namespace
