/*
 * Checks evaluation, projection and intersection of circles whose parameter runs at its own speed
 * from its own offset. Expected parameters are chosen first, and the points, lines and other
 * circles are built from them, so the answers are known without solving anything. Intersections
 * come back as pairs of parameters in two parallel arrays. The tests compare the arc parameters
 * regardless of order and then evaluate both sides of each pair to see that they give the same
 * point. Many cases sit just inside or outside an arc end, or touch the circle without crossing
 * it.
 */
#include "math/geometry/shapes/circle.h"

#include <gmock/gmock.h>

#include <vector>

#include "math/geometry/shapes/line.h"
#include "tests/support/geometry_checks.h"

namespace {

using Circle = NOXMABMathCircle;
using Line = NOXMABMathLine;
using Point = NOXMABMathPoint;
using Vector = NOXMABMathVector;
using Parameters = std::vector<double>;

constexpr double kTolerance = 1e-6;
// TiltedCircle runs at speed 2 in size, so one turn takes half of kTwoPi.
constexpr double kPeriod = kPi;

/// Tilted, and run backwards at double speed, so that no parameter is its own angle.
Circle TiltedCircle() { return {{1, 2, 3}, {2, 1, 2}, {1, 2, -2}, 5, -2, 0.3}; }

void ExpectParameters(const double* found, unsigned count, const Parameters& expected) {
  // Only the first count entries have been filled in. The margin of 1e-9 is finer than the 1e-8
  // offsets in the cases, so an end and a point just beside it can be told apart.
  EXPECT_THAT(Parameters(found, found + count), testing::UnorderedPointwise(testing::DoubleNear(1e-9), expected));
}

TEST(Circle, EvaluatesAndInverts) {
  const Circle circle({1, 2, 3}, {0, 2, 0}, {0, 0, 3}, 5, 2, kPi / 2);
  // The angle is 2 * t + kPi / 2, which is kPi here: five units against the first axis, whatever
  // the length of the axis given.
  EXPECT_TRUE(IsNear(circle.Evaluate(kPi / 4), {1, -3, 3}));
  double t = 0;
  // The point need not lie on the circle. Seen from the center its part in the plane points
  // against the second axis, an angle of 3 * kPi / 2, hence t = kPi / 2.
  ASSERT_TRUE(circle.GetParameter({7, 2, -9}, t));
  EXPECT_DOUBLE_EQ(t, kPi / 2);
  Point nearest;
  ASSERT_TRUE(circle.Project({7, 8, 11}, nearest));
  EXPECT_TRUE(IsNear(nearest, {1, 5, 7}));
  // A point on the axis is equally far from the whole circle, so it has neither a parameter nor a
  // nearest point.
  EXPECT_FALSE(circle.GetParameter({7, 2, 3}, t) || circle.Project({7, 2, 3}, nearest));
  // These axes are not perpendicular and so define no circle; evaluation then gives the origin.
  EXPECT_EQ(Circle({1, 2, 3}, {1, 0, 0}, {1, 1, 0}, 5, 1, 0).Evaluate(1), NOXMABMathO);
}

TEST(Circle, LocatesPointsOnAnArc) {
  const Circle circle = TiltedCircle();
  const struct {
    const char* name;
    double at;
    double end;
    Parameters expected;
  } kArcsFrom10[] = {
      {"inside", 10.5 - 3 * kPeriod, 11, {10.5}},
      {"outside", 12, 11, {}},
      {"just before the start", 10 - 1e-8, 11, {10}},
      {"just after the start", 10 + 1e-8, 11, {10 + 1e-8}},
      {"just before the end", 11 - 1e-8, 11, {11 - 1e-8}},
      {"just after the end", 11 + 1e-8, 11, {11}},
      {"at the seam", 10, 10 + kPeriod, {10, 10 + kPeriod}},
  };
  double found[2];
  for (const auto& [name, at, end, expected] : kArcsFrom10) {
    SCOPED_TRACE(name);
    ExpectParameters(found, circle.LocatePointOnArc(circle.Evaluate(at), found, kTolerance, 10, end), expected);
  }
  // The point is right above the arc but 1e-5 off its plane, ten times the tolerance.
  EXPECT_EQ(circle.LocatePointOnArc(circle.Evaluate(10.5) + 1e-5 * circle.GetNormal(), found, kTolerance, 10, 11), 0);
}

TEST(Circle, IntersectsLinesThroughKnownPoints) {
  const Circle circle = TiltedCircle();
  // The line has parameter 0 at the first point and 1 at the second, so raising the lower bound
  // from -1 to 0.5 drops the first.
  const auto chord = [&](double from, double to) { return Line(circle.Evaluate(from), circle.Evaluate(to)); };
  const Point p = circle.Evaluate(-7.5);
  const Vector outwards = p - circle.GetCenter();
  const struct {
    const char* name;
    Line line;
    double low;
    Parameters expected;
  } kAgainstArc[] = {
      {"chord", chord(-7.8, -7.1), -1, {-7.8, -7.1}},
      {"one point off the arc", chord(-7.8, -6), -1, {-7.8}},
      {"one point off the segment", chord(-7.8, -7.1), 0.5, {-7.1}},
      {"segment that ends on the arc", chord(-7.8, -7.1), 1 + 1e-9, {-7.1}},
      {"just beyond both ends", chord(-8 - 1e-8, -7 + 1e-8), -1, {-8, -7}},
      {"tangent", {p + 1e-9 * outwards, Cross(circle.GetNormal(), outwards)}, -1, {-7.5}},
      {"piercing", {p - Vector(1, 0, 0), p}, -1, {-7.5}},
      {"along the normal", {p + circle.GetNormal(), p}, -1, {-7.5}},
      {"through the disc", {p - 0.1 * outwards, Vector(1, 0, 0)}, -1, {}},
  };
  for (const auto& [name, line, low, expected] : kAgainstArc) {
    SCOPED_TRACE(name);
    double onLine[2];
    double onArc[2];
    const unsigned count = circle.IntersectLine(line, low, 2, -8, -7, kTolerance, onLine, onArc);
    ExpectParameters(onArc, count, expected);
    // Order was ignored above, so this is what shows that both arrays list the same points at the
    // same index.
    for (unsigned k = 0; k < count; ++k)
      EXPECT_TRUE(IsNear(line.Evaluate(onLine[k]), circle.Evaluate(onArc[k]), kTolerance));
  }
}

TEST(Circle, IntersectsCirclesThroughKnownPoints) {
  const Circle circle = TiltedCircle();
  const Vector normal = circle.GetNormal();
  const auto onChord = [&](double from, double to, const Vector& tilt) {
    const Vector half = (circle.Evaluate(to) - circle.Evaluate(from)) / 2;
    // The chord becomes a diameter, so both known points lie on the new circle. A tilt turns its
    // plane about the chord without moving them. The offset of 1 puts them at kPi - 1 and kTwoPi -
    // 1, away from the seam of the range 0 to kTwoPi.
    return Circle(circle.Evaluate(from) + half, half, Cross(half, normal + tilt), half.Norm(), 1, 1);
  };
  const Point p = circle.Evaluate(-7.5);
  // Normalized, unlike in the line test, so that the multiples below are distances and can match
  // the radii.
  const Vector outwards = (p - circle.GetCenter()).Normalized();
  const Vector tangent = Cross(normal, outwards);
  const struct {
    const char* name;
    Circle other;
    // Contacts must give one parameter, also when a circle of radius 900 encloses this one or an
    // upright one misses it by 1e-12. The circle "within" comes no nearer than 1. A circle and
    // itself share no isolated points, so the count is 0.
    Parameters expected;
  } kAgainstArc[] = {
      {"coplanar", onChord(-7.8, -7.1, {}), {-7.8, -7.1}},
      {"tilted", onChord(-7.8, -7.1, {1, 0, 0}), {-7.8, -7.1}},
      {"one point off the arc", onChord(-7.8, -6.8, {}), {-7.8}},
      {"just beyond both ends", onChord(-8 - 1e-8, -7 + 1e-8, {}), {-8, -7}},
      {"touching from outside", {p + 2 * outwards, outwards, tangent, 2, 1, 1}, {-7.5}},
      {"touching from inside", {p - 2 * outwards, outwards, tangent, 2, 1, 1}, {-7.5}},
      {"touching all round it", {p - 900 * outwards, outwards, tangent, 900, 1, 1}, {-7.5}},
      {"standing on it", {p + (2 + 1e-12) * normal, outwards, normal, 2, 1, 1}, {-7.5}},
      {"within", {p - 3 * outwards, outwards, tangent, 2, 1, 1}, {}},
      {"itself", circle, {}},
  };
  for (const auto& [name, other, expected] : kAgainstArc) {
    SCOPED_TRACE(name);
    double onOther[2];
    double onArc[2];
    const unsigned count = circle.IntersectCircle(other, 0, kTwoPi, -8, -7, kTolerance, onOther, onArc);
    ExpectParameters(onArc, count, expected);
    for (unsigned k = 0; k < count; ++k)
      EXPECT_TRUE(IsNear(other.Evaluate(onOther[k]), circle.Evaluate(onArc[k]), kTolerance));
  }
}

}  // namespace
