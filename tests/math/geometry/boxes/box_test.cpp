/*
 * Checks boxes in space and in the plane against segments, lines, planes, points and each other.
 * Random cases are compared with independent calculations: PassesAllSlabs for segments and lines,
 * a projected half diagonal for planes. The remaining tests use small boxes whose results can be
 * worked out by hand. They settle that the border belongs to the box and what an empty box answers
 * or refuses.
 */
#include "math/geometry/boxes/box.h"

#include "math/geometry/boxes/box_2d.h"
#include "math/geometry/shapes/plane.h"
#include "tests/support/geometry_checks.h"

namespace {

using Box = NOXMABMathBox;
using Point = NOXMABMathPoint;
using Vector = NOXMABMathVector;

constexpr Box kUnitBox(0, 1, 0, 1, 0, 1);

/// The slab test: whether start + t (end - start) is in the box for some t in [first, last].
template <int N, class P>
bool PassesAllSlabs(const P& low, const P& high, const P& start, const P& end, double first, double last) {
  for (int k = 0; k < N; ++k) {
    // From -1 to 3 through a slab from 0 to 1, t runs from 0.25 to 0.5. If start and end agree on
    // this axis, the quotients are infinite: of opposite signs between the limits, which restricts
    // nothing, and of equal signs outside, which leaves no t. A start exactly on a limit would
    // give 0 / 0, so it must not occur then.
    const double atLow = (low[k] - start[k]) / (end[k] - start[k]);
    const double atHigh = (high[k] - start[k]) / (end[k] - start[k]);
    first = std::max(first, std::min(atLow, atHigh));
    last = std::min(last, std::max(atLow, atHigh));
  }
  return first <= last;
}

TEST(Box, MeetsSegmentsLinesAndPlanesAsIndependentTestsSay) {
  RandomGeometry random;
  for (int trial = 0; trial < 5000; ++trial) {
    const Box box{random.Point(), random.Point(), true};
    const Point low = box.LowCorner();
    const Point high = box.HighCorner();
    const Point start = random.Point();
    Point end = random.Point();
    // Makes one trial in four parallel to a coordinate plane. The axes take turns, as trials 0, 4
    // and 8 give 0, 1 and 2.
    if (trial % 4 == 0) end[trial % 3] = start[trial % 3];
    ASSERT_EQ(box.IntersectsSegment(start, end), PassesAllSlabs<3>(low, high, start, end, 0, 1));
    // The line is the same test with t practically unlimited.
    ASSERT_EQ(NOXMABMathLine(start, end).IntersectsBox(box), PassesAllSlabs<3>(low, high, start, end, -1e99, 1e99));

    const NOXMABMath2DBox flat(low.x, high.x, low.y, high.y);
    ASSERT_EQ(flat.IntersectsSegment({start.x, start.y}, {end.x, end.y}),
              PassesAllSlabs<2>(low, high, start, end, 0, 1));

    const Vector n = end - start;
    const Vector half = (high - low) / 2;
    // The farthest that a corner lies from the centre along n. The plane meets the box if the
    // centre is no farther from it than that; both sides carry the length of n, which therefore
    // need not be 1.
    const double reach = Dot(half, {std::abs(n.x), std::abs(n.y), std::abs(n.z)});
    ASSERT_EQ(NOXMABMathPlane(start, n).IntersectsBox(box), std::abs(Dot(low + half - start, n)) <= reach);
  }
}

TEST(Box, IsClosed) {
  // Meets the unit box in the plane x = 1 alone. The intersection has no thickness and still
  // counts as a box.
  const Box neighbour(1, 2, 0.5, 3, -1, 0.5);
  Box common;
  common.SetToIntersection(kUnitBox, neighbour);
  EXPECT_EQ(common.LowCorner(), Point(1, 0.5, 0));
  EXPECT_EQ(common.HighCorner(), Point(1, 1, 0.5));
  EXPECT_TRUE(kUnitBox.ContainsBox(common));
  EXPECT_FALSE(kUnitBox.ContainsBox(neighbour));
  EXPECT_TRUE(kUnitBox.Contains({1, 0, 1}));
  EXPECT_FALSE(kUnitBox.Contains({1, 0, 1.1}));
  // The tolerance moves the limits to -0.1 and 1.1, and the new limits belong to the box as well.
  EXPECT_TRUE(kUnitBox.Contains({1, -0.1, 1.1}, 0.1));
  // Touches the box in the single point (1, 1, 0.5).
  EXPECT_TRUE(kUnitBox.IntersectsSegment({2, 0, 0.5}, {0, 2, 0.5}));
  EXPECT_TRUE(kUnitBox.IntersectsPlane({Point(1, 1, 0), Vector(0, 0, 1)}));
  // Below the low x sets 1 and above the high z sets 32. The y of 1 lies on the border and sets
  // nothing.
  EXPECT_EQ(kUnitBox.Outcode(-1, 1, 2), 1u | 32u);
}

TEST(Box, GrowsAndScales) {
  Box box;
  box.AddPoint({1, 5, 2});
  box.AddPoint({3, 4, 2});
  box.Union(Box());
  // The result is also an operand, so it must not be overwritten before it has been read. It spans
  // 1 to 3, 4 to 5 and 0 to 2.
  box.SetToUnion(Box(2, 2, 4, 4, 0, 1), box);
  EXPECT_EQ(box.Volume(), 2 * 1 * 2);
  // Scales about the centre (2, 4.5, 1), not the origin: x goes from 1 to 3 to -1 to 5, and
  // enlarging by 1 then gives -2 to 6.
  box.Scale(3);
  box.Enlarge(1);
  EXPECT_EQ(box.LowCorner(), Point(-2, 2, -3));
  EXPECT_EQ(box.HighCorner(), Point(6, 7, 5));
  box.Scale(0);
  EXPECT_EQ(box.Volume(), 0);
  // After the scaling by 0 no old low corner holds the box back, and both corners land on the new
  // point.
  box.SetHigh({9, 9, 9});
  EXPECT_EQ(box.LowCorner(), Point(9, 9, 9));
}

TEST(Box, MeasuresGaps) {
  const Box apart(4, 5, -6, -4, 0.5, 2);
  // The gaps are 3 in x, 4 in y and none in z, which makes 5.
  EXPECT_EQ(kUnitBox.Distance({4, -4, 0.5}), 5);
  EXPECT_EQ(kUnitBox.SquareDistance(apart), 25);
  // The tolerance is compared with the gap along each axis, not with the distance of 5, so the
  // larger gap, 4, decides.
  EXPECT_FALSE(kUnitBox.Intersects(apart, 3.9));
  EXPECT_TRUE(kUnitBox.Intersects(apart, 4));
  // Moved by (4, -5, 0), the unit box touches the other one. Along z the gaps in x and y remain,
  // and both exceed 1.
  EXPECT_TRUE(kUnitBox.IntersectsInProjection(apart, {4, -5, 0}, 0));
  EXPECT_FALSE(kUnitBox.IntersectsInProjection(apart, NOXMABMathK, 1));
}

TEST(Box, HasNoLimitsWhenEmpty) {
  Box empty = kUnitBox;
  empty.SetToIntersection(empty, Box(2, 3, 0, 1, 0, 1));
  EXPECT_FALSE(empty.Contains({0, 0, 0}) || empty.Intersects(kUnitBox) || empty.IntersectsSegment({}, {1, 1, 1}));
  EXPECT_TRUE(kUnitBox.ContainsBox(empty));
  // An empty box answers no to a segment, but a line, a plane or a distance raises an error.
  // TryGetHigh is the way to ask for a corner without raising one.
  EXPECT_RAISES_INTERNAL_ERROR(empty.IntersectsLine({}));
  EXPECT_RAISES_INTERNAL_ERROR(empty.IntersectsPlane(kPlaneXY));
  EXPECT_RAISES_INTERNAL_ERROR(kUnitBox.SquareDistance(empty));
  Point corner;
  EXPECT_EQ(empty.TryGetHigh(corner), kFailed);
  EXPECT_EQ(kUnitBox.TryGetHigh(corner), kSucceeded);
}

TEST(Box2D, ClampsPointsAndIntersectsAcrossAGap) {
  const NOXMABMath2DBox box(0, 1, 2, 4);
  NOXMABMath2DPoint p(5, 3);
  EXPECT_TRUE(box.ClampPoint(p));
  EXPECT_EQ(p, NOXMABMath2DPoint(1, 3));
  // The point is now inside, so nothing moves and the answer is false.
  EXPECT_FALSE(box.ClampPoint(p));

  NOXMABMath2DBox common;
  // The boxes are 0.5 apart in x, just within the tolerance. The result is kept although its low
  // x, 1.5, exceeds its high x, 1.
  common.SetToIntersection(box, NOXMABMath2DBox(1.5, 2, 0, 3), 0.5);
  EXPECT_EQ(common.GetLow(), NOXMABMath2DPoint(1.5, 2));
  EXPECT_EQ(common.GetHigh(), NOXMABMath2DPoint(1, 3));
}

}  // namespace
