/*
 * Checks silhouette edges against the definition of a silhouette: each sampled point must lie on
 * the placed surface, and the normal there must be square to the line of sight. This is done for
 * several curved parts, both in parallel view and in perspective. A sphere seen in perspective is
 * then compared with the exact circle.
 */
#include "host/operations/silhouette_edges.h"

#include <gtest/gtest.h>

#include "host/geometry/analytic_curves.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/topology/editing.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"
#include "tests/support/gallery.h"

namespace {

ENTITY_LIST SilhouettesOf(FACE* face, const NOXtransf& placement, const NOXposition& eye, int perspective) {
  ENTITY_LIST edges;
  EXPECT_TRUE(api_silhouette_edges(face, &placement, eye, {0, 0, 0}, perspective, edges).ok());
  return edges;
}

TEST(SilhouetteEdges, LieOnTheSurfaceWhereItTurnsAwayFromTheEye) {
  const NOXtransf placement = rotate_transf(0.4, {1, 1, 0}) * translate_transf({5, -3, 2});
  for (const char* part : {"cylinder", "cone", "sphere", "torus", "vase", "spring"}) {
    for (const int perspective : {0, 1}) {
      SCOPED_TRACE(testing::Message() << part << (perspective ? " in perspective" : ""));
      const NOXposition eye(310, -230, 270);
      int found = 0;
      for (FACE* face : members_of<FACE>(LoadBody(part), get_faces)) {
        // A flat face has one normal throughout, so there is no curve on it where it turns away.
        if (is_PLANE(face->geometry())) continue;
        // The edges come back in model space, so the surface has to be placed before points are
        // compared with it.
        const surface_ptr shape = face->geometry()->equation().transformed(placement);
        for (ENTITY* entity : SilhouettesOf(face, placement, eye, perspective)) {
          ++found;
          const auto* const edge = static_cast<EDGE*>(entity);
          const curve& line = edge->geometry()->equation();
          for (int i = 0; i <= 40; ++i) {
            const NOXposition p = line.eval_position(edge->curve_range().interpolate(i / 40.0));
            const NOXpar_pos uv = shape->param(p);
            EXPECT_LT(distance(shape->eval_position(uv), p), 1e-3);
            // In perspective the line of sight differs from point to point; in parallel view it is
            // the one direction from the eye to the target at the origin.
            const NOXvector sight = perspective ? p - eye : NOXposition() - eye;
            EXPECT_LT(std::abs(dot(shape->eval_normal(uv), NOXunit_vector(sight))), 1e-3);
          }
          delete_entity(entity);
        }
      }
      // Without this count, a call that returned no edges would pass unnoticed.
      EXPECT_GT(found, 0);
    }
  }
}

TEST(SilhouetteEdges, OfASphereInPerspectiveIsTheCircleThatTheEyeSees) {
  FACE* const ball = members_of<FACE>(LoadBody("sphere"), get_faces)[0];
  const auto& round = dynamic_cast<const sphere&>(ball->geometry()->equation());
  const NOXposition eye = round.centre + NOXvector(0, 0, 5 * round.radius);
  const ENTITY_LIST edges = SilhouettesOf(ball, {}, eye, 1);
  ASSERT_EQ(edges.count(), 1);
  const auto& circle = dynamic_cast<const ellipse&>(static_cast<EDGE*>(edges[0])->geometry()->equation());
  // With the eye 5 radii from the centre, the sight lines touch the ball on a circle r / 5 towards
  // the eye, with radius r * sqrt(1 - 1/25), about 0.98 r. In parallel view it would be a great
  // circle instead.
  EXPECT_LT(distance(circle.centre, round.centre + NOXvector(0, 0, round.radius / 5)), 1e-9);
  EXPECT_NEAR(circle.majorAxis.len(), round.radius * std::sqrt(1 - 1.0 / 25), 1e-9);
}

}  // namespace
