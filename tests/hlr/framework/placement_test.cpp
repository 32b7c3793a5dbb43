/*
 * Tests how a placement maps points, vectors, normals and boxes, and how it carries curve and
 * surface specs along. Most checks use values worked out by hand, but the exact-bits test compares
 * with the full matrix product. The scale of a map links the two halves: a uniform scale
 * multiplies radii, while under a map of scale 0 circles, spheres, cylinders and tori have no
 * counterpart.
 */
#include <array>
#include <bit>
#include <cstdint>

#include "hlr/framework/geometry/spec_transformer.h"
#include "tests/hlr/framework/fakes.h"
#include "tests/support/geometry_checks.h"

namespace {

TEST(Placement, MapsBothWaysAndKnowsItsScaleAndHandedness) {
  const struct {
    const char* name;
    NOXMABMathTransformation placement;
    NOXMABMathPoint imageOf123;
    // 0 means that there is no uniform scale. Equal column lengths are not enough for one: the
    // shear's columns (1, 0, 0), (0.6, 0.8, 0) and (0, 0, 1) have length 1, but the first two are
    // not perpendicular.
    double scale;
    int sign;
  } kCases[] = {
      {"scaled quarter turn", {{0, -2, 0, 2, 0, 0, 0, 0, 2}, {10, 20, 30}}, {6, 22, 36}, 2, 1},
      {"third of a turn", {RotationMatrix({1, 1, 1}, kTwoPi / 3), {}}, {3, 1, 2}, 1, 1},
      {"oblique half turn", {RotationMatrix({1, 2, 2}, kPi), {}}, {13. / 9, 26. / 9, 17. / 9}, 1, 1},
      {"tiny scaled turn", {RotationMatrix({0, 0, 1}, 1e-8) * 3, {}}, {3 - 6e-8, 6 + 3e-8, 9}, 3, 1},
      {"mirror", Stretch(1, -1, 1, {0, 1, 0}), {1, -1, 3}, 1, -1},
      {"scale 1000", Stretch(1000, 1000, 1000), {1000, 2000, 3000}, 1000, 1},
      {"stretch", Stretch(2, 2, 5), {2, 4, 15}, 0, 1},
      {"turned mirroring stretch", {{0, -2, 0, 2, 0, 0, 0, 0, -5}, {}}, {-4, 2, -15}, 0, -1},
      {"shear with unit columns", {{1, 0.6, 0, 0, 0.8, 0, 0, 0, 1}, {}}, {2.2, 1.6, 3}, 0, 1},
  };
  for (const auto& [name, placement, image, scale, sign] : kCases) {
    SCOPED_TRACE(name);
    const NOXMABHLRTransformation map(placement);
    // Matrices are written row by row. In the first case (1, 2, 3) turns into (-4, 2, 6), and the
    // translation (10, 20, 30) makes it (6, 22, 36).
    EXPECT_TRUE(IsNear(map.MapPoint({1, 2, 3}), image));
    EXPECT_TRUE(IsNear(map.InverseMapPoint(image), {1, 2, 3}));
    EXPECT_TRUE(IsNear(map.MapVector({1, 2, 3}), image - map.MapPoint({})));
    // (1, 1, -1) is perpendicular to (1, 2, 3), since 1 + 2 - 3 = 0, and must stay so under
    // stretches and shears, where mapping the normal like a vector would fail.
    EXPECT_NEAR(Dot(map.MapNormal({1, 1, -1}), map.MapDirection({1, 2, 3})), 0, 1e-12);
    EXPECT_GT(Dot(map.MapNormal({1, 1, -1}), map.MapVector({1, 1, -1})), 0);
    EXPECT_NEAR(map.GetScale(), scale, 1e-12);
    EXPECT_EQ(map.GetOrientationSign(), sign);
  }
}

TEST(Placement, ListsColumnsFirstAndBoundsATurnedBox) {
  const NOXMABHLRTransformation map({{0, -2, 0, 2, 0, 0, 0, 0, 2}, {10, 20, 30}});
  EXPECT_EQ(map.GetCoefficients(), (NOXMABHLRTransformation::Coefficients{0, 2, 0, -2, 0, 0, 0, 0, 2, 10, 20, 30}));
  // Mapping the two corners alone would not do: x becomes 10 - 2y, so the low x of 6 comes from
  // the high y of 2.
  const NOXMABMathBox box = map.MapBox({0, 1, 0, 2, 0, 3});
  EXPECT_TRUE(IsNear(box.LowCorner(), {6, 20, 30}));
  EXPECT_TRUE(IsNear(box.HighCorner(), {10, 22, 36}));
}

TEST(Placement, MayBeSingular) {
  const NOXMABHLRTransformation flat(Stretch(1, 1, 0, {5, 5, 5}));
  EXPECT_EQ(flat.GetScale(), 0);
  // With no inverse the point comes back unchanged, without even the shift taken off.
  EXPECT_TRUE(IsNear(flat.InverseMapPoint({1, 2, 3}), {1, 2, 3}));
  EXPECT_TRUE(IsNear(flat.MapNormal({0, 0, 2}), {0, 0, 1}));
  // This normal maps to zero, which has no direction, so zero is returned in place of a unit
  // vector.
  EXPECT_EQ(flat.MapNormal({1, 1, 0}), NOXMABMathVector());
  EXPECT_EQ(NOXMABHLRTransformation().MapNormal({}), NOXMABMathVector());
}

/// The bits of each coordinate, so that a negative zero differs from a positive one.
std::array<std::uint64_t, 3> BitsOf(const Coordinates3D& c) {
  return {std::bit_cast<std::uint64_t>(c.x), std::bit_cast<std::uint64_t>(c.y), std::bit_cast<std::uint64_t>(c.z)};
}

TEST(Placement, MovesWithTheBitsOfTheFullProduct) {
  const NOXMABMathVector translations[] = {{31, -0.0, 0}, {-0.0, -0.0, -0.0}, {0, 0, 0}};
  const NOXMABMathVector vectors[] = {
      {-0.0, -0.0, -0.0}, {-0.0, 0.5, -0.0}, {0, -0.0, 0}, {-0.0, -1e-300, 2}, {0.6, -0.8, 0}};
  for (const NOXMABMathVector& translation : translations) {
    const NOXMABHLRTransformation map({{1, 0, 0, 0, 1, 0, 0, 0, 1}, translation});
    for (const NOXMABMathVector& v : vectors) {
      // Adding zeros can change a sign bit: for (-0.0, 0.5, -0.0) the x terms -0.0, 0.0 and -0.0
      // add up to 0.0. Handing v back unchanged under the unit matrix would keep the -0.0 and
      // fail.
      const NOXMABMathVector product = v.x * NOXMABMathI + v.y * NOXMABMathJ + v.z * NOXMABMathK;
      EXPECT_EQ(BitsOf(map.MapVector(v)), BitsOf(product));
      EXPECT_EQ(BitsOf(map.MapPoint(AsPoint(v))), BitsOf(product + translation));
      const NOXMABMathVector normal = product.SquareNorm() == 0 ? NOXMABMathVector() : NOXMABMathDirection(1 * product);
      EXPECT_EQ(BitsOf(map.MapNormal(v)), BitsOf(normal));
    }
  }
  // The reflection in a point has the unit cofactors too, but it turns a normal round.
  const NOXMABHLRTransformation inverted({{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {}});
  EXPECT_EQ(inverted.MapNormal({0, 0, 2}), NOXMABMathVector(0, 0, -1));
}

class SpecTransformer : public testing::Test {
 protected:
  template <class Spec>
  const Spec* Place(const Spec& spec, const NOXMABMathTransformation& placement) {
    // The map ends with this call, but the returned spec is read afterwards, so the spec must not
    // refer to the map. A null result passes through the casts as null.
    const NOXMABHLRTransformation map(placement);
    const NOXMABHLRSpecTransformer transformer(memory_, &map);
    if constexpr (std::is_base_of_v<MABHLRCurveSpec, Spec>) {
      return static_cast<const Spec*>(transformer.TransformCurveSpec(&spec));
    } else {
      return static_cast<const Spec*>(transformer.TransformSurfaceSpec(&spec));
    }
  }

  NOXMABHLRMemoryManager memory_{nullptr};
  const NOXMABHLRCircleSpec circle_{{1, 0, 0}, {1, 0, 0}, 3};
  const NOXMABHLRSphereSpec sphere_{{1, 0, 0}, 3};
  const NOXMABHLRCylinderSpec cylinder_{{1, 0, 0}, {1, 0, 0}, 3};
  const NOXMABHLRTorusSpec torus_{{1, 0, 0}, {1, 0, 0}, 3, 1};
  const NOXMABHLRConeSpec cone_{{1, 0, 0}, {1, 0, 0}, 3, 0, 0.5, 0};
};

TEST_F(SpecTransformer, ScalesEveryRadius) {
  const NOXMABMathTransformation turn({0, -2, 0, 2, 0, 0, 0, 0, 2}, {0, 0, 1});
  EXPECT_EQ(Place(circle_, turn)->GetRadius(), 6);
  EXPECT_EQ(Place(sphere_, turn)->GetRadius(), 6);
  EXPECT_EQ(Place(cylinder_, turn)->GetRadius(), 6);
  EXPECT_EQ(Place(cone_, turn)->GetFirstScalar(), 6);
  EXPECT_EQ(Place(cone_, turn)->GetHalfAngle(), 0.5);
  const NOXMABHLRTorusSpec& torus = *Place(torus_, turn);
  EXPECT_EQ(torus.GetMajorRadius(), 6);
  EXPECT_EQ(torus.GetMinorRadius(), 2);
  // The centre (1, 0, 0) turns and doubles to (0, 2, 0) before the shift by (0, 0, 1). The axis
  // turns too but stays a unit vector.
  EXPECT_TRUE(IsNear(torus.GetCentre(), {0, 2, 1}));
  EXPECT_TRUE(IsNear(torus.GetAxis(), {0, 1, 0}));
}

TEST_F(SpecTransformer, KeepsOnlyLinesAndPlanesUnderAStretch) {
  const NOXMABMathTransformation stretch = Stretch(3, 3, 4);
  EXPECT_EQ(Place(circle_, stretch), nullptr);
  EXPECT_EQ(Place(sphere_, stretch), nullptr);
  EXPECT_EQ(Place(cylinder_, stretch), nullptr);
  EXPECT_EQ(Place(torus_, stretch), nullptr);
  EXPECT_TRUE(IsNear(Place(NOXMABHLRLineSpec({}, {1, 1, 1}), stretch)->GetPoints().second, {3, 3, 4}));
  // Normals go by the cofactors 12, 12 and 9: (1, 0, 1) becomes (12, 0, 9), and dividing by its
  // length 15 gives (0.8, 0, 0.6).
  EXPECT_TRUE(IsNear(Place(NOXMABHLRPlaneSpec({}, {1, 0, 1}), stretch)->GetNormal(), {0.8, 0, 0.6}));
}

TEST(AxisSpec, HasARightHandedFrameAboutAnyAxis) {
  for (const NOXMABMathDirection& axis : {NOXMABMathI, NOXMABMathK, NOXMABMathDirection(1, 2, -3)}) {
    const NOXMABMathAxis frame = NOXMABHLRCylinderSpec({1, 2, 3}, axis, 1).ComputeLocalFrame();
    EXPECT_TRUE(IsNear(frame.GetThirdVector(), axis));
    // Settles the handedness only; the angle of the first two vectors about the axis is left open.
    EXPECT_TRUE(IsNear(Cross(frame.GetFirstVector(), frame.GetSecondVector()), axis));
    EXPECT_TRUE(IsNear(frame.GetOrigin(), {1, 2, 3}));
  }
}

}  // namespace
