/*
 * Checks the geometry a point set offers when its points are read in order as a polyline, from
 * lengths, boxes and nearness to thinning and spline slopes. Most sets come from SetOf, which
 * takes coordinates flat, point after point, and Point copies one point back out for comparison.
 * Expected values are worked out by hand, searched by brute force, or, for splines, replaced by
 * the condition that the second derivative is continuous.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "math/linear/point_set/integer_set.h"
#include "math/linear/point_set/point_set.h"
#include "tests/support/geometry_checks.h"

namespace {

using Values = std::vector<double>;
using PointSet = NOXMABMathSetOfPointsND;

PointSet SetOf(int dimension, const Values& coordinates) {
  PointSet set(dimension, 0);
  set.SetPoints(coordinates);
  return set;
}

Values Point(const PointSet& set, int i) {
  Values p(set.GetDimension());
  set.GetPoint(i, p.data());
  return p;
}

double Distance2(const Values& a, const Values& b) {
  double sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return sum;
}

TEST(PolylineGeometry, Measures) {
  const PointSet set = SetOf(2, {0, 0, 3, 4, 3, 0});
  // The two segments measure 5 and 4. The chord lengths below are running sums from the first
  // point, hence 0, 5, 9.
  EXPECT_EQ(set.GetLength(), 9);
  Values chords(3), box(4);
  set.GetChordLengths(chords.data());
  EXPECT_EQ(chords, (Values{0, 5, 9}));
  set.GetBoundingBox(box.data());
  // The box holds the minima of both coordinates first, then the maxima.
  EXPECT_EQ(box, (Values{0, 0, 3, 4}));
  EXPECT_RAISES_INTERNAL_ERROR(PointSet(2, 0).GetBoundingBox(box.data()));
  const struct {
    Values values;
    int monotony;
  } kMonotony[] = {{{1, 2, 2}, 3}, {{3, 2, 1}, 2}, {{1, 2, 3}, 1}, {{4, 4, 4}, 0}, {{4}, 3}, {{1, NAN}, 3}};
  // A strict rise gives 1, a strict fall 2 and equal values 0. A partly flat rise, a single value
  // and a NaN all give 3.
  for (const auto& [values, monotony] : kMonotony) EXPECT_EQ(SetOf(1, values).GetMonotony(1), monotony);
}

TEST(PolylineGeometry, FindsTheNearestPointAndSegmentAsBruteForceDoes) {
  int index = -1;
  // An empty set has no nearest point and answers with the distance 1e12.
  EXPECT_EQ(PointSet(2, 0).GetNearestPoint(Values{0, 0}.data(), index), 1e12);
  // Points 1 and 2 are both 0.5 away, and the later one wins the tie.
  EXPECT_EQ(SetOf(2, {0, 0, 1, 0, 2, 0}).GetNearestPoint(Values{1.5, 0}.data(), index), 0.5);
  EXPECT_EQ(index, 2);

  std::mt19937 random(5);
  std::uniform_real_distribution<double> uniform(-1, 1);
  for (int trial = 0; trial < 200; ++trial) {
    Values coordinates;
    // The sets run from 3 to 22 points.
    const int n = 3 + trial % 20;
    for (int i = 0; i < 2 * n; ++i) coordinates.push_back(uniform(random));
    const PointSet set = SetOf(2, coordinates);
    const Values p{uniform(random), uniform(random)};
    int nearest = -1;
    const double distance = set.GetNearestPoint(p.data(), nearest);
    int expected = 0;
    for (int i = 1; i < n; ++i) {
      if (Distance2(Point(set, i), p) < Distance2(Point(set, expected), p)) expected = i;
    }
    ASSERT_EQ(nearest, expected);
    // The method returns the distance itself, whereas Distance2 gives its square.
    EXPECT_DOUBLE_EQ(distance, std::sqrt(Distance2(Point(set, expected), p)));
    // The segment has the nearest point at one of its ends.
    Values a(2), b(2);
    set.GetNearestSegment(p.data(), a.data(), b.data());
    EXPECT_TRUE(a == Point(set, expected) || b == Point(set, expected));
  }
}

TEST(PolylineGeometry, TellsNearnessToThePolyline) {
  const PointSet set = SetOf(2, {0, 0, 2, 0, 2, 2});
  int segment = -1;
  EXPECT_TRUE(set.IsNearPolyline(Values{1, 0.05}.data(), 0.1, &segment));
  EXPECT_EQ(segment, 0);
  EXPECT_TRUE(set.IsNearPolyline(Values{2.05, 1.5}.data(), 0.1, &segment));
  EXPECT_EQ(segment, 1);
  EXPECT_FALSE(set.IsNearPolyline(Values{1, 1}.data(), 0.1, nullptr));
  // With a tolerance of 0 even a point exactly on the first segment does not count as near.
  EXPECT_FALSE(set.IsNearPolyline(Values{1, 0}.data(), 0, nullptr));

  int index = -1;
  const PointSet line = SetOf(2, {0, 0, 1, 0.01, 3, 0, 0.5, 0});
  // Points 0, 1 and 3 all lie within 0.05 of the segment. Point 0 sits on its start and point 1 is
  // 0.01 off it, so the answer is point 3, which lies on it between the ends.
  EXPECT_TRUE(line.FindPointOnSegment(index, Values{0, 0}.data(), Values{2, 0}.data(), 0.05));
  EXPECT_EQ(index, 3);
  // Here the set touches the segment at its start alone, which is not enough.
  EXPECT_FALSE(line.FindPointOnSegment(index, Values{0, 0}.data(), Values{-2, 0}.data(), 0.05));
}

TEST(PolylineGeometry, CleansAndSimplifies) {
  PointSet close = SetOf(2, {0, 0, 0.1, 0, 1, 0});
  close.RemoveClosePoints(0.5, false);
  EXPECT_EQ(close.GetNumberOfPoints(), 2);
  PointSet closeWithPrevious = SetOf(2, {0, 0, 0.1, 0, 1, 0});
  // With true, both points of a close pair go: (0, 0) and (0.1, 0) are 0.1 apart, so just (1, 0)
  // stays. With false, one point of the pair survives.
  closeWithPrevious.RemoveClosePoints(0.5, true);
  ASSERT_EQ(closeWithPrevious.GetNumberOfPoints(), 1);
  EXPECT_EQ(Point(closeWithPrevious, 0), (Values{1, 0}));

  PointSet bent = SetOf(2, {0, 0, 1, 0.05, 2, 0, 3, 1});
  NOXMABMathSetOfIntegers removed;
  // Point 1 is 0.05 off the chord between its neighbours and goes. Point 2 is about 0.63 off the
  // chord from the first point to the last, so it stays.
  bent.Simplify(0.1, &removed);
  EXPECT_EQ(removed.ToArray(), std::vector<int>{1});
  EXPECT_EQ(bent.GetNumberOfPoints(), 3);
}

/// The second derivatives at both sides of each inner point of the Hermite cubics with these slopes.
void ExpectContinuousCurvature(const Values& t, const Values& y, const Values& m, bool natural) {
  const int n = static_cast<int>(t.size());
  const auto curvatureAt = [&](int i, bool atStart) {
    const double h = t[i + 1] - t[i], slope = (y[i + 1] - y[i]) / h;
    return atStart ? (6 * slope - 4 * m[i] - 2 * m[i + 1]) / h : (-6 * slope + 2 * m[i] + 4 * m[i + 1]) / h;
  };
  for (int i = 1; i + 1 < n; ++i) EXPECT_NEAR(curvatureAt(i - 1, false), curvatureAt(i, true), 1e-11);
  // A natural spline has no curvature at its two ends. A closed one must instead leave its last
  // point with the second derivative it has at its first.
  if (natural) {
    EXPECT_NEAR(curvatureAt(0, true), 0, 1e-11);
    EXPECT_NEAR(curvatureAt(n - 2, false), 0, 1e-11);
  } else {
    EXPECT_NEAR(curvatureAt(n - 2, false), curvatureAt(0, true), 1e-11);
  }
}

TEST(PolylineGeometry, InterpolatesWithContinuousCurvature) {
  const Values t{0, 0.5, 1.7, 2, 3.5, 4};
  const Values y{1, -1, 2, 0.5, 0, 3};
  Values slopes(6);
  SetOf(1, y).ComputeSplineSlopes(t.data(), slopes.data());
  ExpectContinuousCurvature(t, y, slopes, true);
  Values two(2);
  // Through two points the natural spline is the straight chord, of slope (4 - 1) / 2 = 1.5.
  SetOf(1, {1, 4}).ComputeSplineSlopes(Values{0, 2}.data(), two.data());
  EXPECT_NEAR(two[0], 1.5, 1e-15);
  EXPECT_NEAR(two[1], 1.5, 1e-15);

  // A closed curve in the plane: its tangents close smoothly.
  const Values angles{0, 1, 2.5, 3.5, 5, 2 * 3.14159};
  Values coordinates;
  for (double a : angles) coordinates.insert(coordinates.end(), {std::cos(a) + 0.1 * a, std::sin(a)});
  // The term 0.1 * a shifts the end of the curve away from its start, so the first point is copied
  // over the last to close it exactly.
  coordinates[10] = coordinates[0], coordinates[11] = coordinates[1];
  PointSet closed = SetOf(2, coordinates);
  closed.SetClosed(true);
  Values tangents(12);
  closed.ComputeSplineTangents(angles.data(), tangents.data());
  for (int k = 0; k < 2; ++k) {
    // Tangents are stored coordinate by coordinate, six x values and then six y values, while the
    // points interleave x and y. The loop below gathers the matching values.
    Values values, slopes(tangents.begin() + 6 * k, tangents.begin() + 6 * k + 6);
    for (int i = 0; i < 6; ++i) values.push_back(coordinates[2 * i + k]);
    ExpectContinuousCurvature(angles, values, slopes, false);
  }
  // Three points: two unknowns, coupled twice.
  PointSet triangle = SetOf(2, {0, 0, 1, 1, 0, 0});
  triangle.SetClosed(true);
  Values three(6);
  triangle.ComputeSplineTangents(Values{0, 1, 3}.data(), three.data());
  for (int k = 0; k < 2; ++k) {
    const Values values{0, 1, 0};
    ExpectContinuousCurvature({0, 1, 3}, values, {three[3 * k], three[3 * k + 1], three[3 * k + 2]}, false);
  }
  PointSet pair = SetOf(2, {1, 1, 1, 1});
  pair.SetClosed(true);
  // The buffer starts at 7 so that the zeros expected for a closed curve of no length must have
  // been written by the call.
  Values still(4, 7.0);
  pair.ComputeSplineTangents(Values{0, 1}.data(), still.data());
  EXPECT_EQ(still, Values(4, 0.0));

  // Two equal parameters leave an interval of zero width, and a single point leaves no interval at
  // all. Both raise an error.
  EXPECT_RAISES_INTERNAL_ERROR(SetOf(1, {1, 2, 3}).ComputeSplineTangents(Values{0, 1, 1}.data(), slopes.data()));
  EXPECT_RAISES_INTERNAL_ERROR(SetOf(1, {1}).ComputeSplineSlopes(Values{0}.data(), slopes.data()));
  // A periodic system whose Cholesky factorisation fails: the parameters run backwards on one interval.
  PointSet folded = SetOf(2, {0, 0, 1, 0, 1, 1, 0, 0});
  folded.SetClosed(true);
  EXPECT_RAISES_INTERNAL_ERROR(folded.ComputeSplineTangents(Values{0, 1, -5, 3}.data(), tangents.data()));
}

}  // namespace
