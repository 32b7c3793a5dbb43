/*
 * Checks nearest-point searches, principal axes and shape recognition on sets of points. The
 * searches must settle ties by order and leave the indices alone when there is nothing to compare.
 * For the analysis, the corners of boxes with known half sizes are turned and moved, so that
 * centroid, axes and deviation can be predicted. Recognition picks point, line or plane when the
 * set stays within a tolerance of it.
 */
#include "math/geometry/sets/set_of_points.h"

#include "math/geometry/boxes/box.h"
#include "tests/support/geometry_checks.h"

namespace {

using Point = NOXMABMathPoint;
using Points = NOXMABMathSetOfPoints;
using Shape = Points::Shape;
using Spread = Points::Spread;
using Vector = NOXMABMathVector;

TEST(SetOfPoints, FindsTheFirstOfTheNearest) {
  const double coordinates[] = {9, 0, 0, 1, 0, 0, -1, 0, 0};
  const double otherCoordinates[] = {0, 7, 0, 9, 0, 8, -1, 0, 2, 1, 2, 0};
  const Points points(3, coordinates);
  const Points other(4, otherCoordinates);
  const Points empty;
  int k = -1;
  int otherK = -1;
  // Against a single point an empty set answers 0, but against another set the answer is 1e12, as
  // it is for a null set.
  EXPECT_EQ(empty.SquareDistanceToNearest(NOXMABMathO, k), 0);
  EXPECT_EQ(empty.SquareDistanceToNearest(&points, k, otherK), 1e12);
  EXPECT_EQ(points.SquareDistanceToNearest(&empty, k, otherK), 1e12);
  EXPECT_EQ(points.SquareDistanceToNearest(nullptr, k, otherK), 1e12);
  EXPECT_EQ(k, -1);
  EXPECT_EQ(points.DistanceToNearest(NOXMABMathO, k), 1);
  EXPECT_EQ(k, 1);
  // Point 1 with other point 3 and point 2 with other point 2 are both 2 apart. The lower index in
  // the calling set decides, even though its partner has the higher one.
  EXPECT_EQ(points.DistanceToNearest(&other, k, otherK), 2);
  EXPECT_EQ(std::pair(k, otherK), std::pair(1, 3));
}

TEST(SetOfPoints, AnalysesTheCornersOfATurnedBox) {
  const struct {
    const char* name;
    Vector half;
    Spread spread;
    Shape shape;
    double deviation;
  } kBoxes[] = {
      {"brick", {3, 2, 1}, Spread::kUneven, Shape::kNone, 0},
      {"nearly a cube", {0.505, 0.5, 0.5}, Spread::kUneven, Shape::kNone, 0},
      {"cube", {1, 1, 1}, Spread::kSameInAllDirections, Shape::kNone, 0},
      {"plate", {3, 2, 1e-3}, Spread::kUneven, Shape::kPlane, 1e-3},
      {"rod", {3, 4e-3, 3e-3}, Spread::kUneven, Shape::kLine, 5e-3},
      {"segment", {3, 0, 0}, Spread::kCollinear, Shape::kLine, 0},
      {"grain", {6e-3, 3e-3, 2e-3}, Spread::kUneven, Shape::kPoint, 7e-3},
      {"point", {0, 0, 0}, Spread::kCoincident, Shape::kPoint, -1},
  };
  const NOXMABMath3x3Matrix turn = RotationMatrix({1, 2, 3}, 0.7);
  const Point center(4, 5, 6);
  for (const auto& box : kBoxes) {
    SCOPED_TRACE(box.name);
    const NOXMABMathBox upright(AsPoint(-box.half), AsPoint(box.half), false);
    Points corners(8);
    // Each corner is turned about the origin first and moved afterwards, so the centroid lands on
    // center.
    for (int k = 0; k < 8; ++k) corners.SetPoint(center + turn.Apply(AsVector(upright.Corner(k))), k);

    Point centroid;
    Vector axes[3];
    Spread spread;
    corners.GetPrincipalAxes(centroid, axes[0], axes[1], axes[2], spread);
    EXPECT_EQ(spread, box.spread);
    EXPECT_TRUE(IsNear(centroid, center));
    // The axes are perpendicular unit vectors of either handedness, or have no volume at all when
    // the points coincide.
    EXPECT_NEAR(std::abs(Dot(Cross(axes[0], axes[1]), axes[2])), spread == Spread::kCoincident ? 0 : 1, 1e-12);
    // With equal half sizes in x and y no direction stands out, so the first axis is checked only
    // where x is the longest side.
    EXPECT_TRUE(box.half.x == box.half.y || axes[0].IsParallel(turn.GetFirstColumn()));

    Shape shape;
    double deviation = -1;
    // With a tolerance of 0.01 the simplest shape wins: the rod would also fit a plane, and the
    // grain a line.
    corners.RecognizeShape(centroid, axes[0], axes[1], axes[2], shape, deviation, 0.01, nullptr);
    EXPECT_EQ(shape, box.shape);
    EXPECT_NEAR(deviation, box.deviation, 1e-9);
  }
}

TEST(SetOfPoints, FitsByWeightButMeasuresEveryPoint) {
  // The weights put the centroid at 0.75 * 4 = 3 on the x axis. The third point has no weight in
  // the fit, yet its distance of 0.5 still sets the deviation.
  const double coordinates[] = {0, 0, 0, 4, 0, 0, 2, 0.5, 0};
  const double weights[] = {0.25, 0.75, 0};
  Point centroid;
  Vector axes[3];
  Shape shape;
  double deviation = 0;
  ASSERT_EQ(Points(3, coordinates).TryRecognizeShape(centroid, axes[0], axes[1], axes[2], shape, deviation, 1, weights),
            kSucceeded);
  EXPECT_EQ(centroid, Point(3, 0, 0));
  EXPECT_EQ(shape, Shape::kLine);
  EXPECT_DOUBLE_EQ(deviation, 0.5);
  // An empty set is reported through the return value and raises no error.
  EXPECT_EQ(Points().TryRecognizeShape(centroid, axes[0], axes[1], axes[2], shape, deviation, 1, nullptr), kFailed);
}

}  // namespace
