/*
 * Checks two services on edges: the distance from a point to an entity, and the joining of a chain
 * of edges into one curve. The chain mixes a plain line, a cubic and a reversed line, so joining
 * has to respect each edge's sense and not just its curve. Direct changes to edges go through
 * InApiFrame, which gives back an outcome to check.
 */
#include "host/operations/edge_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/geometry/analytic_curves.h"
#include "host/operations/wire_bodies.h"
#include "host/services/api_frame.h"
#include "host/topology/geometry_entities.h"

namespace {

EDGE* Line(const NOXposition& a, const NOXposition& b) {
  EDGE* edge = nullptr;
  check_outcome(api_mk_ed_line(a, b, edge));
  return edge;
}

TEST(EdgeCurves, DistanceToAnEdgeIsToItsStretch) {
  EDGE* const line = Line({0, 0, 0}, {4, 0, 0});
  // The last two points lie beyond the ends, so the nearest point is an end and both gaps are 5.
  // On the endless line, (-3, 4, 0) would be only 4 away.
  const struct {
    NOXposition point;
    NOXposition nearest;
  } kCases[] = {{{2, 3, 0}, {2, 0, 0}}, {{-3, 4, 0}, {0, 0, 0}}, {{7, 0, 4}, {4, 0, 0}}};
  for (const auto& [point, nearest] : kCases) {
    NOXposition found;
    double gap = -1;
    ASSERT_TRUE(api_entity_point_distance(line, point, found, gap).ok());
    EXPECT_NEAR(gap, distance(point, nearest), 1e-12);
    EXPECT_TRUE(same_point(found, nearest, 1e-12));
  }
  NOXposition found;
  double gap = -1;
  ASSERT_TRUE(api_entity_point_distance(line->start(), {0, 0, 2}, found, gap).ok());
  EXPECT_DOUBLE_EQ(gap, 2);
  // A vertex is accepted above, but the curve entity behind an edge is not.
  EXPECT_EQ(api_entity_point_distance(line->geometry(), {}, found, gap).error_number(),
            api_error_number(ApiError::kBadTopology));
}

TEST(EdgeCurves, AChainJoinsIntoOneCurveFromStartToEnd) {
  const std::vector<NOXposition> arc = {{1, 0, 0}, {0.8, 0.6, 0}, {0.6, 0.8, 0}, {0, 1, 0}};
  EDGE* cubic = nullptr;
  ASSERT_TRUE(api_mk_ed_cubic(arc, cubic).ok());
  for (const NOXposition& p : arc) {
    EXPECT_LT(curve_point_distance(cubic->geometry()->equation(), cubic->curve_range(), p), 1e-9);
  }
  // A line that runs the wrong way, turned round.
  EDGE* const back = Line({0, 3, 0}, {0, 1, 0});
  check_outcome(InApiFrame([&] { reverse_edge(back); }));
  EXPECT_TRUE(same_point(back->start_pos(), {0, 1, 0}, 0));
  EXPECT_EQ(back->sense(), Sense::kReversed);
  EDGE* const first = Line({3, 0, 0}, {1, 0, 0});
  EDGE* const chain[] = {first, cubic, back};
  const curve_ptr joined = sg_join_edge_curves(chain, NOXresabs);
  const NOXinterval range = joined->param_range();
  EXPECT_TRUE(same_point(joined->eval_position(range.start_pt()), {3, 0, 0}, 1e-12));
  // The first line is 2 long and fills parameters 0 to 2, so 2 is its joint with the cubic.
  EXPECT_TRUE(same_point(joined->eval_position(2), {1, 0, 0}, 1e-12));
  EXPECT_TRUE(same_point(joined->eval_position(range.end_pt() - 1), {0, 2, 0}, 1e-12));
  EXPECT_TRUE(same_point(joined->eval_position(range.end_pt()), {0, 3, 0}, 1e-12));
  // The two lines, each 2 long, add 4 to the cubic's own range.
  EXPECT_NEAR(range.length(), 4 + cubic->curve_range().length(), 1e-12);

  // The first edge ends at (1, 0, 0) and the next starts at (0, 1, 0), a gap far beyond the
  // tolerance.
  EDGE* const apart[] = {first, back};
  EXPECT_EQ(InApiFrame([&] { sg_join_edge_curves(apart, NOXresabs); }).error_number(),
            api_error_number(ApiError::kBadGeometry));
}

}  // namespace
