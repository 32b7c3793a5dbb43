/*
 * Measures how closely pcurves follow their edges on the surfaces of whole, cut and distorted
 * models, and then what the loop queries say of faces and their loops. The accuracy tests load a
 * model, add pcurves and pass coedges to WorstMiss, which compares curve and pcurve at the same
 * coedge parameter. WorstSlopeError holds a pcurve's derivative against its own positions. The
 * loop tests pick a face by its surface type and ask for loop types and parameter boxes without
 * adding pcurves first.
 */
#include <gmock/gmock.h>

#include <chrono>

#include "host/geometry/spline_curve.h"
#include "host/operations/split_edge.h"
#include "host/operations/split_face.h"
#include "host/pcurves/add_pcurves.h"
#include "host/pcurves/loop_queries.h"
#include "host/services/api_frame.h"
#include "host/services/options.h"
#include "host/topology/queries.h"
#include "tests/support/awkward_models.h"
#include "tests/support/gallery.h"

namespace {

using enum loop_type;

FACE* FirstFaceOn(BODY* body, surface_type type) {
  for (FACE* face : members_of<FACE>(body, get_faces)) {
    if (face->geometry()->equation().type() == type) return face;
  }
  return nullptr;
}

// Needs a coedge with a pcurve. An edge may lie off its surface, and that distance is taken off
// the miss: if the edge is 0.001 away from the surface and 0.0012 from the image, the pcurve is
// charged with 0.0002.
double WorstMiss(const COEDGE* coedge) {
  constexpr int kSamples = 1000;
  const surface& shape = coedge->face()->geometry()->equation();
  const curve& path = coedge->edge()->geometry()->equation();
  double worst = 0;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = coedge->param_range().interpolate(1.0 * i / kSamples);
    const NOXposition point = path.eval_position(coedge->sign_along_curve() * t);
    const double offSurface = distance(surface_point_perp(shape, point), point);
    const NOXposition image = shape.eval_position(coedge->geometry()->equation().eval_position(t));
    worst = std::max(worst, distance(image, point) - offSurface);
  }
  return worst;
}

/// The largest error of the derivative against central differences, relative to the derivative's size.
double WorstSlopeError(const pcurve& track) {
  constexpr int kSamples = 50;
  const NOXinterval range = track.param_range();
  const double step = 1e-6 * range.length();
  double worst = 0;
  // The ends are skipped because the difference looks one step to either side of t and would leave
  // the range there.
  for (int i = 1; i < kSamples; ++i) {
    const double t = range.interpolate(1.0 * i / kSamples);
    const NOXpar_vec derivative = track.eval_deriv(t);
    const NOXpar_vec difference = (0.5 / step) * (track.eval_position(t + step) - track.eval_position(t - step));
    // The floor of 1e-3 keeps a nearly vanishing derivative from blowing up the ratio: a
    // difference of 1e-10 then counts as 1e-7.
    worst = std::max(worst, (difference - derivative).len() / std::max(derivative.len(), 1e-3));
  }
  return worst;
}

TEST(Pcurves, AreExactRightUpToPoles) {
  for (const AwkwardModel& model : kAwkwardModels) {
    SCOPED_TRACE(model.name);
    BODY* const body = ParseModel(model.text).bodies.front().body;
    sg_add_pcurves_to_entity(body);
    for (const COEDGE* coedge : members_of<COEDGE>(body, get_coedges)) {
      ASSERT_EQ(coedge->geometry() == nullptr, coedge->edge()->is_point());
      if (coedge->geometry()) {
        EXPECT_LT(WorstMiss(coedge), 1e-9);
      }
    }
  }
}

TEST(Pcurves, AreExactOnEveryPartOnceItIsCut) {
  const PushedOption annotations("annotations", 1);
  for (const std::string& name : GalleryParts()) {
    SCOPED_TRACE(name);
    for (const ModelBody& part : LoadModel(name).bodies) {
      // The faces are listed before the cuts, so new pieces are not visited; a face that is
      // periodic both ways gets its second cut only on the piece that kept its FACE.
      for (FACE* face : members_of<FACE>(part.body, get_faces)) {
        for (const par_axis axis : kParAxes) {
          if (face->geometry()->equation().param_period(axis) == 0) continue;
          ASSERT_TRUE(InApiFrame([&] { sg_split_analytic_face_at_p(axis, 0.3, face); }).ok());
        }
      }
      sg_add_pcurves_to_entity(part.body);
      for (const COEDGE* coedge : members_of<COEDGE>(part.body, get_coedges)) {
        if (coedge->geometry()) {
          ASSERT_LT(WorstMiss(coedge), 1e-9);
          ASSERT_LT(WorstSlopeError(coedge->geometry()->equation()), 1e-6);
        }
      }
    }
  }
}

TEST(Pcurves, OfIsoparameterLinesAreLinear) {
  for (const char* name : {"cylinder", "elbow", "twisted_column", "wavy_sheet"}) {
    BODY* const body = LoadBody(name);
    sg_add_pcurves_to_entity(body);
    for (const COEDGE* coedge : members_of<COEDGE>(body, get_coedges)) {
      // In a plane a pcurve may be as curved as its edge, so planar faces are passed over.
      EXPECT_TRUE(is_PLANE(coedge->face()->geometry()) || coedge->geometry()->equation().is_linear()) << name;
    }
  }
}

TEST(Pcurves, CanBeAddedWithoutSplittingAnEdgeThatPassesThroughAPole) {
  BODY* const body = ParseModel(kAwkwardModels[0].text).bodies.front().body;
  COEDGE* const rim = FirstFaceOn(body, surface_type::kSphere)->loop()->start();
  sg_add_pcurve_to_coedge(rim);
  EXPECT_EQ(rim->next(), rim);
  EXPECT_LT(WorstMiss(rim), 1e-6);
}

TEST(Pcurves, AreGivenUpQuicklyForAnEdgeThatWandersFarOffItsFace) {
  // One control point of an edge of the sheet moved 1e8 times as far from the middle: following the track of that
  // edge on the sheet to its end took minutes.
  constexpr std::chrono::seconds kQuickly{2};
  BODY* const sheet = LoadBody("wavy_sheet");
  EDGE* const edge = members_of<EDGE>(sheet, get_edges).front();
  const auto& shape = dynamic_cast<const spline_curve&>(edge->geometry()->equation());
  std::vector<control_point> points = shape.controlPoints;
  control_point& moved = points[points.size() / 2];
  moved.position = NOXposition(moved.position.x(), moved.position.y(), 1e8 * moved.position.z());
  ASSERT_TRUE(InApiFrame([&] {
                edge->geometry()->set_shape(std::make_shared<spline_curve>(shape.basis, std::move(points)));
              }).ok());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(InApiFrame([&] { sg_add_pcurves_to_entity(sheet); }).ok());
  // The limit is checked once the call has returned; it does not interrupt a slow one.
  EXPECT_LT(std::chrono::steady_clock::now() - start, kQuickly);
}

TEST(LoopQueries, TellTheTypesOfLoops) {
  const struct {
    const char* model;
    surface_type surface;
    std::vector<loop_type> types;
  } kCases[] = {
      {"cylinder", surface_type::kCone, {kWindsV, kWindsV}},
      {"cone", surface_type::kCone, {kWindsV, kWindsV}},
      {"bowl", surface_type::kSphere, {kWindsV}},
      {"bowl", surface_type::kPlane, {kPeriphery, kHole}},
      {"elbow", surface_type::kTorus, {kWindsU, kWindsU}},
      {"knob", surface_type::kSpline, {kWindsU, kHole, kHole}},
      {"rounded_box", surface_type::kSphere, {kPeriphery}},
      {"torus", surface_type::kTorus, {}},
  };
  // Types are compared in the order of loops(). The apex of the cone counts as a loop that winds
  // in v, while a whole torus has no loop and yields an empty list.
  for (const auto& [model, surface, types] : kCases) {
    std::vector<loop_type> found;
    for (const LOOP* loop : FirstFaceOn(LoadBody(model), surface)->loops()) found.push_back(get_loop_type(loop));
    EXPECT_EQ(found, types) << model;
  }
}

TEST(LoopQueries, BoxesAreTight) {
  // Only lengths are compared, so a box shifted by a whole period passes as well.
  const auto expectBox = [](const NOXpar_box& box, double uLength, double vLength) {
    EXPECT_NEAR(box.u_range().length(), uLength, 1e-9);
    EXPECT_NEAR(box.v_range().length(), vLength, 1e-9);
  };
  const FACE* const flatted =
      FirstFaceOn(ParseModel(kAwkwardModels[2].text).bodies.front().body, surface_type::kSphere);
  // The loop bounds a hole: its own box is about 1.29 each way, but the face around it takes in
  // both poles and the full turn.
  expectBox(sg_get_loop_par_box(flatted->loop()), 2 * std::asin(0.6), 2 * std::asin(0.6));
  expectBox(sg_get_face_par_box(flatted), kHalfTurn, 2 * kHalfTurn);
  expectBox(sg_get_face_par_box(FirstFaceOn(LoadBody("elbow"), surface_type::kTorus)), 2 * kHalfTurn, kHalfTurn / 2);
  // The bowl reaches from a pole, where it has no edge, to asin(0.25) past the equator: about 1.57
  // + 0.25 = 1.82 in u.
  expectBox(sg_get_face_par_box(FirstFaceOn(LoadBody("bowl"), surface_type::kSphere)), kHalfTurn / 2 + std::asin(0.25),
            2 * kHalfTurn);
}

}  // namespace
