/*
 * Checks TAVIK_EDGE::GetCurve, which makes a curve for a result that lies on no model edge and
 * keeps it under a kernel edge, so a second call returns the same object. The results come from a
 * real computation or from PolylineResult, which supplies bare points. The curve follows a kernel
 * silhouette where one matches, and otherwise a line, a cubic or a composite built from the
 * points. ExpectFollowsThePolyline compares curve and points in both directions, over the interval
 * of the head segment, which GetCurve sets to suit the curve.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "host/entity/attrib.h"
#include "host/geometry/composite_curve.h"
#include "host/geometry/curve.h"
#include "host/geometry/spline_surface.h"
#include "host/operations/wire_bodies.h"
#include "host/services/messages.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"
#include "tests/binding/api/results.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

/// An attribute whose owner may not be turned round.
class TEST_UNTURNABLE : public ATTRIB {
  TOLM_ENTITY_PROTOCOL(TEST_UNTURNABLE, ATTRIB)

 public:
  explicit TEST_UNTURNABLE(ENTITY* owner = nullptr) : ATTRIB(owner) {}
  // Raises an error instead of adapting, so turning the owner round fails on the way and has to be
  // undone.
  void reverse_owner() override { sys_error(ApiError::kFailed); }
};
TOLM_DECLARE_ENTITY(TEST_UNTURNABLE);
TOLM_DEFINE_ENTITY(TEST_UNTURNABLE, ATTRIB, "test_unturnable");

namespace {

double DistanceToPolyline(const NOXposition& point, const TAVIK_EDGE& result) {
  // Stays infinite for fewer than two points, so any tolerance then fails.
  double nearest = std::numeric_limits<double>::infinity();
  for (int i = 1; i < result.GetNPoints(); ++i) {
    const NOXposition a = PointOf(result, i - 1), b = PointOf(result, i);
    const NOXvector ab = b - a;
    // The clamp keeps the nearest point on the chord: for a chord from 0 to 2 along x and a point
    // at x = 3, t is 6 / 4 = 1.5 and becomes 1, the end. A chord of no length uses its start and
    // avoids a division by zero.
    const double t = ab.len_sq() > 0 ? std::clamp(dot(point - a, ab) / ab.len_sq(), 0.0, 1.0) : 0;
    nearest = std::min(nearest, distance(point, a + t * ab));
  }
  return nearest;
}

/// The curve, placed, runs along the polyline over the interval of the head segment, and no further.
void ExpectFollowsThePolyline(const TAVIK_EDGE& result, const curve& shape, const NOXtransf& placement,
                              double tolerance) {
  const NOXinterval interval = result.GetSegment()->intval();
  constexpr int kSamples = 64;
  for (int i = 0; i <= kSamples; ++i) {
    // The curve lies in the frame of the body, so its samples are placed before they are compared
    // with the polyline.
    const NOXposition point = shape.eval_position(interval.interpolate(static_cast<double>(i) / kSamples)) * placement;
    ASSERT_LT(DistanceToPolyline(point, result), tolerance) << "curve sample " << i;
  }
  const NOXtransf toBody = placement.inverse();
  for (int i = 0; i < result.GetNPoints(); ++i) {
    const NOXposition point = PointOf(result, i) * toBody;
    // The guess moves along the interval in step with the index, which leads the search to the
    // right turn of a curve that passes close to itself. At least two points are needed, as the
    // count less one is the divisor.
    const double t = shape.param_near(point, interval.interpolate(static_cast<double>(i) / (result.GetNPoints() - 1)));
    // Measured in the body's frame, so under a placement that shrinks by 40 the same tolerance is
    // 40 times stricter than in the loop above.
    ASSERT_LT(distance(shape.eval_position(t), point), tolerance) << "polyline point " << i;
  }
}

enum class Placing { kBodyTransform, kOccurrence };

TEST(SilhouetteCurve, FollowsEachSilhouetteAndIsMadeOnce) {
  NOXtransf placement = rotate_transf(0.6, {1, 2, -1}) * translate_transf({30, -20, 10});
  for (const char* part : {"cylinder", "cone", "sphere", "torus", "vase", "spring"}) {
    for (const Placing placing : {Placing::kBodyTransform, Placing::kOccurrence}) {
      SCOPED_TRACE(testing::Message() << part << ", placing " << static_cast<int>(placing));
      BODY* const body = LoadBody(part);
      if (placing == Placing::kBodyTransform) body->set_transform(new TRANSFORM(placement));
      qiv_body_occurrence occurrence(body, {&placement});
      // The computation applies a body's transform, so that only an occurrence places the body's frame.
      const ENTITY_LIST results = placing == Placing::kOccurrence ? Compute(VOID_LIST{&occurrence}, kObliqueView)
                                                                  : Compute(ENTITY_LIST{body}, kObliqueView);
      const NOXtransf frame = placing == Placing::kOccurrence ? placement : NOXtransf();
      // Two thousandths of the diagonal: a part 100 across may be off by 0.2.
      const double tolerance = 2e-3 * get_body_box(body).diagonal().len();
      int silhouettes = 0;
      for (TAVIK_EDGE* result : AsEdges(results)) {
        // Results with an edge have a model curve already, and a single point gives no polyline to
        // follow.
        if (result->GetEdge() || result->GetNPoints() < 2) continue;
        ++silhouettes;
        CURVE* const made = result->GetCurve();
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(result->get_silhouette()->geometry(), made);
        ExpectFollowsThePolyline(*result, made->equation(), frame, tolerance);
        // An equal count of live entities shows that the second call made nothing, not even
        // something it dropped.
        const std::size_t live = LiveEntities();
        EXPECT_EQ(result->GetCurve(), made);
        EXPECT_EQ(LiveEntities(), live);
      }
      // Guards against a pass in which the loop met no silhouette.
      EXPECT_GT(silhouettes, 0);
    }
  }
}

/// The kind of the curve, or of each of its pieces when it is a composite.
std::vector<curve_type> KindsOf(const curve& shape) {
  // The pieces of a composite are listed one level deep, in their order along the curve.
  if (shape.type() != curve_type::kComposite) return {shape.type()};
  std::vector<curve_type> kinds;
  for (const curve_piece& piece : static_cast<const composite_curve&>(shape).pieces)
    kinds.push_back(piece.shape->type());
  return kinds;
}

TEST(SilhouetteCurve, ComesFromTheKernelsSilhouetteWhereOneMatches) {
  const struct {
    const char* part;
    curve_type type;
  } kCases[] = {{"cylinder", curve_type::kStraight}, {"cone", curve_type::kStraight}, {"sphere", curve_type::kEllipse}};
  for (const auto& [part, type] : kCases) {
    SCOPED_TRACE(part);
    for (TAVIK_EDGE* result : AsEdges(Compute(ENTITY_LIST{LoadBody(part)}, kPerspectiveView))) {
      if (result->GetEdge()) continue;
      ASSERT_NE(result->GetCurve(), nullptr);
      // A result may be a composite, and then each of its pieces has to be of the expected kind.
      for (const curve_type kind : KindsOf(result->GetCurve()->equation())) EXPECT_EQ(kind, type);
    }
  }
}

/// The stretches of a closed silhouette that run across its start are two pieces of it, in an edge of their own.
TEST(SilhouetteCurve, AcrossTheStartOfAClosedSilhouetteIsAComposite) {
  for (const char* part : {"sphere", "torus"}) {
    SCOPED_TRACE(part);
    int composites = 0;
    for (TAVIK_EDGE* result : AsEdges(Compute(ENTITY_LIST{LoadBody(part)}, kObliqueView))) {
      if (result->GetEdge() || result->GetNPoints() < 2) continue;
      const CURVE* const made = result->GetCurve();
      ASSERT_NE(made, nullptr);
      if (made->equation().type() != curve_type::kComposite) continue;
      ++composites;
      const auto& pieces = static_cast<const composite_curve&>(made->equation()).pieces;
      ASSERT_EQ(pieces.size(), 2u);
      EXPECT_EQ(pieces[0].shape->type(), pieces[1].shape->type()) << "both from one silhouette";
      // The pieces must join in space as well as in parameter, which the check against the period
      // covers.
      EXPECT_TRUE(same_point(pieces[0].shape->eval_position(pieces[0].range.end_pt()),
                             pieces[1].shape->eval_position(pieces[1].range.start_pt()), 1e-6));
      const double period = pieces[0].shape->param_period();
      ASSERT_GT(period, 0);
      // With a period of 6.283, a first piece from 5.5 to 6.283 and a second from 0 to 1 meet,
      // since 6.283 - 6.283 = 0.
      EXPECT_NEAR(pieces[0].range.end_pt() - period, pieces[1].range.start_pt(), 1e-9) << "they meet at its start";
      // In the same example the lengths are 0.783 and 1, well under one period, so the result does
      // not run over any stretch twice.
      EXPECT_LT(pieces[0].range.length() + pieces[1].range.length(), period);
      // The composite is parameterised by the lengths of its pieces laid end to end, 1.783 in that
      // example.
      EXPECT_NEAR(result->GetSegment()->intval().length(), pieces[0].range.length() + pieces[1].range.length(), 1e-9);
      EXPECT_EQ(result->get_silhouette()->geometry(), made);
    }
    EXPECT_GT(composites, 0);
  }
}

TEST(SilhouetteCurve, AnEdgeKeepsItsOwnCurve) {
  for (TAVIK_EDGE* result : AsEdges(Compute(ENTITY_LIST{LoadBody("box")}, kObliqueView))) {
    EXPECT_EQ(result->GetCurve(), result->GetCurveInt());
    // A result that lies on a model edge needs no curve made for it, so no kernel edge is created
    // either.
    EXPECT_EQ(result->get_silhouette(), nullptr);
  }
}

/// A result with the polyline alone to go by, on no face unless one is given.
TAVIK_EDGE* PolylineResult(const std::vector<NOXposition>& points, BODY* body = nullptr, FACE* face = nullptr) {
  std::vector<float> floats;
  for (const NOXposition& p : points) {
    // The points are kept as floats, with about seven digits, which is why the comparisons below
    // allow 1e-5.
    for (const double c : {p.x(), p.y(), p.z()}) floats.push_back(static_cast<float>(c));
  }
  // The interval from 0 to 1 is only a start; making the curve replaces it.
  auto* const segment = new TAVIK_SEGMENT({0, 1}, TavikSegSta::kSilhouette, TavikSegVis::kVisible);
  return new TAVIK_EDGE(nullptr, body, face, segment, floats.data(), static_cast<int>(points.size()), 0, nullptr);
}

TEST(SilhouetteCurve, WithoutAMatchingSilhouetteFollowsThePolylineItself) {
  TAVIK_EDGE* const straightOne = PolylineResult({{1, 2, 3}, {2, 3, 4}, {4, 5, 6}, {5, 6, 7}});
  const CURVE* const line = straightOne->GetCurve();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->equation().type(), curve_type::kStraight);
  // From (1, 2, 3) to (5, 6, 7) is 4 along each axis, so the length is the root of 48, about 6.93.
  // The segment began with length 1, so its interval now measures the line.
  EXPECT_NEAR(straightOne->GetSegment()->intval().length(), std::sqrt(48), 1e-5);
  ExpectFollowsThePolyline(*straightOne, line->equation(), NOXtransf(), 1e-5);

  TAVIK_EDGE* const bent = PolylineResult({{0, 0, 0}, {3, 1, 0}, {5, 4, 1}, {6, 8, 3}});
  const CURVE* const spline = bent->GetCurve();
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->equation().type(), curve_type::kSpline);
  for (int i = 0; i < bent->GetNPoints(); ++i) {
    const NOXposition point = PointOf(*bent, i);
    // The curve must pass through each of the points, and not merely near them.
    EXPECT_LT(distance(spline->equation().eval_position(spline->equation().param(point)), point), 1e-5);
  }

  EXPECT_EQ(PolylineResult({{1, 1, 1}, {1, 1, 1}})->GetCurve(), nullptr) << "a result of no size";
  EXPECT_EQ(PolylineResult({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {0, 0, 0}})->GetCurve(), nullptr) << "a closed one";
}

/// A polyline whose ends meet in model space, but not in the frame of its shrunk body, runs along half of the outline
/// of a sphere: a cubic through the points near the outline, joined to straight lines through the others.
TEST(SilhouetteCurve, APolylineOffTheSilhouettesFollowsThePointsNearOne) {
  BODY* const ball = LoadBody("sphere");  // Radius 40 about the origin.
  // Brings the radius of 40 down to 1 in model space, while curves are still made in the body's
  // frame at full size.
  const NOXtransf shrink(NOXmatrix(), {}, 1.0 / 40);
  ball->set_transform(new TRANSFORM(shrink));
  // No computation runs here, so the view for tracing the outline has to be set by hand in these
  // static members.
  TAVIK_EDGE::eye = {0, 0, 100};
  TAVIK_EDGE::target = {};
  TAVIK_EDGE::projection_type = 0;
  // Seen along z, the outline is the unit circle in z = 0.
  std::vector<NOXposition> points = {{0, -0.5, 0}};
  for (int i = 0; i <= 8; ++i)
    points.push_back({std::cos(i * std::numbers::pi / 8), std::sin(i * std::numbers::pi / 8), 0});
  points.push_back({-0.5, -0.3, 0});
  // Ends 5e-7 short of the first point in model space. In the body's frame that is 40 times as
  // much, 2e-5, so the polyline counts as open there.
  points.push_back({0, -0.5 + 5e-7, 0});
  TAVIK_EDGE* const result = PolylineResult(points, ball, members_of<FACE>(ball, get_faces)[0]);
  const CURVE* const made = result->GetCurve();
  ASSERT_NE(made, nullptr);
  // A line leads from the start to (1, 0, 0), the cubic takes the nine points of the half circle,
  // and two lines lead from (-1, 0, 0) through (-0.5, -0.3, 0) to the end.
  EXPECT_EQ(KindsOf(made->equation()), (std::vector<curve_type>{curve_type::kStraight, curve_type::kSpline,
                                                                curve_type::kStraight, curve_type::kStraight}));
  // No further from the chords, or from the outline, than the arcs of the outline are from the chords.
  const double sagitta = 1 - std::cos(std::numbers::pi / 16);
  // Neighbouring points on the circle are pi / 8 apart, so a chord lies at most 1 - cos(pi / 16),
  // about 0.019, inside the arc.
  ExpectFollowsThePolyline(*result, made->equation(), shrink, sagitta);
  const curve_piece& cubic = static_cast<const composite_curve&>(made->equation()).pieces[1];
  for (int i = 0; i <= 32; ++i) {
    // Placing the sample brings it to model space, where the outline has radius 1.
    const NOXposition point = cubic.shape->eval_position(cubic.range.interpolate(i / 32.0)) * shrink;
    EXPECT_NEAR((point - NOXposition()).len(), 1, sagitta) << "along the outline";
  }
  const std::size_t live = LiveEntities();
  EXPECT_EQ(result->GetCurve(), made);
  EXPECT_EQ(LiveEntities(), live);
}

/// On a face swept along a helix no silhouette is traced, and the run of points along one is all of them: the same
/// polyline as above gets one cubic through all its points.
TEST(SilhouetteCurve, OnAHelicalSweepRunsThroughAllThePoints) {
  BODY* const spring = LoadBody("spring");
  FACE* swept = nullptr;
  for (FACE* face : members_of<FACE>(spring, get_faces)) {
    const auto* const shape = dynamic_cast<const spline*>(face->geometry()->shape().get());
    // The type name picks out the swept face from any other spline face of the spring.
    if (shape && shape->origin.typeName == "sweepsur-spline") swept = face;
  }
  ASSERT_NE(swept, nullptr);
  spring->set_transform(new TRANSFORM(NOXtransf(NOXmatrix(), {}, 1.0 / 40)));
  std::vector<NOXposition> points = {{0, -0.5, 0}};
  for (int i = 0; i <= 8; ++i)
    points.push_back({std::cos(i * std::numbers::pi / 8), std::sin(i * std::numbers::pi / 8), 0});
  // There is no point between (-1, 0, 0) and this end, unlike in the test above, but the gap to
  // the start is the same.
  points.push_back({0, -0.5 + 5e-7, 0});
  const CURVE* const made = PolylineResult(points, spring, swept)->GetCurve();
  ASSERT_NE(made, nullptr);
  // A single kind means the result is one spline and not a composite.
  EXPECT_EQ(KindsOf(made->equation()), std::vector<curve_type>{curve_type::kSpline});
}

TEST(SilhouetteCurve, APieceTurnsRoundOnlyWhenNothingRefuses) {
  EDGE* line = nullptr;
  check_outcome(api_mk_ed_line({0, 0, 0}, {2, 0, 0}, line));
  TAVIK_EDGE::reverse_kernel_edge(line);
  // The tolerance of 0 asks for the very coordinates of the former end.
  EXPECT_TRUE(same_point(line->start_pos(), {2, 0, 0}, 0));
  EXPECT_EQ(line->sense(), Sense::kReversed);

  new TEST_UNTURNABLE(line);
  TAVIK_EDGE::reverse_kernel_edge(line);
  // The refused turn leaves the edge as the first turn left it. A turn undone only in part would
  // show in the start point or in the sense.
  EXPECT_TRUE(same_point(line->start_pos(), {2, 0, 0}, 0));
  EXPECT_EQ(line->sense(), Sense::kReversed);
}

}  // namespace
