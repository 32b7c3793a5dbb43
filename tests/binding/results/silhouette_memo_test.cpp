/*
 * Checks that traced_silhouettes gives what api_silhouette_edges traces for the same face,
 * placement and view, whatever changed since the call before. The test takes one spline face of
 * the vase through a table of steps; each step makes its change and then compares the two answers
 * inside one API frame. The steps share the body and must run in order, since a later one counts
 * on the calls made before it.
 */
#include "binding/results/silhouette_memo.h"

#include <gtest/gtest.h>

#include "host/operations/silhouette_edges.h"
#include "host/services/api_frame.h"
#include "host/topology/editing.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"
#include "tests/support/gallery.h"

namespace {

struct View {
  NOXposition eye;
  NOXposition target;
  int projection;
};

/// The remembered silhouettes are those that the kernel traces afresh: the same curves over the same stretches.
void ExpectAsTheKernelTraces(FACE* face, const NOXtransf& placement, const View& view) {
  check_outcome(InApiFrame([&] {
    const std::vector<TracedSilhouette>& remembered =
        traced_silhouettes(face, placement, view.eye, view.target, view.projection);
    ENTITY_LIST fresh;
    check_outcome(api_silhouette_edges(face, &placement, view.eye, view.target, view.projection, fresh));
    // The lists are matched by index, so their order counts too, and the loop may index fresh only
    // once the counts agree.
    ASSERT_EQ(remembered.size(), static_cast<std::size_t>(fresh.count()));
    EXPECT_FALSE(remembered.empty());
    for (std::size_t i = 0; i < remembered.size(); ++i) {
      const auto* const edge = static_cast<const EDGE*>(fresh[static_cast<int>(i)]);
      // Equal exactly, not nearly: each t below is taken from the edge's range and must be valid
      // on the remembered curve as well.
      ASSERT_EQ(remembered[i].range, edge->curve_range());
      for (const double f : {0.0, 0.3, 0.7, 1.0}) {
        const double t = edge->curve_range().interpolate(f);
        EXPECT_TRUE(
            same_point(remembered[i].shape->eval_position(t), edge->geometry()->equation().eval_position(t), 1e-12));
      }
    }
    for (ENTITY* edge : fresh) delete_entity(edge);
  }));
}

TEST(SilhouetteMemo, AnswersAsTheKernelTracesWhateverChanged) {
  BODY* const body = LoadBody("vase");
  FACE* face = nullptr;
  for (FACE* each : members_of<FACE>(body, get_faces)) {
    // There is no break, so the last spline face listed is taken; with none, the assertion below
    // ends the test.
    if (each->geometry()->equation().type() == surface_type::kSpline) face = each;
  }
  ASSERT_NE(face, nullptr);
  const View oblique{{300, -200, 250}, {0, 0, 40}, 0};
  const NOXtransf placement = rotate_transf(0.5, {0, 1, 1}) * translate_transf({10, 0, -5});
  // Moving the body comes last because nothing moves it back.
  const struct {
    const char* name;
    std::function<void()> change;
    const NOXtransf& placement;
    View view;
  } kSteps[] = {
      {"first", [] {}, NOXtransf(), oblique},
      {"again", [] {}, NOXtransf(), oblique},
      {"another view", [] {}, NOXtransf(), {{0, -400, 40}, {0, 0, 40}, 1}},
      {"placed", [] {}, placement, oblique},
      {"the body moved", [&] { check_outcome(api_change_body_trans(body, new TRANSFORM(placement))); }, NOXtransf(),
       oblique},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.name);
    step.change();
    ExpectAsTheKernelTraces(face, step.placement, step.view);
  }
}

}  // namespace
