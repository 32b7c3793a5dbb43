/*
 * Tests the convex hull and the point location of planar point sets against slow but simple
 * reference calculations. Seeded random and lattice inputs are run through both, the lattice ones
 * to produce exact ties, collinear points and boundary hits. The hull is compared as a set of
 * corners and then checked for turning direction and for holding all points. LocatePoint answers
 * -1 inside, 0 on the boundary or within tolerance, and 1 outside, and the set remembers details
 * of its latest query.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "math/linear/point_set/point_set.h"
#include "math/linear/point_set/work_area.h"

namespace {

using Values = std::vector<double>;
using PointSet = NOXMABMathSetOfPointsND;
using Planar = std::pair<double, double>;

PointSet SetOf(const std::vector<Planar>& points) {
  PointSet set(2, 0);
  for (const auto& [x, y] : points) {
    const double p[] = {x, y};
    set.AddPoint(p);
  }
  return set;
}

std::vector<Planar> PointsOf(const PointSet& set) {
  std::vector<Planar> points;
  points.reserve(set.GetNumberOfPoints());
  // Coordinates lie interleaved, x before y, so point i starts at 2 * i. The count does not
  // include the closing point that a hull keeps behind its last vertex.
  for (int i = 0; i < set.GetNumberOfPoints(); ++i) points.emplace_back(set.GetData()[2 * i], set.GetData()[2 * i + 1]);
  return points;
}

double Cross(const Planar& o, const Planar& a, const Planar& b) {
  // Twice the signed area of the triangle o, a, b: positive if b lies left of the line from o to
  // a. For (0, 0), (1, 0), (0, 1) it is 1, and for collinear points 0.
  return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

/// The corners of the hull, by brute force: the points from which the others leave a gap of more than half a turn.
std::set<Planar> BruteForceCorners(const std::vector<Planar>& points) {
  // A set, so that repeated input points count as one corner.
  std::set<Planar> corners;
  for (const Planar& p : points) {
    std::vector<double> angles;
    for (const Planar& q : points) {
      // Coinciding points have no direction from p and are passed over.
      if (q != p) angles.push_back(std::atan2(q.second - p.second, q.first - p.first));
    }
    // All points coincide with p, so p alone is the hull.
    if (angles.empty()) {
      corners.insert(p);
      continue;
    }
    std::sort(angles.begin(), angles.end());
    // The gap across the jump from pi to -pi, which the loop over sorted neighbours does not see.
    // With a single angle it is a full turn, so the end of a line counts as a corner.
    double gap = angles.front() + 2 * std::numbers::pi - angles.back();
    for (std::size_t k = 1; k < angles.size(); ++k) gap = std::max(gap, angles[k] - angles[k - 1]);
    // A point in the middle of an edge sees its neighbours at opposite angles, a gap of exactly
    // pi. The small margin keeps rounding from making it a corner.
    if (gap > std::numbers::pi + 1e-12) corners.insert(p);
  }
  return corners;
}

/// The hull has every corner as a vertex, turns one way, and holds every point.
void ExpectHull(const std::vector<Planar>& points, const std::vector<Planar>& hull) {
  const std::set<Planar> corners = BruteForceCorners(points);
  const std::set<Planar> vertices(hull.begin(), hull.end());
  for (const Planar& corner : corners) EXPECT_TRUE(vertices.count(corner)) << corner.first << ", " << corner.second;
  for (const Planar& v : hull) EXPECT_TRUE(corners.count(v)) << v.first << ", " << v.second << " is no corner";
  const int n = static_cast<int>(hull.size());
  // Equal counts, together with the two inclusions above, rule out a repeated vertex. This has to
  // hold before the turns are examined.
  ASSERT_EQ(n, static_cast<int>(corners.size()));
  double orientation = 0;
  for (int i = 0; i < n && n >= 3; ++i) {
    const double turn = Cross(hull[i], hull[(i + 1) % n], hull[(i + 2) % n]);
    // The first turn fixes the direction, so either orientation is accepted as long as all later
    // turns agree. The strict comparison also refuses collinear vertices.
    if (orientation == 0) orientation = turn;
    EXPECT_GT(turn * orientation, 0);
    // Zero is allowed because points may lie on an edge.
    for (const Planar& p : points) EXPECT_GE(Cross(hull[i], hull[(i + 1) % n], p) * orientation, 0);
  }
}

std::vector<Planar> RandomPoints(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1, 1);
  std::vector<Planar> points;
  points.reserve(count);
  for (int i = 0; i < count; ++i) points.emplace_back(uniform(random), uniform(random));
  return points;
}

/// Points of a lattice, many tying on both axes.
std::vector<Planar> LatticePoints(int count, int side, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> uniform(0, side - 1);
  std::vector<Planar> points;
  points.reserve(count);
  // Whole and half numbers are exact in binary, so equal coordinates and collinear points stay
  // exact in the cross products.
  for (int i = 0; i < count; ++i) points.emplace_back(uniform(random), 0.5 * uniform(random));
  return points;
}

TEST(ConvexHull, AgreesWithBruteForce) {
  for (unsigned seed = 0; seed < 30; ++seed) {
    for (const auto& points : {RandomPoints(3 + seed, seed), RandomPoints(40, seed), LatticePoints(5 + seed, 5, seed),
                               LatticePoints(30, 4, seed), LatticePoints(60, 9, seed)}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << points.size() << " points");
      const PointSet set = SetOf(points);
      PointSet hull(2, 0);
      set.ComputeConvexHull(false, 0, hull);
      const std::vector<Planar> vertices = PointsOf(hull);
      ExpectHull(points, vertices);
      // The block closes the polygon behind its last vertex.
      if (vertices.size() >= 3) {
        // Reads one point past the counted ones: the block repeats the first vertex there.
        EXPECT_EQ(hull.GetData()[2 * vertices.size()], vertices[0].first);
      }
    }
  }
}

TEST(ConvexHull, TakesOnlyPlanarSetsAndSimplifies) {
  PointSet space(3, 0);
  const double p[] = {1, 2, 3};
  space.AddPoint(p);
  PointSet hull(2, 0);
  space.ComputeConvexHull(false, 0, hull);
  // A set in space leaves the hull empty and raises no error.
  EXPECT_EQ(hull.GetNumberOfPoints(), 0);

  SetOf({{1, 0}, {1, 0}, {0, 0}, {2, 0}, {3, 0}}).ComputeSmallConvexHull(0, hull);
  // Collinear points with a duplicate reduce to the two ends of their segment.
  EXPECT_EQ(PointsOf(hull), (std::vector<Planar>{{3, 0}, {0, 0}}));

  // A fine circle loses vertices, and its simplified hull still holds all points.
  std::vector<Planar> circle;
  circle.reserve(64);
  // The step is about 2 pi / 64, so the points go once round the circle, counterclockwise.
  for (int i = 0; i < 64; ++i) circle.emplace_back(std::cos(i * 0.0981748), std::sin(i * 0.0981748));
  SetOf(circle).ComputeConvexHull(true, 0, hull);
  // The scratch records live in the process-wide work set, which never grows by less than 128.
  EXPECT_GE(PointSetWorkArea().GetCapacity(), 128);
  const std::vector<Planar> simplified = PointsOf(hull);
  EXPECT_LT(simplified.size(), circle.size());
  EXPECT_GE(simplified.size(), 8u);
  const int n = static_cast<int>(simplified.size());
  for (const Planar& q : circle) {
    // The simplified polygon must also run counterclockwise, since each point has to lie left of
    // each edge. The margin allows for rounding.
    for (int i = 0; i < n; ++i) EXPECT_GE(Cross(simplified[i], simplified[(i + 1) % n], q), -1e-12);
  }
  SetOf({{0, 0}, {1, 0}, {0, 1}}).ComputeConvexHull(true, 0, hull);
  // A triangle has no vertex to spare, so simplification keeps all three.
  EXPECT_EQ(hull.GetNumberOfPoints(), 3);
}

/// Whether p is inside the polygon, by the crossings of a ray towards +x.
bool IsInsideByBruteForce(const std::vector<Planar>& polygon, const Planar& p) {
  bool inside = false;
  // j trails i by one and starts at the last vertex, so the closing edge is included.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Planar &a = polygon[i], &b = polygon[j];
    // Counts an edge if exactly one end lies above p. A vertex at the height of the ray is thus
    // not counted twice when the polygon passes through it, and a horizontal edge is skipped,
    // which keeps the division below from having a zero divisor.
    if ((a.second > p.second) != (b.second > p.second)) {
      const double x = a.first + (p.second - a.second) * (b.first - a.first) / (b.second - a.second);
      if (p.first < x) inside = !inside;
    }
  }
  return inside;
}

bool IsOnBoundary(const std::vector<Planar>& polygon, const Planar& p) {
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Planar &a = polygon[i], &b = polygon[j];
    // The exact test for zero suits the integer vertices used here. The bounding box then
    // restricts the line to the segment.
    if (Cross(a, b, p) == 0 && std::min(a.first, b.first) <= p.first && p.first <= std::max(a.first, b.first) &&
        std::min(a.second, b.second) <= p.second && p.second <= std::max(a.second, b.second))
      return true;
  }
  return false;
}

/// A star around the origin with integer vertices.
std::vector<Planar> LatticeStar(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> radius(2, 8);
  std::vector<Planar> star;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * 3.141592653589793 * i / count;
    const int r = radius(random);
    star.emplace_back(std::round(r * std::cos(angle)), std::round(r * std::sin(angle)));
  }
  // Rounding can put two neighbouring vertices on the same lattice point, which would make an edge
  // of length zero.
  star.erase(std::unique(star.begin(), star.end()), star.end());
  return star;
}

TEST(PointLocation, AgreesWithBruteForce) {
  const double tolerances[] = {0, 0};
  for (unsigned seed = 0; seed < 40; ++seed) {
    const std::vector<Planar> polygon = LatticeStar(5 + seed % 9, seed);
    PointSet set = SetOf(polygon);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-9, 9);
    std::vector<Planar> queries;
    queries.reserve(40);
    for (int i = 0; i < 40; ++i) queries.emplace_back(uniform(random), uniform(random));
    // The lattice queries hit vertices and edges exactly, which the random ones hardly do. The
    // range to 9 goes beyond the largest radius of 8.
    for (int x = -9; x <= 9; ++x) {
      for (int y = -9; y <= 9; ++y) queries.emplace_back(x, y);
    }
    for (const Planar& q : queries) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " at " << q.first << ", " << q.second);
      const double point[] = {q.first, q.second};
      // The boundary is tested first because the ray count gives no dependable answer for points
      // on it.
      const int expected = IsOnBoundary(polygon, q) ? 0 : IsInsideByBruteForce(polygon, q) ? -1 : 1;
      ASSERT_EQ(set.LocatePoint(point, tolerances, 0, 0, 0, 1), expected);
    }
  }
}

double DistanceToSegment(const Planar& p, const Planar& a, const Planar& b) {
  const double ex = b.first - a.first, ey = b.second - a.second;
  // Projects p onto the line and clamps the parameter to the segment, so beyond an end the
  // distance is that to the end point. The ends must differ, since the squared length is the
  // divisor.
  const double t = std::clamp(((p.first - a.first) * ex + (p.second - a.second) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
  return std::hypot(p.first - a.first - t * ex, p.second - a.second - t * ey);
}

TEST(PointLocation, TouchesWithinItsTolerances) {
  for (unsigned seed = 0; seed < 100; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    const int n = 3 + seed % 12;
    std::vector<Planar> polygon;
    for (int i = 0; i < n; ++i) {
      // The angle strays at most a quarter step either way. Neighbours stay at least half a step
      // apart and in order, so the polygon does not cross itself and has no edge of length zero.
      const double angle = 2 * std::numbers::pi * (i + 0.25 * uniform(random)) / n;
      const double radius = 0.3 + 0.7 * std::abs(uniform(random));
      polygon.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    PointSet set = SetOf(polygon);
    for (const auto& tolerances : {std::array{0.05, 0.05}, std::array{0.02, 0.05}}) {
      const double least = std::min(tolerances[0], tolerances[1]), most = std::max(tolerances[0], tolerances[1]);
      for (int k = 0; k < 100; ++k) {
        // Half the points near an edge, half anywhere.
        Planar q{uniform(random), uniform(random)};
        if (k % 2 == 0) {
          const Planar &a = polygon[k % n], &b = polygon[(k + 1) % n];
          // t covers the whole edge and the offset is at most 0.2 * least. These points therefore
          // fall under the bound of 0.3 * least below and must be reported as touching.
          const double t = 0.5 + 0.5 * uniform(random), offset = 0.2 * least * uniform(random);
          const double length = std::hypot(b.first - a.first, b.second - a.second);
          // Moves from the edge along its unit normal, (-dy, dx) / length.
          q = {a.first + t * (b.first - a.first) - offset * (b.second - a.second) / length,
               a.second + t * (b.second - a.second) + offset * (b.first - a.first) / length};
        }
        double distance = 1e9;
        for (int i = 0; i < n; ++i)
          distance = std::min(distance, DistanceToSegment(q, polygon[i], polygon[(i + 1) % n]));
        const double point[] = {q.first, q.second};
        const int located = set.LocatePoint(point, tolerances.data(), 0, 0, 0, 1);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " at " << q.first << ", " << q.second);
        // Distances between the two bounds are not judged, because the exact shape of the
        // tolerance zone is left open. With tolerances 0.02 and 0.05, a point nearer than 0.006
        // must touch and one farther than 0.15 must not.
        if (distance < 0.3 * least) {
          EXPECT_EQ(located, 0);
        } else if (distance > 3 * most) {
          EXPECT_EQ(located, IsInsideByBruteForce(polygon, q) ? -1 : 1);
        }
      }
    }
  }
}

TEST(PointLocation, RecordsWhereItTouched) {
  PointSet square = SetOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const double exact[] = {0, 0};
  EXPECT_EQ(square.LocatePoint(Values{0.5, 0.5}.data(), exact, 0, 0, 0, 1), -1);
  EXPECT_EQ(square.GetLastLocation().kind, PointLocation::Kind::kOff);
  // Saved now, because each LocatePoint replaces the last location.
  const int winding = square.GetLastLocation().winding;
  EXPECT_EQ(std::abs(winding), 1);
  PointSet reversed = SetOf({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  reversed.LocatePoint(Values{0.5, 0.5}.data(), exact, 0, 0, 0, 1);
  // Reversing the order of the vertices reverses the sign of the winding, while a point outside
  // has winding 0.
  EXPECT_EQ(reversed.GetLastLocation().winding, -winding);
  EXPECT_EQ(square.LocatePoint(Values{2, 0.5}.data(), exact, 0, 0, 0, 1), 1);
  EXPECT_EQ(square.GetLastLocation().winding, 0);
  EXPECT_EQ(square.LocatePoint(Values{1, 1}.data(), exact, 0, 0, 0, 1), 0);
  EXPECT_EQ(square.GetLastLocation().kind, PointLocation::Kind::kOnVertex);
  // Vertices count from 0, so (1, 1) is number 2.
  EXPECT_EQ(square.GetLastLocation().vertex, 2);
  EXPECT_EQ(square.LocatePoint(Values{1, 0.5}.data(), exact, 0, 0, 0, 1), 0);
  EXPECT_EQ(square.GetLastLocation().kind, PointLocation::Kind::kOnEdge);
  const double loose[] = {0.01, 0.01};
  // 0.005 beyond the edge is within the tolerance of 0.01. The points 0.02 outside and 0.02 inside
  // on the next lines are not, and get their plain sides.
  EXPECT_EQ(square.LocatePoint(Values{1.005, 0.5}.data(), loose, 0, 0, 0, 1), 0);
  EXPECT_EQ(square.LocatePoint(Values{1.02, 0.5}.data(), loose, 0, 0, 0, 1), 1);
  EXPECT_EQ(square.LocatePoint(Values{0.98, 0.5}.data(), loose, 0, 0, 0, 1), -1);
  // Each axis has its own tolerance. Above the top edge the y value 0.001 decides: 0.0005 touches,
  // but 0.005 does not, although it is below the x tolerance.
  const double uneven[] = {0.01, 0.001};
  EXPECT_EQ(square.LocatePoint(Values{0.5, 1.0005}.data(), uneven, 0, 0, 0, 1), 0);
  EXPECT_EQ(square.LocatePoint(Values{0.5, 1.005}.data(), uneven, 0, 0, 0, 1), 1);
}

}  // namespace
