/*
 * Checks spatial transformations: how they act on points, lines, planes and axes, and how they
 * compose, invert, exchange coefficients, get recognised and interpolate. Fixed maps are compared
 * with known images. Random ones are compared by multiplying a map with an inverse and testing for
 * the identity, which avoids comparing axes or angles that have several equal descriptions.
 */
#include "math/geometry/transforms/transformation.h"

#include "math/geometry/shapes/plane.h"
#include "tests/support/geometry_checks.h"

namespace {

using Line = NOXMABMathLine;
using Plane = NOXMABMathPlane;
using Point = NOXMABMathPoint;
using Transformation = NOXMABMathTransformation;
using Vector = NOXMABMathVector;

TEST(Transformation, MapsPointsAndComposesAndInverts) {
  const Line upright(Point(1, 0, 0), Vector(0, 0, 2));
  const Plane wall(Point(1, 5, 5), Vector(3, 0, 0));
  // The frame's axes are y, z and x in that order. Seen from (1, 1, 1), p is therefore 2, 3 and 1
  // along them, and scaling these by 2, 3 and 4 gives (5, 5, 10).
  const NOXMABMathAxis frame({1, 1, 1}, NOXMABMathJ, NOXMABMathK, NOXMABMathI);
  // Three columns of the linear part come first and the translation last, so x becomes 2 + 2 * 3 +
  // 10 = 18 for p.
  const double sheared[] = {1, 0, 0, 2, 1, 0, 0, 0, 3, 10, 20, 30};
  const Point p(2, 3, 4);
  const struct {
    const char* name;
    Transformation map;
    Point image;
  } kMaps[] = {
      {"translation", Transformation(Vector(1, 2, 3)), {3, 5, 7}},
      {"scaling", {Point(1, 1, 1), -2}, {-1, -3, -5}},
      {"rotation", {kPi / 2, upright}, {-2, 1, 4}},
      {"rotation in degrees", {upright, -90}, {4, -1, 4}},
      {"mirror", Transformation(wall), {0, 3, 4}},
      {"mirror by its normal", {Point(0, 1, 0), Vector(0, -2, 0)}, {2, -1, 4}},
      {"affinity", {wall, 3}, {4, 3, 4}},
      {"scaling along axes", {frame, 2, 3, 4}, {5, 5, 10}},
      {"into a frame", {frame, NOXMABMathOIJK}, {2, 3, 1}},
      {"coefficients", {sheared, 12}, {18, 23, 42}},
  };
  for (const auto& [name, map, image] : kMaps) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsNear(map.Apply(p), image));
    EXPECT_TRUE(IsNear(map.Inverse().Apply(image), p));
    // This keeps the identity check on the next line meaningful, since a test that accepted every
    // map would fail here.
    EXPECT_FALSE(map.IsIdentity());
    EXPECT_TRUE((map * map.Inverse()).IsIdentity());
    for (const auto& next : kMaps) EXPECT_TRUE(IsNear((next.map * map).Apply(p), next.map.Apply(image))) << next.name;

    // (5, 6, 4) is the line's point at parameter 3, and (1, -2, 7) below lies on the wall, so
    // their images must lie on the transformed shapes.
    EXPECT_NEAR(map.ApplyToLine(Line(p, Vector(1, 1, 0))).Distance(map.Apply({5, 6, 4})), 0, 1e-12);
    EXPECT_NEAR(map.ApplyToPlane(wall).Distance(map.Apply({1, -2, 7})), 0, 1e-12);
    EXPECT_TRUE(map.ApplyToAxis(frame).GetFirstVector().IsParallel(map.ApplyToVector(NOXMABMathJ)));
  }
}

TEST(Transformation, ExchangesCoefficientsByColumns) {
  const std::array<double, 12> affine = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::array<double, 16> homogeneous;
  Transformation(affine.data(), 12).GetCoef(homogeneous.data(), 16);
  // The sixteen-number form adds a fourth entry to each column: 0 for the three directions and 1
  // for the translation.
  EXPECT_EQ(homogeneous, (std::array<double, 16>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
  std::array<double, 12> back;
  Transformation(homogeneous.data(), 16).GetCoef(back.data(), 12);
  EXPECT_EQ(back, affine);
  EXPECT_EQ(Transformation().TryGetCoef(back.data(), 9), kFailed);
}

TEST(Transformation, HasNoInverseWhenSingular) {
  // An affinity of ratio 0 drops every point onto the xy plane, so different points share an image
  // and no inverse exists.
  const Transformation flattening(kPlaneXY, 0);
  Transformation inverse;
  EXPECT_FALSE(flattening.GetInverse(inverse));
  EXPECT_EQ(flattening.TryGetInverse(inverse), kFailed);
  EXPECT_TRUE(inverse.IsIdentity());
  EXPECT_RAISES_INTERNAL_ERROR(flattening.Inverse());
  // Flattening turns the yz plane into the y axis, which is no longer a plane.
  EXPECT_RAISES_INTERNAL_ERROR(flattening.ApplyToPlane(kPlaneYZ));
}

TEST(Transformation, IsRebuiltFromWhatItIsRecognisedAs) {
  RandomGeometry random;
  for (const double value : {0.01, -0.5, 2.0, kPi, -3.0, 40.0}) {
    SCOPED_TRACE(value);
    const Point origin = random.Point();
    const Vector direction = random.Vector();
    const Transformation rotation(value, Line(origin, direction));
    const Transformation mirror(origin, direction);
    const Transformation scaling(origin, value);
    Line axis;
    Plane plane;
    Point center;
    double found = 0;

    ASSERT_TRUE(rotation.IsRotationInDegrees(axis, found));
    // The maps are compared, not the angles: 40 radians is six whole turns plus about 2.3, so
    // another angle may come back.
    EXPECT_TRUE((Transformation(axis, found).Inverse() * rotation).IsIdentity());
    ASSERT_TRUE(mirror.IsMirror(plane));
    // A mirror undoes itself, so no inverse is needed here.
    EXPECT_TRUE((Transformation(plane) * mirror).IsIdentity());
    ASSERT_TRUE(scaling.IsHomothety(center, found));
    EXPECT_TRUE(IsNear(center, origin));
    ASSERT_TRUE((scaling * mirror).GetScaleFactor(found));
    // The mirror contributes a factor of -1 to the determinant, so a scaling by 2 gives -value
    // cubed, or -8, and the scale factor -2.
    EXPECT_NEAR(found, -value, 1e-12);

    EXPECT_FALSE(rotation.IsMirror(plane) || rotation.IsHomothety(center, found));
    EXPECT_FALSE(mirror.IsRotation(found, axis, 0) || (mirror * rotation).IsRotation(found, axis, 0));
    const Transformation translation(direction);
    EXPECT_FALSE(translation.IsRotation(found, axis, 0) || translation.IsHomothety(center, found));
  }
}

TEST(Transformation, InterpolatesFromOneMotionToAnother) {
  RandomGeometry random;
  for (const double angle : {0.0, 1e-7, 0.3, 2.0, -2.5, kPi}) {
    for (const double handedness : {1, -1}) {
      SCOPED_TRACE(angle);
      const Vector axis = random.Vector();
      // A handedness of -1 makes both ends reflecting, because end is derived from start. The turn
      // between them remains a proper rotation.
      const Transformation start{random.Rotation() * handedness, random.Vector()};
      const Transformation end(RotationMatrix(axis, angle) * start.GetMatrix(), random.Vector());
      EXPECT_TRUE((Transformation(0, start, end) * start.Inverse()).IsIdentity());
      EXPECT_TRUE((Transformation(1, start, end) * end.Inverse()).IsIdentity());
      // A half-turn can be made either way round, so only its two ends are determined.
      if (angle == kPi) continue;
      EXPECT_TRUE(
          IsNear(Transformation(0.25, start, end).GetMatrix(), RotationMatrix(axis, angle / 4) * start.GetMatrix()));
    }
  }
  // No gradual rotation leads from the identity to a mirror. The scalings on the next line are not
  // rigid motions and are refused too.
  EXPECT_RAISES_INTERNAL_ERROR(Transformation(0.5, Transformation(), Transformation(kPlaneXY)));
  EXPECT_EQ(Transformation().SetInterpolation(0.5, {NOXMABMathO, 2}, {NOXMABMathO, 3}), kFailed);
}

}  // namespace
