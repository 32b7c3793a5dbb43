/*
 * Checks the view projection against a separate construction: follow the line of sight from a
 * point to the plane through the target, then measure the hit along the right and up axes.
 * Parallel and perspective views alternate over random input. Two more tests cover up vectors that
 * must be replaced and points that a perspective view must refuse.
 */
#include "hlr/framework/view/projection.h"

#include "tests/support/geometry_checks.h"

namespace {

TEST(Projection, FollowsTheRayToTheTargetPlane) {
  RandomGeometry random;
  for (int trial = 0; trial < 100; ++trial) {
    const auto kind = trial % 2 == 0 ? ProjectionKind::kParallel : ProjectionKind::kPerspective;
    const NOXMABMathPoint target = random.Point();
    const NOXMABMathDirection toEye(random.Vector());
    const NOXMABMathPoint eye = target + 12 * toEye;
    const NOXMABMathVector wantedUp = random.Vector();
    const auto projection = NOXMABHLRProjection::Create(eye, target, kind, wantedUp);

    const NOXMABMathPoint point = random.Point();
    const NOXMABMathDirection ray((kind == ProjectionKind::kParallel ? point + toEye : eye) - point);
    const double depth = Dot(point - target, toEye);
    // Depth counts from the target towards the eye. Going back along the ray by depth / Dot(ray,
    // toEye) brings it to zero, which puts the hit in the target plane.
    const NOXMABMathVector hit = point - depth / Dot(ray, toEye) * ray - target;
    const NOXMABMathDirection up(wantedUp - Dot(wantedUp, toEye) * toEye);
    const NOXMABMathPoint image(Dot(hit, Cross(up, toEye)), Dot(hit, up), depth);
    EXPECT_TRUE(IsNear(projection->ProjectModelPoint(point), image));
    EXPECT_TRUE(IsNear(projection->ProjectPoint2D(point), {image.x, image.y}));
    EXPECT_TRUE(IsNear(projection->GetEyeDirection(point), ray));
    EXPECT_NEAR(projection->GetDepth(), 12, 1e-12);

    const NOXMABMathVector step = 1e-5 * random.Vector();
    // A central difference over two steps. Its direction alone is compared, and the limit of 1e-8
    // leaves room for the error of the difference.
    const NOXMABMathDirection motion(projection->ProjectPoint(point + step) - projection->ProjectPoint(point - step));
    EXPECT_TRUE(IsNear(projection->ProjectTangent(point, step), motion, 1e-8));
  }
}

TEST(Projection, ReplacesAUselessUpVector) {
  const struct {
    NOXMABMathPoint eye;
    NOXMABMathVector wantedUp;
    // The model point that must land at (0, 1, 0), which shows the up vector chosen. A wanted
    // vector along the line of sight, one as short as 0.0005 and a zero one are replaced.
    NOXMABMathPoint up;
  } kCases[] = {
      {{0, 0, 10}, {0, 0, 1}, {1, 0, 0}},
      {{10, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 10}, {0, 0.0005, 0}, {1, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
  };
  for (const auto& [eye, wantedUp, up] : kCases) {
    const auto projection = NOXMABHLRProjection::Create(eye, {}, ProjectionKind::kParallel, wantedUp);
    EXPECT_TRUE(IsNear(projection->ProjectPoint(up), {0, 1, 0}));
  }
}

TEST(Projection, RefusesOnlyModelPointsAtOrBehindAPerspectiveEye) {
  const NOXMABMathPoint eye(3, 4, 12);
  const auto perspective = NOXMABHLRProjection::Create(eye, {}, ProjectionKind::kPerspective, NOXMABMathK);
  const auto parallel = NOXMABHLRProjection::Create(eye, {}, ProjectionKind::kParallel, NOXMABMathK);
  // The eye is 13 from the target. The offset (4, -3, 0) is perpendicular to the line of sight, as
  // 12 - 12 = 0, so that point is level with the eye; (0, 0, 50) has depth 600 / 13, about 46, and
  // lies behind it.
  for (const NOXMABMathPoint& point : {eye, eye + NOXMABMathVector(4, -3, 0), NOXMABMathPoint(0, 0, 50)}) {
    EXPECT_RAISES_INTERNAL_ERROR(perspective->ProjectModelPoint(point));
    EXPECT_NEAR(perspective->ProjectPoint(point).z, parallel->ProjectModelPoint(point).z, 1e-12);
  }
  EXPECT_NO_THROW(perspective->ProjectModelPoint({3, 4, 11.999}));
}

}  // namespace
