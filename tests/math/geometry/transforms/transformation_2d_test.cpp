/*
 * Checks one- and two-dimensional transformations through the images of known points. A table of
 * maps with hand-computed images drives application, inversion, composition and the exchange of
 * coefficients. A second test builds scalings and rotations and asks for their centre and value
 * back.
 */
#include "math/geometry/transforms/transformation_2d.h"

#include "math/geometry/shapes/line_2d.h"
#include "math/geometry/transforms/transformation_1d.h"
#include "tests/support/geometry_checks.h"

namespace {

using Point = NOXMABMath2DPoint;
using Transformation = NOXMABMath2DTransformation;
using Vector = NOXMABMath2DVector;

TEST(Transformation1D, PassesThroughItsTwoPairsAndComposes) {
  // The pairs 1 to 3 and 2 to 5 give 2x + 1. The right-hand factor below, 3x + 4, acts first: 1
  // goes to 7 and then to 15.
  const NOXMABMath1DTransformation map(1, 3, 2, 5);
  EXPECT_EQ(map.Evaluate(4), 9);
  EXPECT_EQ((map * NOXMABMath1DTransformation(0, 4, 1, 7)).Evaluate(1), 15);
  // Exactly zero is required although none of these decimals is exact in binary, so a rounding
  // residue in the offset would fail.
  EXPECT_EQ(NOXMABMath1DTransformation(0.1, 0.3, 0.7, 2.1).GetOffset(), 0);
}

TEST(Transformation2D, MapsPointsAndComposesAndInverts) {
  const double corners[] = {1, 0, 2, 0, 1, 1};
  const double images[] = {1, 1, 3, 2, 0, 4};
  const NOXMABMath2DLine diagonal(Point(1, 0), Vector(2, 2));
  const Point p(2, 3);
  const struct {
    const char* name;
    Transformation map;
    Point image;
  } kMaps[] = {
      {"translation", Transformation(Vector(1, 2)), {3, 5}},
      {"scaling", {Point(1, 1), -2, PlanarMotion::kScaling}, {-1, -3}},
      {"rotation", {Point(1, 0), 90, PlanarMotion::kRotation}, {-2, 1}},
      {"mirror", Transformation(diagonal), {4, 1}},
      {"into a frame", {NOXMABMath2DAxis({1, 1}, {0, 1}, {-1, 0}), NOXMABMath2DAxis()}, {2, -1}},
      {"three pairs", {corners, images}, {0, 11}},
  };
  for (const auto& [name, map, image] : kMaps) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsNear(map.Apply(p), image));
    EXPECT_TRUE(IsNear(map.Inverse().Apply(image), p));
    // Every ordered pair is composed, a map with itself included, so swapped factors show up
    // wherever two maps do not commute.
    for (const auto& next : kMaps) EXPECT_TRUE(IsNear((next.map * map).Apply(p), next.map.Apply(image))) << next.name;
    EXPECT_NEAR(map.ApplyToLine(diagonal).Distance(map.Apply({5, 4})), 0, 1e-12);

    double c[6];
    map.GetCoef(c);
    // Coefficients run by columns, with the offset last. The three pairs give {2, 1, -1, 3, -1,
    // 0}, which sends (2, 3) to (0, 11).
    EXPECT_TRUE(IsNear(Point(c[0] * p.x + c[2] * p.y + c[4], c[1] * p.x + c[3] * p.y + c[5]), image));
    Transformation copy;
    copy.SetCoef(c);
    EXPECT_TRUE(IsNear(copy.Apply(p), image));
  }
  const double collinear[] = {0, 0, 1, 1, 2, 2};
  // Three points on one line fix no affine map, so construction raises.
  EXPECT_RAISES_INTERNAL_ERROR(Transformation(collinear, images));
}

TEST(Transformation2D, RecognisesScalingsAndRotations) {
  Point center;
  double found = 0;
  for (const double value : {-2.0, -1.0, 0.5, 3.0}) {
    // A factor of -1 is also a half-turn, but it must come back as the scaling -1.
    ASSERT_TRUE(Transformation(value, {1, 2}, PlanarMotion::kScaling).IsHomothety(center, found));
    EXPECT_TRUE(IsNear(center, {1, 2}));
    EXPECT_DOUBLE_EQ(found, value);
    ASSERT_TRUE(Transformation(value, {3, -4}, PlanarMotion::kRotation).IsRotation(found, center));
    EXPECT_TRUE(IsNear(center, {3, -4}));
    EXPECT_DOUBLE_EQ(found, value);
  }
  // A translation has no fixed point, and a mirror fixes a whole line, so neither is recognised as
  // either kind.
  for (const Transformation& neither : {Transformation(Vector(1, 0)), Transformation(NOXMABMath2DLine())}) {
    EXPECT_FALSE(neither.IsHomothety(center, found) || neither.IsRotation(found, center));
  }
}

}  // namespace
