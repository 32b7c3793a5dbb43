/*
 * Checks how curves, curves in a surface's parameters and sampled point buffers are evaluated. A
 * parameter is a global number together with its curve's reference, which splits it into an arc
 * and a place on that arc; `At` builds such pairs. Helpers sample a cubic and a circular arc,
 * whose exact points and derivatives are known, and `ExpectConsistentAt` holds a curve against its
 * own points. The `Temporaries` tests make their curves through a factory that belongs to the
 * fixture's container, and the last tests fill float buffers from finished curves.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "hlr/framework/geometry/arc_reference.h"
#include "hlr/framework/geometry/float_points.h"
#include "hlr/framework/temporary/temporary_factory.h"
#include "tests/hlr/framework/fakes.h"
#include "tests/support/geometry_checks.h"

namespace {

// A global value means something only with the reference of its own curve, so both are taken from
// the same one.
template <class Curve>
NOXMABCrvParam At(const Curve& curve, double global) {
  return {global, curve.GetParamRef()};
}

/// The derivatives agree with differences of the points, and `LocatePoint` finds the point again.
void ExpectConsistentAt(const NOXMABHLRCurve& curve, double global) {
  constexpr double kStep = 1e-4;
  const NOXMABCrvEvalLocal here = curve.Eval(At(curve, global), kCrvPoint | kCrvFirstDerivative | kCrvSecondDerivative);
  const NOXMABMathVector ahead = curve.EvalPoint(At(curve, global + kStep)) - here.GetPoint();
  const NOXMABMathVector behind = here.GetPoint() - curve.EvalPoint(At(curve, global - kStep));
  EXPECT_TRUE(IsNear(here.GetFirstDerivative(), (ahead + behind) / (2 * kStep), 1e-6));
  EXPECT_TRUE(IsNear(here.GetSecondDerivative(), (ahead - behind) / Square(kStep), 1e-4));
  NOXMABCrvParam found;
  ASSERT_TRUE(curve.LocatePoint(here.GetPoint(), found, nullptr));
  EXPECT_NEAR(found.GetParam(), global, 1e-9);
}

// Entry k of both lists belongs to parameter k. Tangents are derivatives by that parameter, not
// unit vectors.
struct Samples {
  std::vector<NOXMABMathPoint> points;
  std::vector<NOXMABMathVector> tangents;
};

// Of third degree, so a curve of cubic arcs through its points and tangents repeats it exactly,
// between the samples too.
NOXMABMathPoint Cubic(double t) { return {t, t * t / 8, t * t * t / 50 - t}; }

Samples SampleCubic(int count) {
  Samples samples;
  for (int t = 0; t < count; ++t) {
    samples.points.push_back(Cubic(t));
    samples.tangents.emplace_back(1, t / 4., 3. * t * t / 50 - 1);
  }
  return samples;
}

/// Radius 1 about the z axis, from the x axis on, in steps of half a radian.
Samples SampleArc(int count) {
  Samples samples;
  for (int k = 0; k < count; ++k) {
    samples.points.emplace_back(std::cos(k / 2.), std::sin(k / 2.), 0);
    // One step of k is half a radian, hence the halved derivative.
    samples.tangents.emplace_back(-std::sin(k / 2.) / 2, std::cos(k / 2.) / 2, 0);
  }
  return samples;
}

TEST(ArcReference, PutsValuesBeyondTheEndsOnTheOuterArcs) {
  const NOXMABHLRCrvParamRef reference(5);
  // Five points make four arcs, 0 to 3. So 2.25 is 0.25 on arc 2, but 4.0 is 1 on arc 3, as there
  // is no arc 4, and 4.5 is 1.5 on it. The huge values must not overflow the arc's index.
  for (const auto& [global, arc] : {std::pair{-0.5, 0}, {2.25, 2}, {4.0, 3}, {4.5, 3}, {1e12, 3}, {-1e12, 0}}) {
    EXPECT_EQ(reference.ToLocal(global), (NOXMABLocalParam{global - arc, arc})) << global;
  }
}

TEST(DiscretisedCurve, ReproducesAPlacedCubic) {
  const Samples samples = SampleCubic(5);
  // A quarter turn about z that also doubles lengths, followed by a shift.
  const NOXMABHLRTransformation map({{0, -2, 0, 2, 0, 0, 0, 0, 2}, {10, 20, 30}});
  const NOXMABHLRCurveDisc curve(1, samples.points, samples.tangents, nullptr, &map, nullptr);
  // Runs from -0.4 to 4.4, so the outer arcs are also followed past the ends.
  for (double t = -0.4; t < 4.5; t += 0.3) EXPECT_TRUE(IsNear(curve.EvalPoint(At(curve, t)), map.MapPoint(Cubic(t))));
  // Whole values only, because without a spec a point between samples is not located exactly, as
  // the end of this test shows.
  for (const double t : {0.0, 1.0, 3.0, 4.0}) ExpectConsistentAt(curve, t);
  EXPECT_EQ(curve.GetEndParam().GetLocal(), (NOXMABLocalParam{1, 3}));
  // An arc beyond the last gives the end point, whatever the place on it.
  EXPECT_TRUE(IsNear(curve.EvalPoint({curve.GetParamRef(), 7, 0.25}), map.MapPoint(Cubic(4))));

  NOXMABCrvParam found;
  curve.LocatePoint(map.MapPoint(Cubic(2.6)), found, nullptr);
  // The point at 2.6 comes back as the middle of its arc.
  EXPECT_EQ(found.GetParam(), 2.5);
}

TEST(DiscretisedCurve, FollowsItsSpec) {
  const Samples samples = SampleArc(6);
  const NOXMABHLRTransformation map(Stretch(2, 2, 2, {0, 0, 7}));
  const NOXMABHLRLineSpec line({1, 2, 3}, {3, 2, 1});
  NOXMABHLRCurveDisc curve(1, samples.points, samples.tangents, nullptr, &map, &line);
  // The samples follow an arc, yet the curve ends where the line does: a spec wins over the
  // samples. It is also taken as already placed, since the map would have moved (3, 2, 1) to (6,
  // 4, 9).
  EXPECT_TRUE(IsNear(curve.EvalPoint(curve.GetEndParam()), {3, 2, 1}));
  ExpectConsistentAt(curve, 0.3);

  // This is the sampled arc after the map: radius 1 doubled, at height 7. With a spec, a point
  // between samples, here 4.5, is located exactly.
  const NOXMABHLRCircleSpec circle({0, 0, 7}, NOXMABMathK, 2);
  curve.SetSpec(&circle);
  ExpectConsistentAt(curve, 4.5);
}

// The switch is read once in a process, so this needs one of its own.
TEST(DiscretisedCurveDeathTest, EvaluatesACircleByAngleWhenSwitchedTo) {
  const auto check = [] {
    const Samples samples = SampleArc(6);
    // Set before the first curve is made, as the switch is not read again later.
    const FakeSwitches switches{"NEWCODE", "on"};
    const NOXMABHLRTransformation map(Stretch(2, 2, 2, {0, 0, 7}));
    const NOXMABHLRCircleSpec circle({0, 0, 7}, NOXMABMathK, 2);
    const NOXMABHLRCurveDisc curve(1, samples.points, samples.tangents, nullptr, &map, &circle);
    // The parameter is now the angle: five arcs of half a radian end at 2.5, not at 5.
    EXPECT_NEAR(curve.GetEndParam().GetParam(), 2.5, 1e-12);
    EXPECT_TRUE(IsNear(curve.EvalPoint(At(curve, kPi / 2)), {0, 2, 7}));
    ExpectConsistentAt(curve, 1.7);
    // Failed expectations in the child do not reach the parent by themselves, so the exit code
    // carries them.
    std::_Exit(HasFailure() ? 1 : 0);
  };
  // This style starts the program afresh for the child. A plain fork would inherit a switch that
  // an earlier test had caused to be read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

TEST(DiscretisedPCurve, IsStraightOnItsOuterArcsAndCubicBetween) {
  const Paraboloid plane(0, 0, 0);
  const double uv[] = {0, 0, 1, 0, 3, 2, 3, 6};
  const NOXMABHLRPCurveDisc pcurve(1, uv, nullptr, &plane);
  const struct {
    double t;
    NOXMABMath2DPoint point;
    // The inner arc takes its end tangents from the outer chords, (1, 0) and (0, 4). Halfway along
    // it, the point is the mean (2, 1) plus an eighth of their difference (1, -4), which is
    // (2.125, 0.5).
    NOXMABMath2DVector derivative;
  } kCases[] = {
      {0.5, {0.5, 0}, {1, 0}},
      {1, {1, 0}, {1, 0}},
      {1.5, {2.125, 0.5}, {2.75, 2}},
      {2.25, {3, 3}, {0, 4}},
  };
  for (const auto& [t, point, derivative] : kCases) {
    EXPECT_TRUE(IsNear(pcurve.EvalPoint(At(pcurve, t)).GetParams(), point)) << t;
    EXPECT_TRUE(IsNear(pcurve.EvalFirstDerivative(At(pcurve, t)), derivative)) << t;
  }
}

// Here u strays from its first value by 0.0005 and still counts as constant, while v strays by
// 0.0011 and does not. The array is then changed so that u plainly varies, and the answer must
// stay.
TEST(DiscretisedPCurve, KeepsItsFirstAnswerOnIsolines) {
  double uv[] = {1, 1, 1.0005, 1.0011, 0.9995, 1};
  const NOXMABHLRPCurveDisc pcurve(1, uv, nullptr, nullptr);
  EXPECT_TRUE(pcurve.IsUConstant());
  EXPECT_FALSE(pcurve.IsVConstant());
  uv[2] = 5;
  EXPECT_TRUE(pcurve.IsUConstant());
}

TEST(Surface, HasACurvatureTermInItsTangentPlane) {
  const Paraboloid surface(2, 3, 5);
  EXPECT_TRUE(IsNear(surface.EvalCurvatureTerm({0.0, 0.0, surface.GetParamRef()}), {6, 6, 0}));
}

class Temporaries : public testing::Test {
 protected:
  // Declared before the factory reference, which is bound to a part of it. The 7 is the entity id
  // that edges made here report.
  NOXMABHLRTemporaryContainer container_{7};
  NOXMABHLRTemporaryFactory& factory_ = container_.GetFactory();
};

TEST_F(Temporaries, DrawAPCurveOnItsSurface) {
  const Paraboloid bowl(0.2, 0, 0.2);
  const auto* pcurve = factory_.CreatePCurve(bowl.Parameters({{0, 1}, {0.5, 1}, {1, 1}, {1.5, 1}, {2, 1}}), &bowl);
  const NOXMABMathPoint end(2, 1, 0.5001);
  NOXMABHLRCurve* curve = factory_.CreateCurve(pcurve, nullptr, &end);
  for (double t = 0; t < 4; t += 0.3) {
    EXPECT_TRUE(IsNear(curve->EvalPoint(At(*curve, t)), bowl.EvalPoint(pcurve->EvalPoint(At(*pcurve, t))), 2e-3));
  }
  // Compared exactly: an end point given by the caller is met to the last digit, while the points
  // between may stray from the surface by 2e-3.
  EXPECT_EQ(curve->EvalPoint(curve->GetEndParam()), end);

  FakeFace face;
  const NOXMABHLREdge& edge = *factory_.CreateEdge(curve, &face, curve->GetStartParam(), curve->GetEndParam());
  EXPECT_EQ(edge.GetIdentity(), -3);
  EXPECT_EQ(edge.GetEntityId(), 7);
  EXPECT_EQ(edge.GetFaceCount(), 1);
  // Faces are counted from 1.
  EXPECT_EQ(edge.GetFace(1), &face);
}

TEST_F(Temporaries, KnowAStraightCurveAndRefuseADegenerateOne) {
  const auto draw = [&](const Paraboloid& surface, std::initializer_list<NOXMABMath2DPoint> points) {
    return factory_.CreateCurve(factory_.CreatePCurve(surface.Parameters(points), &surface));
  };
  const Paraboloid plane(0, 0, 0);
  EXPECT_EQ(draw(plane, {{0, 0}, {3, 4}})->GetSpecType(), CurveSpecType::kLine);
  // Three points in a row remain a general curve; a line is recognised from two points on a flat
  // surface. On the bowl below, two points are not enough, as the surface bends between them.
  EXPECT_EQ(draw(plane, {{0, 0}, {3, 4}, {6, 8}})->GetSpecType(), CurveSpecType::kGeneral);
  EXPECT_EQ(draw(Paraboloid(1, 0, 1), {{-1, 0}, {1, 0}})->GetSpecType(), CurveSpecType::kGeneral);
  // A single point gives null, and so does a missing curve in parameters, so callers must check
  // what they get.
  EXPECT_EQ(draw(plane, {{0, 0}}), nullptr);
  EXPECT_EQ(factory_.CreateCurve(nullptr), nullptr);
}

TEST_F(Temporaries, CutTangentsToTheShorterChord) {
  // The ends have one chord each, however long.
  const NOXMABMathPoint points[] = {{0, 0, 0}, {2, 0, 0}, {5, 0, 0}, {1005, 0, 0}, {2005, 0, 0}};
  NOXMABMathVector tangents[] = {{3, 0, 0}, {0, 10, 0}, {10, 0, 0}, {900, 0, 0}, {1200, 0, 0}};
  const NOXMABHLRCurveTemp curve(1, points, tangents, nullptr);
  // The chords are 2, 3, 1000 and 1000 long. The second tangent, 10 long, is cut to 2, the shorter
  // of its neighbours, and keeps its direction; 900 is shorter than both of its chords and stays.
  const NOXMABMathVector expected[] = {{2, 0, 0}, {0, 2, 0}, {3, 0, 0}, {900, 0, 0}, {1000, 0, 0}};
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(IsNear(curve.EvalFirstDerivative(At(curve, k)), expected[k])) << k;
}

/// A contour traced along a ruling, as a cylinder's, is a few points on a line. Its curve must run along the line as
/// evenly as its points lie, in a model of any size: a place found on the chords is taken to the curve by its share of
/// the chord.
TEST_F(Temporaries, RunAlongAStraightTraceAsEvenlyAsItsPoints) {
  const Paraboloid plane(0, 0, 0);
  for (const double step : {1.0, 100.0, 1e4}) {
    SCOPED_TRACE(step);
    // As long as `step`, so the tolerance below is relative to the chord. Quarters are exact in
    // binary, so the loop does reach 3.
    const NOXMABMath2DPoint along(0.6 * step, 0.8 * step);
    const auto* pcurve = factory_.CreatePCurve(
        plane.Parameters({{0, 0}, along, {2 * along.x, 2 * along.y}, {3 * along.x, 3 * along.y}}), &plane);
    const NOXMABHLRCurve& curve = *factory_.CreateCurve(pcurve);
    for (double t = 0; t <= 3; t += 0.25) {
      EXPECT_TRUE(IsNear(curve.EvalPoint(At(curve, t)), NOXMABMathPoint(t * along.x, t * along.y, 0), 1e-12 * step))
          << t;
    }
  }
}

TEST_F(Temporaries, SimpleCurvesAgreeWithTheirOwnPoints) {
  // Seen about the downward axis, the way from the x side to the y side is the long one, three
  // quarters of a turn.
  const NOXMABHLRCurve& arc = *factory_.CreateCircle(2, {1, 1, 1}, {0, 0, -1}, {3, 1, 1}, {1, 3, 1});
  EXPECT_NEAR(arc.GetEndParam().GetParam(), 1.5 * kPi, 1e-12);
  ExpectConsistentAt(arc, 2);
  // Equal start and end mean a full circle, not an empty arc.
  EXPECT_NEAR(factory_.CreateCircle(2, {}, NOXMABMathK, {2, 0, 0}, {2, 0, 0})->GetEndParam().GetParam(), kTwoPi, 1e-12);

  const NOXMABHLRCurve& line = *factory_.CreateLine({1, 2, 3}, {4, 6, 3});
  ExpectConsistentAt(line, 1.5);
  const NOXMABCrvLimits segment = line.GetLimits();
  NOXMABCrvParam found;
  // The point is on the line but twice as far from its start as its end is, so the limits rule it
  // out.
  EXPECT_FALSE(line.LocatePoint({7, 10, 3}, found, &segment));

  const Samples samples = SampleCubic(5);
  const NOXMABHLRCurveDisc original(1, samples.points, samples.tangents, nullptr, nullptr, nullptr);
  const NOXMABHLRTransformation map({{0, -2, 0, 2, 0, 0, 0, 0, 2}, {10, 20, 30}});
  // Asked at a sample, since this cubic has no spec by which a place between samples could be
  // located.
  ExpectConsistentAt(*factory_.CreateTransformedCurve(original, &map), 1);
}

TEST_F(Temporaries, APolyLineIsDrawnThroughItsCorners) {
  const NOXMABMathPoint corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {2, 4, 1}};
  const double values[] = {1, 2, 4, 8};
  const NOXMABHLRCurve& curve = *factory_.CreatePolyLine(corners, values);
  // Past the last value the last segment's derivative holds: a length of 1 over 8 - 4 = 4. The
  // point before the first value, though, stays at the first corner and does not run on to -2.
  EXPECT_TRUE(IsNear(curve.EvalFirstDerivative(At(curve, 9)), {0, 0, 0.25}));
  EXPECT_TRUE(IsNear(curve.EvalPoint(At(curve, 0)), corners[0]));
  NOXMABCrvParam found;
  // Points are located at the corners alone: the middle of a segment is refused, while one 0.0005
  // off the last-but-one corner gives that corner's value, 4.
  EXPECT_FALSE(curve.LocatePoint({1, 0, 0}, found, nullptr));
  ASSERT_TRUE(curve.LocatePoint({2, 4, 0.0005}, found, nullptr));
  EXPECT_EQ(found.GetParam(), 4);

  NOXMABHLRFloatPoints buffer;
  buffer.Fill(curve, At(curve, 2), At(curve, 6));
  const float* xyz = buffer.ToFloat();
  // The buffer holds the two ends and the corner between them, at value 4, with no even steps. The
  // end, 6, is halfway from 4 to 8.
  EXPECT_EQ(std::vector(xyz, xyz + 3 * buffer.GetCount()), (std::vector<float>{2, 0, 0, 2, 4, 0, 2, 4, 0.5}));
}

TEST_F(Temporaries, ASlowCurveGetsAParameterScale) {
  // A chord of 1 over a span of 100 moves 0.01 per unit and gets the inverse, 100, as its scale.
  // At 0.03 per unit the scale is left at 1.
  for (const auto& [chord, scale] : {std::pair{1.0, 100.0}, {3.0, 1.0}}) {
    const NOXMABMathPoint corners[] = {{}, {chord, 0, 0}};
    const double values[] = {0, 100};
    NOXMABHLRCurve& curve = *factory_.CreatePolyLine(corners, values);
    curve.ComputeParameterScale();
    EXPECT_EQ(curve.GetParameterScale(), scale);
  }
}

TEST(FloatPoints, SampleInProportionToTheSpan) {
  const Samples samples = SampleCubic(21);
  const NOXMABHLRCurveDisc curve(1, samples.points, samples.tangents, nullptr, nullptr, nullptr);
  const struct {
    double start;
    double end;
    // A step is at most one unit here, the spacing of the samples: 0.9 to 12.1 spans 11.2, so 12
    // steps and 13 points. A tiny span still gets 7 points, and a huge one stops at 147.
    int count;
  } kCases[] = {{0, 20, 21}, {3, 3.001, 7}, {0.9, 12.1, 13}, {10, 119, 110}, {19, 1e12, 147}};
  NOXMABHLRFloatPoints buffer;
  for (const auto& [start, end, count] : kCases) {
    buffer.Fill(curve, At(curve, start), At(curve, end));
    ASSERT_EQ(buffer.GetCount(), count) << start << " to " << end;
    EXPECT_TRUE(IsNear(buffer.GetPoint(0), Cubic(start)));
    NOXMABCrvParam last;
    ASSERT_TRUE(buffer.GetParameter(count - 1, last));
    // The last point is at the end that was asked for, even far outside the curve; an index past
    // it is refused.
    EXPECT_DOUBLE_EQ(last.GetParam(), end);
    EXPECT_FALSE(buffer.GetParameter(count, last));
  }
}

/// A unit circle in the xy plane whose parameter runs from 0 to `span` once round.
class CircleOfSpan final : public NOXMABHLRCurve {
 public:
  explicit CircleOfSpan(double span) : NOXMABHLRCurve(1, nullptr, nullptr, nullptr), span_(span) {}

  NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const override {
    return {std::cos(Angle(t)), std::sin(Angle(t)), 0};
  }
  NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam& t) const override {
    return Speed() * NOXMABMathVector(-std::sin(Angle(t)), std::cos(Angle(t)), 0);
  }
  NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam& t) const override {
    return -Speed() * Speed() * NOXMABMathVector(std::cos(Angle(t)), std::sin(Angle(t)), 0);
  }
  NOXMABCrvLimits GetLimits() const override { return {0, span_, &reference_}; }
  const NOXMABCrvParamReference* GetParamRef() const override { return &reference_; }
  bool LocatePoint(const NOXMABMathPoint&, NOXMABCrvParam&, const NOXMABCrvLimits*) const override { return false; }
  int GetDiscretisationCount() const override { return 50; }

 private:
  // The angle gained per unit of the parameter. Each derivative brings in this factor once more,
  // so a short span gives very large derivatives. The span must not be 0.
  double Speed() const { return 2 * std::numbers::pi / span_; }
  double Angle(const NOXMABCrvParam& t) const { return Speed() * t.GetParam(); }

  double span_;
  // Two points make a single arc, so global and local values are the same. Parameters point to
  // this member and must not outlive the curve.
  NOXMABHLRCrvParamRef reference_{2};
};

// How finely a stretch of a curve is sampled follows its share of the curve, however fast the curve runs through its
// parameter: a quarter of the circle gets a quarter of its fifty points.
TEST(FloatPoints, SampleAlikeAtAnySpeedOfTheParameter) {
  for (const double span : {1.0, 1e-3, 1e-6, 2 * std::numbers::pi, 1e4}) {
    SCOPED_TRACE(span);
    const CircleOfSpan circle(span);
    NOXMABHLRFloatPoints buffer;
    buffer.Fill(circle, {0.25 * span, circle.GetParamRef()}, {0.5 * span, circle.GetParamRef()});
    // A quarter of fifty is 12.5, cut to 12, so the last index is 11. The stretch runs from the
    // top of the circle to its left side.
    ASSERT_EQ(buffer.GetCount(), 12);
    EXPECT_TRUE(IsNear(buffer.GetPoint(0), {0, 1, 0}, 1e-9));
    EXPECT_TRUE(IsNear(buffer.GetPoint(11), {-1, 0, 0}, 1e-9));
  }
}

}  // namespace
