/*
 * Checks how faces, coedges and edges agree with their geometry, and the operations that move a
 * body, remove its faces or measure it. The main yardstick is a Probe beside a coedge: taken
 * before a transform is applied and again after it, the two must agree once the old one is
 * transformed. Other tests work out reversed parameters, chained transforms and bounding boxes by
 * hand.
 */
#include "host/topology/topology.h"

#include <gtest/gtest.h>

#include "host/geometry/analytic_curves.h"
#include "host/topology/builder.h"
#include "host/topology/editing.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

/// Beside the middle of a coedge: the point, the face's normal, and the direction in which the face lies.
struct Probe {
  NOXposition point;
  NOXunit_vector normal;
  NOXunit_vector intoFace;
};

Probe ProbeOf(const COEDGE* coedge) {
  const EDGE* const edge = coedge->edge();
  const surface& shape = coedge->face()->geometry()->equation();
  const curve_point middle = edge->geometry()->equation().eval(edge->curve_range().mid_pt(), 1);
  const NOXvector normal = sign_of(coedge->face()->sense()) * shape.eval_normal(shape.param(middle.point));
  // With the normal (0, 0, 1) and a coedge running along (1, 0, 0), the cross product is (0, 1,
  // 0), so the face lies to the left. The derivative follows the curve, and the sign turns it to
  // follow the coedge.
  return {middle.point, normalise(normal), normalise(cross(normal, coedge->sign_along_curve() * middle.first))};
}

void ExpectBox(const NOXbox& box, const NOXposition& low, const NOXposition& high) {
  EXPECT_TRUE(same_point(box.low(), low) && same_point(box.high(), high));
}

TEST(Topology, ReversedEdgesAndCoedgesNegateTheParameter) {
  BodyBuilder builder;
  const auto line = std::make_shared<straight>(NOXposition(), NOXvector(1, 0, 0));
  EDGE* const edge =
      builder.add_edge(builder.add_vertex({5, 0, 0}), builder.add_vertex({2, 0, 0}), line, {2, 5}, Sense::kReversed);
  EXPECT_EQ(edge->param_range(), NOXinterval(-5, -2));
  for (const Sense sense : {Sense::kForward, Sense::kReversed}) {
    const auto* const coedge = new COEDGE(edge, sense, nullptr);
    // The sign undoes the negation. The forward coedge has -1 and starts at -5, which gives 5 on
    // the line; the reversed one has 1 and starts at 2.
    const double startOnCurve = coedge->sign_along_curve() * coedge->param_range().start_pt();
    EXPECT_TRUE(same_point(line->eval_position(startOnCurve), coedge->start()->coords()));
  }
}

TEST(Topology, ApplyingATransformMovesEverythingAndKeepsFacesOnTheLeft) {
  const NOXtransf turn = rotate_transf(0.7, {1, 2, 3}) * scale_transf(1.5) * translate_transf({4, 5, 6});
  // The second placement adds a reflection, which reverses cross products. Unless the operation
  // makes up for that, intoFace would point away from the face.
  for (const NOXtransf& placement : {turn, turn * reflect_transf({1, 0, 1})}) {
    for (const char* name : {"bracket", "cone", "drilled_ball", "elbow", "oval_rod", "vase"}) {
      SCOPED_TRACE(name);
      BODY* const body = LoadBody(name);
      std::vector<std::pair<const COEDGE*, Probe>> before;
      for (const COEDGE* coedge : members_of<COEDGE>(body, get_coedges)) {
        // An edge without a curve has no middle to probe.
        if (coedge->edge()->geometry()) before.emplace_back(coedge, ProbeOf(coedge));
      }
      body->set_transform(new TRANSFORM(placement));
      ASSERT_TRUE(api_change_body_trans(body, nullptr).ok());
      EXPECT_EQ(body->transform(), nullptr);
      for (const auto& [coedge, old] : before) {
        const Probe now = ProbeOf(coedge);
        EXPECT_TRUE(same_point(now.point, old.point * placement));
        EXPECT_TRUE(same_vector(now.normal, old.normal * placement));
        EXPECT_TRUE(same_vector(now.intoFace, old.intoFace * placement));
        // The loops must stay chained: a coedge ends at the very vertex where the next one starts.
        EXPECT_EQ(coedge->end(), coedge->next()->start());
      }
    }
  }
}

TEST(Topology, ANewTransformLeavesTheBodyInPlaceAndAShearIsRefused) {
  BODY* const body = LoadBody("box");
  const VERTEX* const vertex = members_of<VERTEX>(body, get_vertices).back();
  const NOXtransf first = translate_transf({1, 2, 3});
  const NOXtransf second = rotate_transf(1, {0, 1, 1});
  const NOXposition inWorld = vertex->coords() * first;
  body->set_transform(new TRANSFORM(first));
  ASSERT_TRUE(api_change_body_trans(body, new TRANSFORM(second)).ok());
  // The body now carries the second transform, so its coordinates must have taken in the first one
  // followed by the inverse of the second. Multiplied by the second, they give the old place in
  // the world.
  EXPECT_TRUE(same_point(vertex->coords() * body->transform()->transform(), inWorld));

  // Sends the x axis to (1, 1, 0) and keeps the y axis, so their right angle becomes 45 degrees.
  // Rotations, reflections and even scaling keep right angles.
  body->set_transform(new TRANSFORM(NOXtransf({{1, 1, 0}, {0, 1, 0}, {0, 0, 1}}, {})));
  EXPECT_EQ(api_change_body_trans(body, nullptr).error_number(), api_error_number(ApiError::kBadTransform));
}

TEST(Topology, RemovingFacesLeavesASoundBodyAndNoRemains) {
  const std::size_t entitiesBefore = LiveEntities();
  BODY* const body = LoadBody("stepped_block");
  for (FACE* face : members_of<FACE>(body, get_faces)) {
    ASSERT_TRUE(api_remove_face(face).ok());
    // A restore checks every link.
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list(SavedText({body}), restored).ok());
    delete_entity(restored[0]);
  }
  // With the faces gone, their loops, edges, vertices and geometry must be gone too; these three
  // entities are what remains.
  constexpr std::size_t kBodyLumpAndShell = 3;
  EXPECT_EQ(LiveEntities(), entitiesBefore + kBodyLumpAndShell);
}

TEST(Topology, BoxesHoldTipsAndBulgesButNotTheRestOfTheSurface) {
  ExpectBox(get_body_box(LoadBody("cone")), {-30, -30, 0}, {30, 30, 70});
  // The edge is a circle of radius 3 at height 4 on a sphere of radius 5, as 9 + 16 = 25. The face
  // is the cap above it, so the box must reach up to 5 but not down to -5.
  const Model cap = ParseModel(R"(body sheet
      vertex 1 3 0 4
      edge 1 1 1 ellipse 0 6.283185307179586 0 0 4 0 0 1 3 0 0 1
      face forward sphere 0 0 0 0 0 1 1 0 0 5 loop 1)");
  const NOXbox box = get_body_box(cap.bodies[0].body);
  // The operator asks whether the left box contains the right one. The result is held between two
  // limits, since it may be somewhat larger than the exact box but not by much.
  EXPECT_TRUE(box.enlarged(NOXresabs) >> NOXbox({-3, -3, 4}, {3, 3, 5}));
  EXPECT_TRUE(NOXbox({-4, -4, 3}, {4, 4, 5.5}) >> box);
}

}  // namespace
