/*
 * Puts new vertices into edges and checks that the shape stays put while the topology grows. The
 * box test cuts one edge at two parameters, once through a coedge of each direction, then walks
 * from piece to piece with next(). The cone test compares the saved text before and after refused
 * cuts, and the ball test cuts edges where they meet the poles of a sphere.
 */
#include "host/operations/split_edge.h"

#include <gtest/gtest.h>

#include "host/entity/annotation.h"
#include "host/pcurves/add_pcurves.h"
#include "host/services/options.h"
#include "host/topology/queries.h"
#include "tests/support/awkward_models.h"
#include "tests/support/contract_checker.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

// The curve's parameter is the coedge's times sign_along_curve(), so with a sign of -1 the
// coedge's 2 is the curve's -2.
NOXposition CurvePoint(const COEDGE* coedge, double t) {
  return coedge->edge()->geometry()->equation().eval_position(coedge->sign_along_curve() * t);
}

TEST(SplitEdge, EveryUseIsSplitAndThePiecesShareTheCurve) {
  const PushedOption annotations("annotations", 1);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "along a reversed use" : "along a forward use");
    BODY* const body = LoadBody("box");
    sg_add_pcurves_to_entity(body);
    EDGE* const edge = members_of<EDGE>(body, get_edges).front();
    const bool firstIsReversed = edge->coedge()->sense() == Sense::kReversed;
    // The two uses of a box edge run in opposite senses, so if the first has the wrong one, its
    // partner has the right one.
    COEDGE* const coedge = firstIsReversed == reversed ? edge->coedge() : edge->coedge()->partner();
    const VERTEX* const coedgeStart = coedge->start();
    const VERTEX* const edgeStart = edge->start();
    const NOXinterval range = coedge->param_range();
    const double cuts[] = {range.interpolate(0.25), range.interpolate(0.5)};
    const std::size_t edgesBefore = members_of<EDGE>(body, get_edges).size();

    split_coedge_at_params(coedge, cuts);

    EXPECT_EQ(coedge->start(), coedgeStart);
    EXPECT_EQ(edge->start(), edgeStart);
    // Two cuts leave three pieces, one of which is the old edge itself.
    EXPECT_EQ(members_of<EDGE>(body, get_edges).size(), edgesBefore + 2);
    const COEDGE* piece = coedge;
    for (const double t : {range.start_pt(), cuts[0], cuts[1]}) {
      EXPECT_EQ(piece->edge()->geometry(), edge->geometry());
      EXPECT_NEAR(piece->param_range().start_pt(), t, 1e-12);
      EXPECT_LT(distance(piece->start()->coords(), CurvePoint(coedge, t)), 1e-12);
      ASSERT_NE(piece->partner(), nullptr);
      EXPECT_EQ(piece->partner()->start(), piece->end());
      EXPECT_EQ(get_original_old_entity_from_splits(piece->edge()), edge);
      piece = piece->next();
    }
    EXPECT_NEAR(coedge->next()->next()->param_range().end_pt(), range.end_pt(), 1e-12);
    EXPECT_EQ(ContractViolations(body), "");
    EXPECT_NEAR(SurfaceArea(body), 2 * (80 * 50 + 80 * 30 + 50 * 30), 1e-6);
  }
}

TEST(SplitEdge, RefusesParametersOutsideTheRangeAndAnApex) {
  BODY* const body = LoadBody("cone");
  const std::string before = SavedText({body});
  for (COEDGE* coedge : members_of<COEDGE>(body, get_coedges)) {
    const NOXinterval range = coedge->param_range();
    // Both ends are refused as well as a parameter beyond them: a cut there would leave a piece of
    // no length.
    for (const double t : {range.start_pt(), range.end_pt(), range.end_pt() + 1}) {
      EXPECT_EQ(InApiFrame([&] { split_coedge_at_param(coedge, t); }).error_number(),
                api_error_number(ApiError::kSplitFailed));
    }
  }
  EXPECT_EQ(SavedText({body}), before);
}

TEST(SplitEdge, PutsVerticesIntoThePolesThatAnEdgePassesThrough) {
  BODY* const body = ParseModel(kAwkwardModels[0].text).bodies.front().body;
  FACE* const ball = members_of<FACE>(body, get_faces).front();
  sg_split_edges_at_poles(ball);
  std::vector<double> heights;
  for (const COEDGE* coedge : ball->loop()->coedges()) heights.push_back(coedge->start()->coords().z());
  std::sort(heights.begin(), heights.end());
  // The loop began with one vertex, and the poles at heights -10 and 10 add one each; sorting puts
  // them first and last.
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_EQ(heights.front(), -10);
  EXPECT_EQ(heights.back(), 10);
  // A second call finds vertices at the poles already and must add no edge.
  sg_split_edges_at_poles(ball);
  EXPECT_EQ(members_of<EDGE>(body, get_edges).size(), 3u);
  sg_add_pcurves_to_entity(body);
  EXPECT_NEAR(SurfaceArea(body), kAwkwardModels[0].area, 1e-4 * kAwkwardModels[0].area);
}

}  // namespace
