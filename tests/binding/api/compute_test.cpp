/*
 * Runs the one-call computation on gallery models and checks the results against a second
 * computation or against counts and lengths that follow from the geometry. Whole drawings are
 * compared as projected ink within a tolerance, not result by result. Where single results matter,
 * helpers add up the polyline length of one visibility or match a result with the body, face, edge
 * and placement that it names. The last test passes bad arguments and then checks the error
 * number, the result list, the saved text of the body and one option.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <numbers>
#include <set>

#include "examples/draw/draw_model.h"
#include "host/services/options.h"
#include "host/topology/builder.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"
#include "tests/binding/api/results.h"
#include "tests/support/drawing_check.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

// Polyline points are floats while curves are evaluated in doubles. Near a coordinate of 100
// neighbouring floats lie about 8e-6 apart, so this bound allows the rounding and little more.
constexpr double kFloatRounding = 1e-4;

// Both lists are projected with the same view before their ink is compared. An empty expectation
// is refused, since two empty drawings would agree and prove nothing; the ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectSameDrawing(const ENTITY_LIST& results, const ENTITY_LIST& expected, const View& view) {
  constexpr double kTolerance = 0.2;
  ASSERT_FALSE(expected.empty());
  EXPECT_LE(FindWrongInk(ProjectResults(results, view), ProjectResults(expected, view), kTolerance).amount,
            kAllowedWrongInk);
}

// Adds up the chords of the polylines, so a curved edge comes out slightly shorter than its arc.
// Only the exact code asked for counts: smooth edges have codes of their own and need calls of
// their own. A polyline of fewer than two points adds nothing.
double LengthOf(const ENTITY_LIST& results, TavikSegVis visibility) {
  double length = 0;
  for (const TAVIK_EDGE* edge : AsEdges(results)) {
    if (edge->GetSegment()->visibility() != visibility) continue;
    for (int i = 1; i < edge->GetNPoints(); ++i) length += distance(PointOf(*edge, i - 1), PointOf(*edge, i));
  }
  return length;
}

BODY* StraightWire(const NOXposition& from, const NOXposition& to) {
  BodyBuilder builder;
  EDGE* const edges[] = {builder.add_line(builder.add_vertex(from), builder.add_vertex(to))};
  builder.add_wire(edges);
  return builder.body();
}

// One set of bodies is computed three times, while each expected drawing comes from models loaded
// anew. The oblique view comes back as the third, so anything that the earlier computations leave
// in the bodies and that alters a drawing shows up.
TEST(Compute, ViewsInTurnEqualThoseOfFreshBodies) {
  for (const char* part : {"three_boxes", "flange", "torus", "drilled_ball", "vase"}) {
    SCOPED_TRACE(part);
    const ENTITY_LIST bodies = LoadModel(part).body_list();
    for (const View& view : {kObliqueView, kPerspectiveView, kObliqueView}) {
      ExpectSameDrawing(Compute(bodies, view), Compute(LoadModel(part).body_list(), view), view);
    }
  }
}

TEST(Compute, AnOccurrenceEqualsACopyTransformedBeforehand) {
  // Points are multiplied from the left, as in point * transform, so the left factor acts first:
  // this rotates and then shifts, and in the products below the scaling or reflection comes before
  // both.
  const NOXtransf turn = rotate_transf(0.7, {1, 2, 3}) * translate_transf({5, -8, 11});
  for (const char* part : {"stepped_block", "bowl"}) {
    // A rigid motion, one with scaling and one that reverses handedness. The loop variable is a
    // copy that can be changed, because the occurrence is given its address; it outlives the
    // occurrence, which ends with each round.
    for (NOXtransf placement : {turn, scale_transf(1.5) * turn, reflect_transf({1, 0, 1}) * turn}) {
      SCOPED_TRACE(part);
      qiv_body_occurrence occurrence(LoadBody(part), {&placement});
      // A second load, so that setting the transform here leaves the body of the occurrence as it
      // was.
      BODY* const copy = LoadBody(part);
      copy->set_transform(new TRANSFORM(placement));
      ExpectSameDrawing(Compute(VOID_LIST{&occurrence}, kObliqueView), Compute(ENTITY_LIST{copy}, kObliqueView),
                        kObliqueView);
    }
  }
}

/// The polyline of a result on an edge runs between the ends of its interval on the placed curve.
void ExpectOnItsCurve(const TAVIK_EDGE& result, const NOXtransf& placement) {
  // The result must name an edge with geometry; NamedEdges passes over silhouettes before it calls
  // this.
  const curve& shape = result.GetEdge()->geometry()->equation();
  const TAVIK_SEGMENT& segment = *result.GetSegment();
  // The interval belongs to the curve before placing, so the evaluated point is placed first. The
  // polyline has its placement already.
  EXPECT_LT(distance(PointOf(result, 0), shape.eval_position(segment.start_pt()) * placement), kFloatRounding);
  EXPECT_LT(distance(PointOf(result, result.GetNPoints() - 1), shape.eval_position(segment.end_pt()) * placement),
            kFloatRounding);
}

/// Checks that each result names the body, one of its faces, its placement if any and, unless it is a silhouette, one
/// of its edges, on whose placed curve it lies. Answers the pairs of placement (its user data) and edge that it met.
std::set<std::pair<void*, EDGE*>> NamedEdges(const ENTITY_LIST& results, const BODY* body, const ENTITY_LIST& edges,
                                             const ENTITY_LIST& faces) {
  // A set, because an edge that is partly hidden or split gives several results, and each pair of
  // placement and edge should count once.
  std::set<std::pair<void*, EDGE*>> named;
  for (const TAVIK_EDGE* result : AsEdges(results)) {
    EXPECT_EQ(result->GetBody(), body);
    EXPECT_TRUE(faces.contains(result->GetFace()));
    const TAVIK_OCC* const occurrence = result->GetOccurrence();
    // User data is read back as the address of the transform, so an occurrence passed to this
    // helper must carry its own transforms as user data. Null stands for a body given without an
    // occurrence.
    void* const placement = occurrence ? occurrence->GetUserData() : nullptr;
    if (occurrence) {
      EXPECT_EQ(occurrence->GetBody(), body);
      // Three different coordinates, so that swapped axes cannot go unnoticed.
      const NOXposition point(1, 2, 3);
      EXPECT_TRUE(same_point(point * occurrence->GetTransform()->transform(),
                             point * *static_cast<const NOXtransf*>(placement)));
    }
    if (!result->GetEdge()) {
      EXPECT_EQ(result->GetSegment()->state(), TavikSegSta::kSilhouette);
      continue;
    }
    EXPECT_TRUE(edges.contains(result->GetEdge()));
    ExpectOnItsCurve(*result, placement ? *static_cast<const NOXtransf*>(placement) : NOXtransf());
    named.emplace(placement, result->GetEdge());
  }
  return named;
}

TEST(Compute, ResultsNameTheCallersOwnEntitiesAndNeverACut) {
  for (const char* part : {"stepped_block", "tube", "drilled_ball"}) {
    SCOPED_TRACE(part);
    BODY* const body = LoadBody(part);
    ENTITY_LIST edges, faces;
    // Collected before the first computation, so that an edge or face which comes from splitting
    // is in neither list and fails the checks of NamedEdges.
    get_edges(body, edges);
    get_faces(body, faces);
    NOXtransf left = translate_transf({-100, 0, 0});
    NOXtransf right = rotate_transf(1, {1, 1, 0}) * translate_transf({100, 0, 0});
    // Each transform is passed twice, as a placement and as the user data of that placement, which
    // is how NamedEdges finds the transform expected for a result.
    qiv_body_occurrence occurrence(body, {&left, &right}, {&left, &right});

    // From the first computation on, the body is split.
    for (const View& view : {kObliqueView, kPerspectiveView}) {
      // Every edge must turn up under both placements: a body with 12 edges has to give 24 pairs,
      // however many pieces each edge was drawn in.
      EXPECT_EQ(std::ssize(NamedEdges(Compute(VOID_LIST{&occurrence}, view), body, edges, faces)), 2 * edges.count());
      const ENTITY_LIST ofBody = Compute(ENTITY_LIST{body}, view);
      EXPECT_TRUE(std::ranges::none_of(AsEdges(ofBody), &TAVIK_EDGE::GetOccurrence));
      EXPECT_EQ(std::ssize(NamedEdges(ofBody, body, edges, faces)), edges.count());
    }
  }
}

// Seen obliquely, a whole box hides some of its edges. A face passed alone must show its four
// edges in full, so the rest of the body may not take part in hiding.
TEST(Compute, ASingleFaceIsDrawnWithoutItsBody) {
  ENTITY_LIST faces;
  get_faces(LoadBody("box"), faces);
  for (ENTITY* face : faces) {
    const ENTITY_LIST results = Compute(ENTITY_LIST{face}, kObliqueView);
    EXPECT_EQ(results.count(), 4);
    EXPECT_EQ(LengthOf(results, TavikSegVis::kHidden), 0);
  }
}

TEST(Compute, ASingleClosedFaceKeepsAllItsPieces) {
  ENTITY_LIST faces;
  get_faces(LoadBody("cylinder"), faces);
  FACE* side = nullptr;
  for (ENTITY* face : faces) {
    // The side is the one face of the cylinder that is not a plane.
    if (!is_PLANE(static_cast<FACE*>(face)->geometry())) side = static_cast<FACE*>(face);
  }
  double rims = 0;
  for (const LOOP* loop : side->loops()) {
    const EDGE* const rim = loop->start()->edge();
    // Each rim is one closed circular edge, so its middle lies opposite its start and their
    // distance is the diameter: a radius of 5 gives 10, and a rim of 31.4.
    rims += std::numbers::pi * distance(rim->start_pos(), rim->mid_pos());
  }
  for (const View& view : {kObliqueView, kPerspectiveView}) {
    ENTITY_LIST onEdges;
    for (TAVIK_EDGE* result : AsEdges(Compute(ENTITY_LIST{side}, view))) {
      // Silhouettes of the side name no edge and would add to the length of the rims.
      if (result->GetEdge()) onEdges.add(result);
    }
    // Visible and hidden pieces together must make up the whole rims, so a piece lost in splitting
    // the closed face shows as missing length. The one percent covers the chords.
    EXPECT_NEAR(LengthOf(onEdges, TavikSegVis::kVisible) + LengthOf(onEdges, TavikSegVis::kHidden), rims, 0.01 * rims);
  }
}

// The view runs along y and the wire, 200 long, lies along x, 100 behind the middle of the box.
// Parallel rays hide just the width of the box: one 40 wide would leave 40 hidden between two
// visible ends, 160 together, which makes three results.
TEST(Compute, ABoxHidesItsOwnWidthOfAWire) {
  BODY* const box = LoadBody("box");
  const NOXbox extent = get_body_box(box);
  const NOXposition behind = extent.mid() + NOXvector(0, 100, 0);
  BODY* const wire = StraightWire(behind - NOXvector(100, 0, 0), behind + NOXvector(100, 0, 0));
  const View front{extent.mid() - NOXvector(0, 300, 0), extent.mid()};

  ENTITY_LIST ofWire;
  for (TAVIK_EDGE* result : AsEdges(Compute(ENTITY_LIST{box, wire}, front))) {
    if (result->GetBody() == wire) ofWire.add(result);
  }
  EXPECT_EQ(ofWire.count(), 3);
  EXPECT_NEAR(LengthOf(ofWire, TavikSegVis::kHidden), extent.x_range().length(), 0.01);
  EXPECT_NEAR(LengthOf(ofWire, TavikSegVis::kVisible), 200 - extent.x_range().length(), 0.01);
}

TEST(Compute, TheSmoothCosineMarksEdgesBetweenTangentFaces) {
  // The part of the drawn length that has a smooth code. Silhouettes count in the total under the
  // plain codes, so even a fully rounded part stays below 1.
  const auto smoothShare = [](const char* part, double cosine) {
    tavik_options options;
    options.set_smooth_cosine(cosine);
    const ENTITY_LIST results = Compute(ENTITY_LIST{LoadBody(part)}, kObliqueView, 0, &options);
    const double smooth =
        LengthOf(results, TavikSegVis::kVisibleSmooth) + LengthOf(results, TavikSegVis::kHiddenSmooth);
    return smooth / (smooth + LengthOf(results, TavikSegVis::kVisible) + LengthOf(results, TavikSegVis::kHidden));
  };
  EXPECT_GT(smoothShare("rounded_box", 0.9), 0.5) << "all but its silhouettes";
  // A cosine of 1 marks nothing, not even edges between tangent faces. Across an edge of the plain
  // box the normals have a cosine of 0, far below 0.9.
  EXPECT_EQ(smoothShare("rounded_box", 1), 0);
  EXPECT_EQ(smoothShare("box", 0.9), 0);
}

TEST(Compute, BadArgumentsFailTheCallAndChangeNothing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const int general = tavik_error_number(TavikMessage::kGeneralFailure);
  const int noBodies = tavik_error_number(TavikMessage::kNoBodiesFound);
  const int null = api_error_number(ApiError::kNullEntity);
  const int empty = api_error_number(ApiError::kEmptyList);

  BODY* const body = LoadBody("cylinder");
  const ENTITY_LIST bodies = {body};
  const std::string before = SavedText(bodies);
  ENTITY_LIST results;
  // Each call below spoils one thing and leaves the rest at usable defaults. Self-calibration is
  // off so that the given sag and resolution count, and with token 7 a view left behind on the
  // body would show in its saved text.
  const auto error = [&](const auto& scene, const View& view = kObliqueView, double sag = 0.1,
                         double resolution = 0.1) {
    tavik_options options;
    options.set_self_calibrate(0);
    options.set_sag_resolution(sag);
    options.set_resolution(resolution);
    return TryCompute(scene, view, results, 7, &options).error_number();
  };
  // Results are float points: a scene beyond their reach cannot be drawn.
  constexpr double kBeyondFloats = 1e39;
  // The factor 1e38 still fits a float, whose largest value is about 3.4e38, but the scaled body
  // does not: a coordinate of 4 becomes 4e38.
  NOXtransf nowhere = translate_transf({kNaN, 0, 0}), boundless = scale_transf(kInfinity),
            faraway = translate_transf({0, kBeyondFloats, 0}), huge = scale_transf(kBeyondFloats / 10);
  // An occurrence without placements puts nothing into the scene, whereas a null placement stands
  // for the identity; the one without a body is therefore refused for its body alone.
  qiv_body_occurrence misplaced(body, {&nowhere}), unbounded(body, {&boundless}), unplaced(body, {}),
      bodiless(nullptr, {nullptr}), outOfReach(body, {&faraway}), tooBig(body, {&huge});

  EXPECT_EQ(error(ENTITY_LIST{}), empty);
  EXPECT_EQ(error(VOID_LIST{}), empty);
  EXPECT_EQ(error(ENTITY_LIST{body, nullptr}), null);
  EXPECT_EQ(error(VOID_LIST{nullptr}), null);
  EXPECT_EQ(error(VOID_LIST{&bodiless}), null);
  EXPECT_EQ(error(ENTITY_LIST{body->lump()}), noBodies);
  EXPECT_EQ(error(VOID_LIST{&unplaced}), noBodies);
  EXPECT_EQ(error(VOID_LIST{&misplaced}), general);
  EXPECT_EQ(error(VOID_LIST{&unbounded}), general);
  EXPECT_EQ(error(VOID_LIST{&outOfReach}), general);
  EXPECT_EQ(error(VOID_LIST{&tooBig}), general);
  EXPECT_EQ(error(bodies, {{kBeyondFloats, 0, 0}, {}}), general);
  EXPECT_EQ(error(bodies, {{kInfinity, 0, 0}, {}}), general);
  EXPECT_EQ(error(bodies, {{100, 0, 0}, {0, kNaN, 0}}), general);
  // An eye that coincides with its target gives no direction to look in.
  EXPECT_EQ(error(bodies, {{1, 2, 3}, {1, 2, 3}}), general);
  EXPECT_EQ(error(bodies, kObliqueView, -1), general);
  EXPECT_EQ(error(bodies, kObliqueView, 0.1, kNaN), general);
  {
    // With argument checks off, an empty list gets past the list check and fails for want of
    // bodies instead. The null body is refused either way.
    const PushedOption unchecked("api_checking", 0);
    EXPECT_EQ(error(ENTITY_LIST{}), noBodies);
    EXPECT_EQ(error(VOID_LIST{&bodiless}), null);
  }
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(SavedText(bodies), before);
  // The options are part of what a failed call must leave as it was.
  EXPECT_TRUE(option_on("classify_shell_optimization"));

  // Some of those failed after the cylinder was split, and nothing may take the undone split for a done one.
  ExpectSameDrawing(Compute(bodies, kObliqueView), Compute(ENTITY_LIST{LoadBody("cylinder")}, kObliqueView),
                    kObliqueView);
}

}  // namespace
