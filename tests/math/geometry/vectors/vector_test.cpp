/*
 * Checks vectors, unit directions and points in two and three dimensions, chiefly at the edges:
 * null vectors, nearly unit lengths, tolerances of angular tests and arguments that alias. The
 * tests are independent and compare fixed inputs with known results.
 */
#include "tests/support/geometry_checks.h"

namespace {

using Vector = NOXMABMathVector;
using Vector2D = NOXMABMath2DVector;

TEST(Vector, NormalizesAllButNullAndUnitVectors) {
  EXPECT_TRUE(IsNear(Vector(3, 4, 0).Normalized(), {0.6, 0.8, 0}, 1e-15));
  EXPECT_EQ(Vector().Normalized(), Vector());
  // Dividing by the length would give exactly 1, so equality shows that a nearly unit vector is
  // left as it is.
  EXPECT_EQ(Vector(1 + 4e-16, 0, 0).Normalized().x, 1 + 4e-16);
  EXPECT_TRUE(IsNear(Vector2D(-3, 4).Normalized(), {-0.6, 0.8}, 1e-15));
  EXPECT_EQ(Vector2D().Normalized(), Vector2D());
}

TEST(Direction, IsAlwaysUnit) {
  EXPECT_EQ(NOXMABMathDirection(0, 0, 2), NOXMABMathK);
  // A null vector has no direction, so the x axis stands in for it.
  EXPECT_EQ(NOXMABMathDirection(Vector()), NOXMABMathI);
  NOXMABMathDirection direction;
  direction.SetCylindricalCoord(3, kPi / 2, 4);
  EXPECT_TRUE(IsNear(direction, {0, 0.6, 0.8}));
  // Radius and height are both zero, so the angle alone decides the direction.
  direction.SetCylindricalCoord(0, kPi, 0);
  EXPECT_TRUE(IsNear(direction, {-1, 0, 0}));
  direction.SetSphericalCoord(7, 0, kPi / 2);
  EXPECT_TRUE(IsNear(direction, NOXMABMathK));

  NOXMABMath2DDirection planar(0, 0);
  // The null input became (1, 0), so setting y gives (1, -1), which is normalized again.
  planar.SetY(-1);
  EXPECT_TRUE(IsNear(planar, {std::sqrt(0.5), -std::sqrt(0.5)}));
}

TEST(Vector, TellsParallelFromOrthogonal) {
  const struct {
    Vector other;
    bool parallel;
    bool orthogonal;
  } kAgainstX[] = {
      {{-5, 0, 0}, true, false},   {{1, 1e-8, 0}, true, false},   {{1, 1e-7, 0}, false, false},
      {{1e-8, 0, 1}, false, true}, {{1e-7, 0, 1}, false, false},  {{0, 0, 0}, true, true},
      {{1e-16, 0, 0}, true, true}, {{1e16, 1e16, 0}, true, true},
  };
  for (const auto& [other, parallel, orthogonal] : kAgainstX) {
    SCOPED_TRACE(testing::Message() << other.x << " " << other.y << " " << other.z);
    EXPECT_EQ(NOXMABMathI.IsParallel(other), parallel);
    EXPECT_EQ(other.IsOrthogonal(NOXMABMathI), orthogonal);
  }
  EXPECT_TRUE(NOXMABMath2DI.IsParallel({1, 2e-4}));
  EXPECT_FALSE(NOXMABMath2DI.IsParallel({1, 3e-4}));
}

TEST(Vector, MeasuresAngles) {
  EXPECT_DOUBLE_EQ(NOXMABMathI.GetAngleInDegrees({-1, 1, 0}), 135);
  // The cosine of so small an angle rounds to 1, so an arc cosine would return 0.
  EXPECT_DOUBLE_EQ(NOXMABMathI.GetAngle({1, 1e-12, 0}), 1e-12);
  EXPECT_EQ(Vector(-1, -1, -1).GetAngle({}), 0);
  EXPECT_DOUBLE_EQ(NOXMABMathI.GetSignedAngle(NOXMABMathJ, NOXMABMathK), kPi / 2);
  // With a reference normal the angle runs up to a full turn, whereas the planar version below
  // gives negative angles.
  EXPECT_DOUBLE_EQ(NOXMABMathI.GetSignedAngle(NOXMABMathJ, -NOXMABMathK), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(NOXMABMath2DI.GetSignedAngle({0, -2}), -kPi / 2);
  EXPECT_EQ(Vector2D(-1, 0).GetSignedAngle(NOXMABMath2DI), kPi);
}

TEST(Vector, DecomposesIntoItself) {
  Vector v(1, 2, 3);
  Vector across;
  // v is both input and output. Overwriting it before the remainder is taken would leave across
  // null.
  v.Decompose({0, 5, 0}, v, across);
  EXPECT_TRUE(IsNear(v, {0, 2, 0}));
  EXPECT_TRUE(IsNear(across, {1, 0, 3}));
}

TEST(Point, ConvertsToSphericalAndCylindricalCoordinates) {
  NOXMABMathPoint p;
  Vector read;
  p.SetSphericalCoord(2, kPi / 2, kPi / 6);
  EXPECT_TRUE(IsNear(p, {0, std::sqrt(3), 1}));
  p.GetSphericalCoord(read.x, read.y, read.z);
  EXPECT_TRUE(IsNear(read, {2, kPi / 2, kPi / 6}));
  p.GetCylindricalCoord(read.x, read.y, read.z);
  EXPECT_TRUE(IsNear(read, {std::sqrt(3), kPi / 2, 1}));
  // On the vertical axis the longitude must be 0, though atan2(0, -0.0) would give pi.
  NOXMABMathPoint(-0.0, 0, -1).GetSphericalCoord(read.x, read.y, read.z);
  EXPECT_TRUE(IsNear(read, {1, 0, -kPi / 2}));
}

}  // namespace
