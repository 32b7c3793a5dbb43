/*
 * Checks that a point set recognises circles, lines and conics among its points and recovers their
 * parameters. Sample places seven points on a curve given by a function. Arc uses it for circles
 * in a tilted plane, and Moved displaces one point of a copy to probe the tolerances. The conic
 * tests either sample a known curve and compare the fit, or classify the coefficients of an
 * equation directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/linear/point_set/point_set.h"

namespace {

/// Seven points of a curve, at even steps from `first` to `last`.
template <class Curve>
NOXMABMathSetOfPointsND Sample(double first, double last, Curve curve) {
  NOXMABMathSetOfPointsND set(3, 7);
  for (int i = 0; i < 7; ++i) {
    const NOXMABMathPoint p = curve(first + (last - first) * i / 6);
    set.AddPoint(std::array{p.x, p.y, p.z}.data());
  }
  return set;
}

constexpr NOXMABMathPoint kCenter(1, -2, 3);
// Both axes have length 1 and are perpendicular, so Arc draws true circles, in a plane that is
// parallel to no two coordinate axes.
constexpr NOXMABMathVector kAxisU(0.6, 0, 0.8);
constexpr NOXMABMathVector kAxisV(0, 1, 0);
constexpr std::array kXyz = {0, 1, 2};

NOXMABMathSetOfPointsND Arc(double radius, double sweep) {
  return Sample(0, sweep, [=](double t) { return kCenter + radius * (std::cos(t) * kAxisU + std::sin(t) * kAxisV); });
}

// The set is taken by value, so the caller's points stay as they were.
NOXMABMathSetOfPointsND Moved(NOXMABMathSetOfPointsND set, int index, const NOXMABMathVector& move) {
  for (int k = 0; k < 3; ++k) set.GetData()[3 * index + k] += move[k];
  return set;
}

TEST(ShapeRecognition, FindsTheCircleOfAnArcOrAFullTurn) {
  for (const double sweep : {1.0, 4.0, kTwoPi}) {
    FittedCircle circle;
    ASSERT_TRUE(Arc(2.5, sweep).IsCircle(kXyz, circle, 0, 0));
    EXPECT_NEAR(circle.radius, 2.5, 1e-12);
    EXPECT_LT(circle.center.DistanceTo(kCenter), 1e-12);
    // The normal may point to either side of the plane, hence the absolute value. A result of 1
    // also needs the fitted axes to be perpendicular unit vectors.
    EXPECT_NEAR(std::abs(Dot(Cross(circle.firstAxis, circle.secondAxis), Cross(kAxisU, kAxisV))), 1, 1e-12);
  }
  FittedCircle circle;
  // The radius misses 2 by 1e-13 and must come back as exactly 2. The order {2, 0, 1} makes z the
  // first coordinate of the result, so center.x is compared with kCenter.z.
  ASSERT_TRUE(Arc(2 + 1e-13, 4).IsCircle({2, 0, 1}, circle, 0, 0));
  EXPECT_EQ(circle.radius, 2);
  EXPECT_NEAR(circle.center.x, kCenter.z, 1e-12);
}

TEST(ShapeRecognition, HoldsACircleToItsTolerances) {
  const NOXMABMathVector lift = 1e-3 * Cross(kAxisU, kAxisV);
  const struct {
    int index;
    NOXMABMathVector move;
    double tolerance, planeTolerance;
    bool isCircle;
  } kCases[] = {{1, 1e-3 * kAxisU, 1e-2, 0, true}, {1, 1e-3 * kAxisU, 1e-4, 0, false}, {1, lift, 1e-2, 0, false},
                {1, lift, 1e-2, 1e-2, true},       {5, lift, 1e-4, 0, true},           {5, lift, 1e-4, 1e-2, false}};
  // A shift of 1e-3 within the plane passes at 1e-2 and fails at 1e-4. A plane tolerance of 0 is
  // not simply the strictest setting: the same lift of point 5 passes with 0 and fails with 1e-2.
  for (const auto& [index, move, tolerance, planeTolerance, isCircle] : kCases) {
    FittedCircle circle;
    EXPECT_EQ(Moved(Arc(2, 4), index, move).IsCircle(kXyz, circle, tolerance, planeTolerance), isCircle);
  }

  // A circle smaller than its tolerance, with one of its points moved to its centre: each point is within the
  // tolerance of the circle found.
  constexpr double kRadius = 0.4;
  constexpr double kTolerance = 1;
  // Arc(kRadius, 4) puts point 5 at this parameter, so the move below cancels its offset from the
  // centre.
  const double angle = 4.0 * 5 / 6;
  const NOXMABMathSetOfPointsND set =
      Moved(Arc(kRadius, 4), 5, -kRadius * (std::cos(angle) * kAxisU + std::sin(angle) * kAxisV));
  FittedCircle circle;
  ASSERT_TRUE(set.IsCircle(kXyz, circle, kTolerance, 1e-2));
  const NOXMABMathVector normal = Cross(circle.firstAxis, circle.secondAxis);
  for (int i = 0; i < set.GetNumberOfPoints(); ++i) {
    const double* point = set.GetData() + 3 * i;
    const NOXMABMathVector offset = NOXMABMathPoint(point[0], point[1], point[2]) - circle.center;
    const double height = Dot(offset, normal);
    const double fromAxis = (offset - height * normal).Norm();
    // Combines the radial miss and the height above the plane into the distance from the point to
    // the circle in space.
    EXPECT_LE(std::hypot(fromAxis - circle.radius, height), kTolerance) << i;
  }
}

TEST(ShapeRecognition, TellsALineInTheChosenCoordinates) {
  const auto line = Sample(0, 6, [](double t) { return kCenter + t * kAxisU; });
  FittedCircle circle;
  EXPECT_FALSE(line.IsCircle(kXyz, circle, 1, 0));
  EXPECT_TRUE(line.IsLine(kXyz, 0));
  const auto bent = Moved(line, 2, 0.01 * kAxisV);
  EXPECT_FALSE(bent.IsLine(kXyz, 0.009));
  EXPECT_TRUE(bent.IsLine(kXyz, 0.011));
  // The bend runs along y, so leaving y out makes the points collinear again.
  EXPECT_TRUE(bent.IsLine(std::array{0, 2}, 0));
  // Points within about 1e-7 of each other make no line, even at a tolerance of 1.
  EXPECT_FALSE(Arc(1e-7, 1).IsLine(kXyz, 1));
}

void ExpectConic(ConicKind kind, double b, double eccentricity, NOXMABMath2DVector (*inOwnFrame)(double)) {
  for (const double angle : {0.0, 0.4, 2.0, 4.0, 5.5}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " at " << angle);
    const NOXMABMathVector axis(std::cos(angle), std::sin(angle), 0);
    // The curve is turned by the angle and moved to kCenter. Its z is constant, and IsConic reads
    // coordinates 0 and 1.
    const auto set = Sample(-1.5, 1.5, [&](double t) {
      return kCenter + inOwnFrame(t).x * axis + inOwnFrame(t).y * NOXMABMathVector(-axis.y, axis.x, 0);
    });
    FittedConic conic;
    ASSERT_TRUE(set.IsConic(0, 1, conic, 1e-4));
    EXPECT_EQ(conic.kind, kind);
    EXPECT_LT(conic.center.DistanceTo({kCenter.x, kCenter.y}), 1e-9);
    // The parabola (t * t, 2 * t) satisfies y * y = 4 * x, so a is 4 for it too, as it is for the
    // semi-axis of the other two curves.
    EXPECT_NEAR(conic.a, 4, 1e-9);
    EXPECT_NEAR(conic.b, b, 1e-9);
    EXPECT_NEAR(conic.eccentricity, eccentricity, 1e-9);
    // An ellipse or hyperbola looks the same after half a turn, but a parabola opens to one side
    // and needs a full turn.
    EXPECT_NEAR(std::remainder(conic.angle - angle, kind == ConicKind::kParabola ? kTwoPi : kPi), 0, 1e-9);
    // Five points in general fix a conic, so with seven a single displaced point cannot be
    // absorbed by another fit.
    EXPECT_FALSE(Moved(set, 2, 0.05 * axis).IsConic(0, 1, conic, 1e-4));
  }
}

TEST(ShapeRecognition, RecoversConicsFromTheirPoints) {
  using Vector = NOXMABMath2DVector;
  ExpectConic(ConicKind::kEllipse, 3.2, 0.6, [](double t) { return Vector(4 * std::cos(t), 3.2 * std::sin(t)); });
  ExpectConic(ConicKind::kHyperbola, 3, 1.25, [](double t) { return Vector(4 * std::cosh(t), 3 * std::sinh(t)); });
  ExpectConic(ConicKind::kParabola, 0, 1, [](double t) { return Vector(t * t, 2 * t); });
}

TEST(ShapeRecognition, NamesDegenerateConics) {
  // The coefficients belong to xx, 2xy, yy, 2x, 2y and 1. So {1, 0, 2, -1, 0, 1} is (x - 1)^2 +
  // 2y^2 = 0, the point (1, 0), and {1, 1, 1, 0, 0, 0} is (x + y)^2 = 0.
  const std::pair<ConicEquation, ConicKind> kCases[] = {{{1, 0, 1, 0, 0, 1}, ConicKind::kNone},
                                                        {{0, 0, 0, 1, 1, 1}, ConicKind::kNone},
                                                        {{1, 0, 2, -1, 0, 1}, ConicKind::kPoint},
                                                        {{0, 1, 0, 0, 0, 0}, ConicKind::kCrossingLines},
                                                        {{1, 0, 0, 0, 0, -1}, ConicKind::kParallelLines},
                                                        {{1, 1, 1, 0, 0, 0}, ConicKind::kDoubleLine},
                                                        {{0, 0, 1, 0, 0, 1}, ConicKind::kImaginaryParallelLines}};
  for (const auto& [equation, kind] : kCases) {
    FittedConic conic;
    // The result is false for these equations, yet the kind is still filled in.
    EXPECT_FALSE(NOXMABMathSetOfPointsND::ClassifyConic(equation, conic));
    EXPECT_EQ(conic.kind, kind);
  }
}

}  // namespace
