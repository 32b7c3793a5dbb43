#include "hlr/motor/crossings/crossing_refinement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "hlr/framework/temporary/simple_curves.h"
#include "hlr/motor/solvers/shooting.h"
#include "tests/hlr/framework/fakes.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

// The equation systems of shooting, against closed forms.

NOXMABMathPoint Along(const NOXMABMathPoint& point, const NOXMABMathVector& direction, double distance) {
  return point + distance * direction;
}

TEST(ShootingTest, CurveCurveValuesAndDerivativesAreTheGapAcrossTheView) {
  const NOXMABHLRLineSpec firstSpec({-4, 1, 2}, {6, 3, -1});
  const NOXMABHLRLineSpec secondSpec({2, -5, 7}, {1, 4, 3});
  const NOXMABHLRLineTemp first(1, firstSpec);
  const NOXMABHLRLineTemp second(2, secondSpec);
  const ViewFrame frame{UnitVector(NOXMABMathVector(1, 1, 0)), UnitVector(NOXMABMathVector(-1, 1, 2))};
  NOXcShootingCrvCrv system(first, second, frame, 1e-9);

  const NOXMABMathVector slope1(10, 2, -3);
  const NOXMABMathVector slope2(-1, 9, -4);
  for (const auto& [t1, t2] : std::vector<std::pair<double, double>>{{0, 0}, {0.3, 0.8}, {1.2, -0.4}}) {
    SCOPED_TRACE(::testing::Message() << t1 << ' ' << t2);
    const NOXMABMathVector gap = Along({2, -5, 7}, slope2, t2) - Along({-4, 1, 2}, slope1, t1);
    const double x[] = {t1, t2};
    double values[2];
    double valuesAlone[2];
    NOXMABMathNxNFullMatrix jacobian(2);
    NOXMABMathNxNFullMatrix jacobianAlone(2);
    system.EvaluateWithDerivatives(x, values, &jacobian);
    system.Evaluate(x, valuesAlone);
    system.EvaluateDerivatives(x, &jacobianAlone);
    for (const double* found : {values, valuesAlone}) {
      EXPECT_NEAR(found[0], Dot(gap, frame.first), 1e-12);
      EXPECT_NEAR(found[1], Dot(gap, frame.second), 1e-12);
    }
    for (const NOXMABMathNxNFullMatrix* found : {&jacobian, &jacobianAlone}) {
      // The first column carries the derivative of the first curve with its sign turned.
      EXPECT_NEAR(found->GetCoefficient(0, 0), -Dot(slope1, frame.first), 1e-12);
      EXPECT_NEAR(found->GetCoefficient(0, 1), Dot(slope2, frame.first), 1e-12);
      EXPECT_NEAR(found->GetCoefficient(1, 0), -Dot(slope1, frame.second), 1e-12);
      EXPECT_NEAR(found->GetCoefficient(1, 1), Dot(slope2, frame.second), 1e-12);
    }
  }
}

TEST(ShootingTest, ResidualIsTheSumOfMagnitudesAndZeroOnceWithinTheTolerance) {
  const NOXMABHLRLineSpec spec({0, 0, 0}, {1, 0, 0});
  const NOXMABHLRLineTemp line(1, spec);
  NOXcShootingCrvCrv system(line, line, {{1, 0, 0}, {0, 1, 0}}, 0.5);
  struct Row {
    double values[2];
    bool converged;
    double residual;
  };
  // 0.25 and 0.25 add up exactly to the tolerance, which counts as converged.
  for (const Row& row : {Row{{0.1, -0.2}, true, 0}, Row{{0.25, -0.25}, true, 0}, Row{{0.5, -0.25}, false, 0.75}}) {
    double residual = -1;
    EXPECT_EQ(system.IsConverged(nullptr, row.values, residual, nullptr), row.converged);
    EXPECT_EQ(residual, row.residual);
    EXPECT_EQ(system.IsNearlyConverged(nullptr, row.values, residual, nullptr), row.converged);
  }
}

TEST(ShootingTest, CurvesCrossWhereTheirLinesOfSightMeet) {
  // Two skew lines seen along z cross where their x and y agree: x = 1 + 2 s = 4 t, y = -1 + s = 2 - 4 t, which gives
  // s = 2 / 3 and t = 7 / 12.
  const NOXMABHLRLineSpec firstSpec({1, -1, 0}, {3, 0, 5});
  const NOXMABHLRLineSpec secondSpec({0, 2, -3}, {4, -2, -1});
  const NOXMABHLRLineTemp first(1, firstSpec);
  const NOXMABHLRLineTemp second(2, secondSpec);
  NOXcShootingCrvCrv system(first, second, {{1, 0, 0}, {0, 1, 0}}, 1e-10);
  const auto place = system.Solve({0.9, 0.1}, {-1, -1}, {2, 2});
  ASSERT_TRUE(place);
  EXPECT_NEAR(place->x, 2.0 / 3, 1e-9);
  EXPECT_NEAR(place->y, 7.0 / 12, 1e-9);
}

TEST(ShootingTest, PointIsShotAlongTheViewOntoASurface) {
  // Onto z = (u^2 + v^2) / 2 along d = (1, 0, 2) / sqrt 5 from P: v = P.y, and (u^2 + v^2) / 2 - P.z = 2 (u - P.x).
  const Paraboloid surface(1, 0, 1);
  const NOXMABMathVector toEye = UnitVector(NOXMABMathVector(1, 0, 2));
  const ViewFrame frame{UnitVector(Cross(NOXMABMathVector(0, 1, 0), toEye)), {0, 1, 0}};
  for (const NOXMABMathPoint& point :
       {NOXMABMathPoint(0.5, 0.3, 4), NOXMABMathPoint(-1, 2, 6), NOXMABMathPoint(2, 0, 3)}) {
    SCOPED_TRACE(::testing::Message() << point.x << ' ' << point.y << ' ' << point.z);
    const double c = point.y * point.y / 2 - point.z + 2 * point.x;
    const double u = 2 - std::sqrt(4 - 2 * c);  // the root nearer the start
    NOXcShootingPtSurf system(point, surface, frame, 1e-10);
    const double x[] = {u + 0.3, point.y - 0.2};
    double values[2];
    NOXMABMathNxNFullMatrix jacobian(2);
    system.EvaluateWithDerivatives(x, values, &jacobian);
    const NOXMABMathVector gap = NOXMABMathPoint(x[0], x[1], (x[0] * x[0] + x[1] * x[1]) / 2) - point;
    const NOXMABMathVector du(1, 0, x[0]);
    const NOXMABMathVector dv(0, 1, x[1]);
    EXPECT_NEAR(values[0], Dot(gap, frame.first), 1e-12);
    EXPECT_NEAR(values[1], Dot(gap, frame.second), 1e-12);
    EXPECT_NEAR(jacobian.GetCoefficient(0, 0), Dot(du, frame.first), 1e-12);
    EXPECT_NEAR(jacobian.GetCoefficient(0, 1), Dot(dv, frame.first), 1e-12);
    EXPECT_NEAR(jacobian.GetCoefficient(1, 0), Dot(du, frame.second), 1e-12);
    EXPECT_NEAR(jacobian.GetCoefficient(1, 1), Dot(dv, frame.second), 1e-12);

    const auto place = system.Solve({x[0], x[1]}, {-10, -10}, {10, 10});
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->x, u, 1e-8);
    EXPECT_NEAR(place->y, point.y, 1e-8);
  }
}

// Steps towards a crossing, on lines and circles of the tests' own in a view.

struct Curves {
  Curves(const NOXMABMathPoint& a, const NOXMABMathPoint& b, const NOXMABMathPoint& c, const NOXMABMathPoint& d)
      : firstSpec(a, b), secondSpec(c, d), first(1, firstSpec), second(2, secondSpec) {}

  NOXMABHLRLineSpec firstSpec;
  NOXMABHLRLineSpec secondSpec;
  NOXMABHLRLineTemp first;
  NOXMABHLRLineTemp second;
};

CurveSpan SpanOf(const NOXMABHLRCurve& curve, double mostStep = 0.5) {
  return {
      .curve = curve, .reference = curve.GetParamRef(), .low = 0, .high = 1, .leastStep = 1e-9, .mostStep = mostStep};
}

/// A scene with a box in it, for a view and the tolerances of a run.
WalkedScene& WithBox(WalkedScene& scene) {
  const KnownShape box = Prism({Rectangle(40, 40)}, 40);
  scene.Add(ParseModel(box.text).bodies.front().body, box.placement);
  return scene;
}

/// A view in general position; points are given by their x and y across it and their height towards the eye.
class InView {
 public:
  InView() : projected_(WithBox(scene_), Parallel({70, -50, 45})), frame_(TheView().FrameAt({0, 0, 0})) {}

  NOXMABMathPoint operator()(double x, double y, double height) const {
    return NOXMABMathPoint(0, 0, 0) + x * frame_.first + y * frame_.second + height * TheView().DirectionAt({});
  }

 private:
  WalkedScene scene_;
  ProjectedScene projected_;
  ViewFrame frame_;
};

TEST(StepCrossingTest, LinesMeetInTheViewOrStopWhereTheyCannot) {
  const InView at;
  const double sine = std::sin(5 * kPi / 180);
  const double cosine = std::cos(5 * kPi / 180);
  struct Row {
    const char* name;
    Curves curves;
    double mostStep;
    CurvePlace start;
    StepOutcome outcome;
    CurvePlace place;
    double lastDistance;
  };
  // The first line runs x = -1 + 2 s, y = 0; the second crosses it at s = 0.65, t = 0.5 unless said otherwise.
  const Row rows[] = {
      {"square",
       {at(-1, 0, 0), at(1, 0, 0), at(0.3, -1, 5), at(0.3, 1, 5)},
       0.5,
       {0.2, 0.9},
       StepOutcome::kConverged,
       {0.65, 0.5},
       0},
      // Separate steps take off only a share 1 - cos^2 5 degrees of the square distance a step; the crossing of the
      // two lines is reached in one.
      {"at five degrees",
       {at(-1, 0, 0), at(1, 0, 0), at(0.3 - cosine, -sine, 5), at(0.3 + cosine, sine, 5)},
       0.5,
       {0.55, 0.45},
       StepOutcome::kConverged,
       {0.65, 0.5},
       0},
      {"first along the line of sight",
       {at(0.3, 0, -1), at(0.3, 0, 1), at(-1, 0, 5), at(1, 0, 5)},
       0.5,
       {0.4, 0.2},
       StepOutcome::kConverged,
       {0.4, 0.65},
       0},
      // Each point steps to the other's foot, and they change places; half steps meet halfway along.
      {"parallel",
       {at(-1, 0, 0), at(1, 0, 0), at(-1, 0.2, 5), at(1, 0.2, 5)},
       0.5,
       {0.3, 0.6},
       StepOutcome::kStalled,
       {0.45, 0.45},
       0.04},
      {"beyond the end of the first",
       {at(-1, 0, 0), at(1, 0, 0), at(1.5, -1, 5), at(1.5, 1, 5)},
       0.5,
       {0.8, 0.2},
       StepOutcome::kStalled,
       {1, 0.5},
       0.25},
      // Twenty steps of 0.01 on each.
      {"short steps",
       {at(-1, 0, 0), at(1, 0, 0), at(0.3, -1, 5), at(0.3, 1, 5)},
       0.01,
       {0.2, 0.9},
       StepOutcome::kOutOfSteps,
       {0.4, 0.7},
       Square(0.5) + Square(0.4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CrossingSteps steps =
        StepCrossing(SpanOf(row.curves.first, row.mostStep), SpanOf(row.curves.second, row.mostStep), row.start);
    EXPECT_EQ(steps.outcome, row.outcome);
    EXPECT_NEAR(steps.place.x, row.place.x, 1e-4);
    EXPECT_NEAR(steps.place.y, row.place.y, 1e-4);
    if (row.outcome == StepOutcome::kConverged) {
      EXPECT_LE(steps.lastDistance, Tol2());
    } else {
      EXPECT_NEAR(steps.lastDistance, row.lastDistance, 1e-9);
    }
    const double firstDistance = CrossDistance(SpanOf(row.curves.first), SpanOf(row.curves.second), row.start);
    EXPECT_NEAR(steps.firstDistance, firstDistance, 1e-12);
  }
}

TEST(StepCrossingTest, LinesMeetOnTheLineOfSightThroughTheEyeInPerspective) {
  const NOXMABMathPoint eye(70, -50, 45);
  WalkedScene scene;
  const ProjectedScene projected(WithBox(scene), Perspective(eye));
  const NOXMABMathPoint a(-10, 0, 5);
  const NOXMABMathPoint b(10, 0, 5);
  const NOXMABMathPoint c(-16, -20, -8);
  const NOXMABMathPoint d(-10, 20, -4);
  const Curves curves(a, b, c, d);
  // The second line meets the plane through the eye and the first where the first is seen to cross it.
  const NOXMABMathVector normal = Cross(b - a, a - eye);
  const double t = -Dot(c - eye, normal) / Dot(d - c, normal);
  const NOXMABMathPoint onSecond = c + t * (d - c);
  // The first line meets the line of sight through that point.
  const NOXMABMathVector sight = onSecond - eye;
  const NOXMABMathVector across = Cross(sight, normal);
  const double s = Dot(eye - a, across) / Dot(b - a, across);

  const CrossingSteps steps = StepCrossing(SpanOf(curves.first), SpanOf(curves.second), {s + 0.1, t - 0.15});
  EXPECT_EQ(steps.outcome, StepOutcome::kConverged);
  EXPECT_NEAR(steps.place.x, s, 1e-5);
  EXPECT_NEAR(steps.place.y, t, 1e-5);
}

TEST(StepCrossingTest, CircleAndLineMeetAtTheNearerOfTheirTwoCrossings) {
  const InView at;
  // The circle of radius 2 about the origin, seen face-on, runs from angle 0; the line y = 1.2 lies above it.
  const NOXMABMathPoint centre = at(0, 0, 0);
  const NOXMABMathVector toEye = TheView().DirectionAt({});
  const NOXMABHLRCircleSpec spec(centre, toEye, 2);
  const NOXMABMathPoint start = at(2, 0, 0);
  const NOXMABHLRCircleTemp circle(1, spec, start, start);
  const NOXMABHLRLineSpec lineSpec(at(-3, 1.2, 4), at(3, 1.2, 4));
  const NOXMABHLRLineTemp line(2, lineSpec);
  const CurveSpan onCircle{
      .curve = circle, .reference = circle.GetParamRef(), .low = 0, .high = kTwoPi, .leastStep = 1e-9, .mostStep = 1};
  // The circle's angle from the frame's first direction, and the line's share of its length, at both crossings.
  const double angle = std::asin(0.6);
  const bool turnsLeft = Dot(circle.EvalFirstDerivative(circle.GetStartParam()), at(0, 1, 0) - centre) > 0;
  for (const double x : {1.6, -1.6}) {
    SCOPED_TRACE(x);
    const double onLine = (x + 3) / 6;
    double around = x > 0 ? angle : kPi - angle;
    if (!turnsLeft) around = kTwoPi - around;
    const CrossingSteps steps = StepCrossing(onCircle, SpanOf(line), {around + 0.15, onLine - 0.1});
    EXPECT_EQ(steps.outcome, StepOutcome::kConverged);
    EXPECT_NEAR(steps.place.x, around, 1e-4);
    EXPECT_NEAR(steps.place.y, onLine, 1e-4);
  }
}

/// A circle of radius 2 about the origin of the view, seen face-on, and a line y = `height` in front of it.
struct CircleAndLine {
  CircleAndLine(const InView& at, double height)
      : spec(at(0, 0, 0), TheView().DirectionAt({}), 2),
        circle(1, spec, at(2, 0, 0), at(2, 0, 0)),
        lineSpec(at(-3, height, 4), at(3, height, 4)),
        line(2, lineSpec),
        turnsLeft(Dot(circle.EvalFirstDerivative(circle.GetStartParam()), at(0, 1, 0) - at(0, 0, 0)) > 0) {}

  /// The circle's parameter at an angle from the view's x axis.
  double AtAngle(double angle) const { return turnsLeft ? angle : kTwoPi - angle; }

  CurveSpan OnCircle() const {
    return {
        .curve = circle, .reference = circle.GetParamRef(), .low = 0, .high = kTwoPi, .leastStep = 1e-9, .mostStep = 1};
  }

  NOXMABHLRCircleSpec spec;
  NOXMABHLRCircleTemp circle;
  NOXMABHLRLineSpec lineSpec;
  NOXMABHLRLineTemp line;
  bool turnsLeft;
};

TEST(FindCrossingTest, SearchesAboutAStartFromWhichNoStepLeads) {
  const InView at;
  {
    SCOPED_TRACE("at the top of the circle, above the middle of the line, both run level");
    const CircleAndLine curves(at, 1.2);
    const CurvePlace start(curves.AtAngle(kPi / 2), 0.5);
    EXPECT_EQ(StepCrossing(curves.OnCircle(), SpanOf(curves.line), start).outcome, StepOutcome::kStalled);
    const CrossingSteps found = FindCrossing(curves.OnCircle(), SpanOf(curves.line), start);
    EXPECT_TRUE(found.IsConverged());
    // Either crossing, x = 1.6 or -1.6.
    const double angle = std::asin(0.6);
    const bool right = std::abs(found.place.x - curves.AtAngle(angle)) < 1e-4;
    EXPECT_TRUE(right || std::abs(found.place.x - curves.AtAngle(kPi - angle)) < 1e-4) << found.place.x;
    EXPECT_NEAR(found.place.y, right ? 4.6 / 6 : 1.4 / 6, 1e-4);
  }
  {
    SCOPED_TRACE("the line passes 0.5 above the circle");
    const CircleAndLine curves(at, 2.5);
    const CurvePlace start(curves.AtAngle(kPi / 2 + 0.3), 0.6);
    const CrossingSteps found = FindCrossing(curves.OnCircle(), SpanOf(curves.line), start);
    EXPECT_FALSE(found.IsConverged());
    // No closer than the closest approach, and near it.
    EXPECT_GE(found.lastDistance, Square(0.5) - 1e-12);
    EXPECT_LE(found.lastDistance, Square(0.5) + 1e-3);
    EXPECT_NEAR(found.firstDistance, CrossDistance(curves.OnCircle(), SpanOf(curves.line), start), 1e-12);
  }
}

// Refinement of crossings of the stretches of a scene, against where a rim of a post and an edge of a box cross.

constexpr double kPostRadius = 12;
const NOXMABMathPoint kPostAxis(30, 30, 0);
constexpr double kRimHeight = 30;

struct RimCrossing {
  const NOXcSedge* edge;
  const NOXcSedge* rim;
  const NOXcSedge* otherEdge;  ///< Any other straight stretch.
  NOXMABMathPoint onEdge;
  NOXMABMathPoint onRim;
  double edgeRatio;
  double rimRatio;
};

/// Whether the stretch lies on a rim of the post, and at which height.
std::optional<double> RimOf(const NOXcSedge& stretch) {
  const NOXMABMathPoint middle = stretch.PointAt(stretch.Midpoint());
  const double fromAxis = std::hypot(middle.x - kPostAxis.x, middle.y - kPostAxis.y);
  if (stretch.owner->IsStraight() || std::abs(fromAxis - kPostRadius) > 1e-6) return std::nullopt;
  if (std::abs(std::abs(middle.z) - kRimHeight) > 1e-6) return std::nullopt;
  return middle.z;
}

double NearestRatio(const NOXcSedge& stretch, const NOXMABMathPoint& point, double& distance) {
  constexpr int kSamples = 400;
  double best = 0;
  distance = 1e300;
  for (int i = 0; i <= kSamples; ++i) {
    const double ratio = 1.0 * i / kSamples;
    const double away = stretch.PointAt(stretch.ParamAtRatio(ratio)).DistanceTo(point);
    if (away < distance) std::tie(distance, best) = std::pair(away, ratio);
  }
  return best;
}

/// Where the rim meets the plane through the edge and the eye (or the view direction), and where the edge meets the
/// line of sight through that point. Only crossings well inside both stretches.
std::vector<RimCrossing> RimCrossings(const NOXcHmodel& model, const NOXMABHLRCamera& camera, bool perspective) {
  std::vector<const NOXcSedge*> edges;
  std::vector<std::pair<const NOXcSedge*, double>> rims;
  model.ForEachStretch([&](const NOXcSedge& stretch) {
    if (stretch.owner->auxiliary || stretch.IsSilhouette()) return;
    if (const auto height = RimOf(stretch)) rims.emplace_back(&stretch, *height);
    if (stretch.owner->IsStraight()) edges.push_back(&stretch);
  });
  const NOXMABMathPoint eye = camera.eye;
  const NOXMABMathVector toEye = UnitVector(camera.eye - camera.target);
  std::vector<RimCrossing> crossings;
  for (const NOXcSedge* edge : edges) {
    const NOXMABMathPoint a = edge->startNode->point;
    const NOXMABMathVector along = edge->endNode->point - a;
    const NOXMABMathVector normal = Cross(along, perspective ? a - eye : toEye);
    for (const auto& [rim, height] : rims) {
      const NOXMABMathPoint centre(kPostAxis.x, kPostAxis.y, height);
      const double k = Dot(centre - a, normal);
      const double c = kPostRadius * normal.x;
      const double s = kPostRadius * normal.y;
      const double reach = std::hypot(c, s);
      if (std::abs(k) >= reach) continue;
      for (const double sign : {1.0, -1.0}) {
        const double angle = std::atan2(s, c) + sign * std::acos(-k / reach);
        const NOXMABMathPoint onRim = centre + kPostRadius * NOXMABMathVector(std::cos(angle), std::sin(angle), 0);
        const NOXMABMathVector sight = perspective ? onRim - eye : toEye;
        const NOXMABMathVector across = Cross(sight, normal);
        const double share = Dot(onRim - a, across) / Dot(along, across);
        double away = 0;
        const double rimRatio = NearestRatio(*rim, onRim, away);
        if (share < 0.05 || share > 0.95 || away > 0.5 || rimRatio < 0.05 || rimRatio > 0.95) continue;
        const NOXcSedge* otherEdge = edges.front() == edge ? edges.back() : edges.front();
        crossings.push_back({edge, rim, otherEdge, a + share * along, onRim, share, rimRatio});
      }
    }
  }
  return crossings;
}

struct RefinementScene {
  const char* name;
  NOXMABHLRCamera camera;
  bool perspective;
};

const RefinementScene kRefinementScenes[] = {
    {"parallel", Parallel({-150, -220, 90}), false},
    {"perspective", Perspective({-60, -95, 40}), true},
    {"steep perspective", Perspective({120, -40, 160}), true},
};

class CrossingsOfRims : public ::testing::Test {
 protected:
  template <class Check>
  void ForEachCrossing(Check check) {
    for (const RefinementScene& row : kRefinementScenes) {
      SCOPED_TRACE(row.name);
      WalkedScene scene;
      WithBox(scene);
      const KnownShape post = Turned({{0, -30}, {12, -30}, {12, 30}, {0, 30}}).Placed(translate_transf({30, 30, 0}));
      scene.Add(ParseModel(post.text).bodies.front().body, post.placement);
      const ProjectedScene projected(scene, row.camera);
      const std::vector<RimCrossing> crossings = RimCrossings(projected.Model(), row.camera, row.perspective);
      EXPECT_GE(crossings.size(), 2U);
      for (const RimCrossing& crossing : crossings) check(crossing);
    }
  }

  /// A start off the crossing by a few hundredths of each stretch.
  static CrossingParams StartNear(const RimCrossing& crossing) {
    return {crossing.edge->ParamAtRatio(crossing.edgeRatio + 0.02),
            crossing.rim->ParamAtRatio(crossing.rimRatio - 0.03)};
  }
};

TEST_F(CrossingsOfRims, RefinementReachesTheCrossingOfTheCurves) {
  ForEachCrossing([](const RimCrossing& crossing) {
    CrossingParams params = StartNear(crossing);
    EXPECT_TRUE(RefineCrossing(*crossing.edge, *crossing.rim, params));
    EXPECT_LT(crossing.edge->PointAt(params.param).DistanceTo(crossing.onEdge), 1e-3);
    EXPECT_LT(crossing.rim->PointAt(params.otherParam).DistanceTo(crossing.onRim), 1e-3);
  });
}

TEST_F(CrossingsOfRims, RefinementLeavesStraightPairsAndACurveAgainstItself) {
  ForEachCrossing([](const RimCrossing& crossing) {
    const NOXcSedge& edge = *crossing.edge;
    const NOXcSedge& rim = *crossing.rim;
    const NOXcSedge* otherEdge = crossing.otherEdge;
    CrossingParams straight{edge.ParamAtRatio(0.3), otherEdge->ParamAtRatio(0.6)};
    const CrossingParams straightBefore = straight;
    EXPECT_TRUE(RefineCrossing(edge, *otherEdge, straight));
    EXPECT_EQ(straight.param, straightBefore.param);
    EXPECT_EQ(straight.otherParam, straightBefore.otherParam);

    // Two places on one curve step towards each other, and a curve that meets itself is no crossing.
    CrossingParams itself{rim.ParamAtRatio(0.4), rim.ParamAtRatio(0.42)};
    const CrossingParams itselfBefore = itself;
    EXPECT_TRUE(RefineCrossing(rim, rim, itself));
    EXPECT_EQ(itself.param, itselfBefore.param);
    EXPECT_EQ(itself.otherParam, itselfBefore.otherParam);
  });
}

/// 0 when the second point lies straight towards the eye from the first, up to 2 when straight away from it.
double Misalignment(const NOXMABMathPoint& behind, const NOXMABMathPoint& inFront) {
  const NOXMABMathVector toEye = TheView().DirectionAt(Middle(behind, inFront));
  return (toEye - UnitVector(inFront - behind)).Norm();
}

TEST_F(CrossingsOfRims, AlignmentPutsThePointInFrontOnTheLineOfSightOfTheOther) {
  constexpr double kAligned = 0.001;  // radians, as the alignment itself asks
  int aligned = 0;
  int refused = 0;
  ForEachCrossing([&](const RimCrossing& crossing) {
    const bool rimInFront = Dot(crossing.onRim - crossing.onEdge, TheView().DirectionAt(crossing.onEdge)) > 0;
    const NOXcSedge& behind = rimInFront ? *crossing.edge : *crossing.rim;
    const NOXcSedge& inFront = rimInFront ? *crossing.rim : *crossing.edge;
    const CrossingParams start = StartNear(crossing);
    CrossingParams params = rimInFront ? start : CrossingParams{start.otherParam, start.param};
    ASSERT_TRUE(AlignWithView(behind, inFront, params));
    EXPECT_LT(Misalignment(behind.PointAt(params.param), inFront.PointAt(params.otherParam)), kAligned);
    ++aligned;

    // Taken the other way round, the point said to be in front lies behind: nothing can be said.
    CrossingParams reversed{params.otherParam, params.param};
    EXPECT_FALSE(AlignWithView(inFront, behind, reversed));
    ++refused;
  });
  EXPECT_GT(aligned, 0);
  EXPECT_EQ(refused, aligned);
}

// A ball resting in a cup whose recess is a hemisphere of the ball's own sphere. Seen from above the rim, the ball's
// outline runs below the rim along the silhouette of the recess, nearly on it: their crossing lies where the outline
// passes behind the rim, and steps of each curve on its own creep along the two without reaching it.
TEST(RefinedCrossingsInDrawings, BallInItsCupChangesVisibilityAtTheRim) {
  const KnownScene scene = {Turned({{0, -5}, {16, -5}, {16, 10}, {10, 10, 1}, {0, 0}}), Turned({{0, 0, 1}, {0, 20}})};
  for (const NOXMABMathPoint& eye : {NOXMABMathPoint(77.3, -19.1, 29.9), NOXMABMathPoint(61.7, -31.2, 53)}) {
    SCOPED_TRACE(::testing::Message() << eye.x << ' ' << eye.y << ' ' << eye.z);
    WalkedScene walked;
    AddShapes(walked, scene);
    const DrawnView view = Draw(walked, Perspective(eye, {0, 0, 7.5}));
    EXPECT_LT(TotalLength(FindWrongSpans(view, scene)), 0.1);
  }
}

}  // namespace
