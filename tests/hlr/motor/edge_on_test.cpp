#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hlr/framework/scene/entity.h"
#include "hlr/motor/edge_on/edge_on_pass.h"
#include "hlr/motor/edge_on/trace_bound_search.h"
#include "hlr/motor/edge_on/view_trace.h"
#include "hlr/motor/model/model.h"
#include "host/services/options.h"
#include "tests/hlr/framework/fakes.h"
#include "tests/hlr/motor/helix_curve.h"
#include "tests/hlr/motor/prepared_view.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

using Point2 = NOXMABMath2DPoint;

/// The corners of the outer loop of a face's first region, in the model.
std::vector<NOXMABMathPoint> OutlineCorners(const NOXcHface& face) {
  std::vector<NOXMABMathPoint> corners;
  for (const NOXcCosedge& cosedge : face.firstRegion->firstLoop->Cosedges()) {
    corners.push_back(cosedge.GetStartNode()->point);
  }
  return corners;
}

/// Newell's normal of a plane polygon.
NOXMABMathVector NormalOf(const std::vector<NOXMABMathPoint>& corners) {
  NOXMABMathVector normal;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const NOXMABMathPoint& a = corners[i];
    const NOXMABMathPoint& b = corners[(i + 1) % corners.size()];
    normal += NOXMABMathVector((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return UnitVector(normal);
}

NOXMABMathVector ToEye(const NOXMABHLRCamera& camera) { return UnitVector(camera.eye - camera.target); }

NOXMABHLRCamera Tilted(double angle) { return Parallel({0, -100 * std::cos(angle), 100 * std::sin(angle)}); }

// A plane face is a line in the view when it holds the line of sight within the dot tolerance 1e-4: the line passes
// through the images of the face's corners, and its range spans them.
TEST(ViewTraceTest, PlaneHoldingTheLineOfSightIsALine) {
  // The last eye lies in the plane of the top.
  const std::vector<NOXMABHLRCamera> cameras = {Tilted(0), Tilted(0.5e-4), Tilted(2e-4), Perspective({20, -100, 5})};
  for (const NOXMABHLRCamera& camera : cameras) {
    SCOPED_TRACE(testing::Message() << "eye " << camera.eye.y << ' ' << camera.eye.z);
    WalkedScene scene;
    AddShapes(scene, {Prism({Rectangle(10, 10)}, 10).Placed(translate_transf({-5, -5, -5}))});
    const ProjectedScene projected(scene, camera);
    int lines = 0;
    for (const NOXcHface& face : projected.Model().Faces()) {
      const std::vector<NOXMABMathPoint> corners = OutlineCorners(face);
      const NOXMABMathVector toEye =
          camera.kind == ProjectionKind::kPerspective ? UnitVector(camera.eye - corners.front()) : ToEye(camera);
      const double across = std::abs(Dot(NormalOf(corners), toEye));
      const NOXcViewTrace trace(face);
      ASSERT_EQ(NOXcViewTrace::KindOf(face), trace.Kind());
      EXPECT_EQ(trace.Kind(), across < 1e-4 ? TraceKind::kLine : TraceKind::kNone) << across;
      if (trace.Kind() != TraceKind::kLine) continue;
      ++lines;
      TraceRange spanned;
      for (const NOXMABMathPoint& corner : corners) {
        const NOXMABMathPoint inView = projected.View().Project(corner);
        const double param = trace.ParamOf(inView);
        spanned.Add(param);
        // The images stray from the line by as much as the face leans out of the line of sight.
        EXPECT_LT(trace.PointAt(param).DistanceTo(Flat(inView)), 20 * (across + 1e-6));
      }
      EXPECT_NEAR(trace.Range().low, spanned.low, 1e-9);
      EXPECT_NEAR(trace.Range().high, spanned.high, 1e-9);
    }
    EXPECT_GT(lines, 0);
  }
}

const KnownShape kCylinder = Turned({{0, 0}, {5, 0}, {5, 10}, {0, 10}});

// A cylinder is an arc in a parallel view along its axis within the dot tolerance of angle, as a plane that holds the
// line of sight is a line, whatever the tolerance of length; never in perspective, where the eye sees into a bore. Its
// two halves each sweep half a turn about the image of the axis, and between them the whole turn.
TEST(ViewTraceTest, CylinderAlongTheLineOfSightIsAnArc) {
  struct Case {
    double tilt;
    bool perspective;
    bool isArc;
  };
  for (const auto& [tilt, perspective, isArc] : {Case{0, false, true}, Case{0.5 * kDotTolerance, false, true},
                                                 Case{2 * kDotTolerance, false, false}, Case{0, true, false}}) {
    SCOPED_TRACE(testing::Message() << tilt << (perspective ? " perspective" : " parallel"));
    const NOXMABMathPoint eye(100 * std::sin(tilt), 0, 100 * std::cos(tilt));
    WalkedScene scene;
    AddShapes(scene, {kCylinder});
    const ProjectedScene projected(scene, perspective ? Perspective(eye) : Parallel(eye));
    std::vector<TraceRange> halves;
    for (const NOXcHface& face : projected.Model().Faces()) {
      if (face.SpecType() != SurfaceSpecType::kCylinder) continue;
      const NOXcViewTrace trace(face);
      EXPECT_EQ(trace.Kind(), isArc ? TraceKind::kArc : TraceKind::kNone);
      if (!isArc) continue;
      EXPECT_FALSE(trace.IsFullCircle());
      for (const NOXMABMathPoint& corner : OutlineCorners(face)) {
        const Point2 inView = Flat(projected.View().Project(corner));
        EXPECT_LT(trace.PointAt(trace.ParamOf({inView.x, inView.y, 0})).DistanceTo(inView), 1e-3);
      }
      halves.push_back(trace.Range());
    }
    if (!isArc) continue;
    ASSERT_EQ(halves.size(), 2U);
    // The hair by which a parallel eye is moved parts the images of the two rims by some 1e-6 of their distance.
    for (const TraceRange& half : halves) EXPECT_NEAR(half.high - half.low, kPi, 1e-5);
    EXPECT_NEAR(std::remainder(halves[0].high - halves[1].low, kTwoPi), 0, 1e-5);
  }
}

constexpr double kDegree = kPi / 180;

/// A prism 10 high from `bottom` up, between the chord and the arc about the z axis counter-clockwise from `from` to
/// `to`, in degrees.
KnownShape ArcSegment(double from, double to, double radius, double bottom) {
  const Corner start{radius * std::cos(from * kDegree), radius * std::sin(from * kDegree),
                     std::tan((to - from) * kDegree / 4)};
  const Corner end{radius * std::cos(to * kDegree), radius * std::sin(to * kDegree)};
  return Prism({{start, end}}, 10).Placed(translate_transf({0, 0, bottom}));
}

/// The range of a face is that of its regions together. Two arcs of one circle, 20 degrees apart, join into one range
/// of 100 degrees from the start of the first, in the first turn, whichever region comes first; turned about the axis
/// in steps of a quarter, they lie once across the start of the turn. A face seen edge-on is one region, so the test
/// lends the face of one arc the region of the other.
TEST(ViewTraceTest, RangeOfAFaceJoinsItsRegions) {
  bool joinedAcrossTheStart = false;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const NOXtransf motion = rotate_transf(quarter * kPi / 2, {0, 0, 1});
    WalkedScene scene;
    AddShapes(scene, {ArcSegment(300, 350, 8, 0).Placed(motion), ArcSegment(10, 40, 8, 20).Placed(motion)});
    const ProjectedScene projected(scene, Parallel({0, 0, 100}));
    std::vector<NOXcHface*> walls;
    for (NOXcHface& face : projected.Model().Faces()) {
      if (face.SpecType() == SurfaceSpecType::kCylinder) walls.push_back(&face);
    }
    ASSERT_EQ(walls.size(), 2U);
    const NOXposition start = NOXposition(8 * std::cos(300 * kDegree), 8 * std::sin(300 * kDegree), 5) * motion;
    for (const bool lendsTheFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << "turned by " << quarter << " quarters" << (lendsTheFirst ? ", lent" : ""));
      NOXcHface& borrower = *walls[lendsTheFirst ? 1 : 0];
      NOXcSface* const lent = walls[lendsTheFirst ? 0 : 1]->firstRegion;
      ASSERT_TRUE(!borrower.firstRegion->next && !lent->next);
      borrower.firstRegion->next = lent;
      const NOXcViewTrace trace(borrower);
      borrower.firstRegion->next = nullptr;
      const double low = trace.ParamOf(projected.View().Project({start.x(), start.y(), start.z()}));
      EXPECT_FALSE(trace.IsFullCircle());
      EXPECT_NEAR(trace.Range().low, low < 0 ? low + kTwoPi : low, 1e-5);
      EXPECT_NEAR(trace.Range().high - trace.Range().low, 100 * kDegree, 1e-5);
      joinedAcrossTheStart = joinedAcrossTheStart || trace.Range().high > kTwoPi;
    }
  }
  EXPECT_TRUE(joinedAcrossTheStart);
}

/// A helix on the cylinder's wall, seen along the axis, sweeps its turns about the image of the axis. Once it goes
/// round, its trace is a full circle, within which every arc and every piece lies. The view is not moved by a hair, so
/// that a helix that falls short of a turn by rounding alone comes back onto the direction where it began.
TEST(ViewTraceTest, HelixThatGoesRoundMakesAFullCircle) {
  constexpr double kRadius = 5;
  const PushedOption exactView("tavik_perturb_view", 0);
  for (const double turns : {0.75, 1 - 1e-13, 1.0, 2.5}) {
    SCOPED_TRACE(testing::Message() << turns << " turns");
    WalkedScene scene;
    AddShapes(scene, {kCylinder});
    const NOXMABHLRHelixSpec spec(NOXMABMathLine(NOXMABMathPoint(0, 0, 0), NOXMABMathVector(0, 0, 1)),
                                  NOXMABMathVector(1, 0, 0), 0, kTwoPi * turns);
    HelixCurve helix(spec, kRadius, 3, turns);
    PointVertex start(helix.EvalPoint(helix.GetStartParam()));
    PointVertex end(helix.EvalPoint(helix.GetEndParam()));
    FakeEdge edge(2, &start, &end, &helix);
    NOXMABHLREntityEmpty entity(2, &scene.Entities(), nullptr);
    entity.AddEdge(edge);
    const ProjectedScene projected(scene, Parallel({0, 0, 100}));

    const NOXcHedge* coil = projected.Model().Edges().Find([&](const NOXcHedge& e) { return e.edge == &edge; });
    const NOXcHface* wall = projected.Model().Faces().Find(
        [](const NOXcHface& face) { return face.SpecType() == SurfaceSpecType::kCylinder; });
    ASSERT_TRUE(coil && wall && !coil->firstStretch->next);
    const NOXcViewTrace trace(*wall, nullptr, coil->firstStretch);
    ASSERT_EQ(trace.Kind(), TraceKind::kArc);
    const double span = trace.Range().high - trace.Range().low;
    // One turn, to within rounding, may fall short of it or pass it; it spans the whole turn all the same.
    if (std::abs(turns - 1) < 1e-12) {
      EXPECT_NEAR(span, kTwoPi, 1e-9);
    } else if (turns > 1) {
      EXPECT_TRUE(trace.IsFullCircle());
      EXPECT_EQ(trace.Range().low, 0);
      EXPECT_EQ(trace.Range().high, kTwoPi);
    } else {
      EXPECT_FALSE(trace.IsFullCircle());
      EXPECT_NEAR(span, kTwoPi * turns, 1e-6);
    }
    // Every point of the helix lies within the range, in some turn.
    for (int i = 0; i <= 64; ++i) {
      const NOXMABMathPoint inView = projected.View().Project(
          helix.EvalPoint(NOXMABCrvParam(i / 64.0, helix.GetStartParam(), helix.GetEndParam())));
      const double angle = trace.ParamOf(inView);
      const double inTurn =
          trace.Range().low + std::fmod(std::fmod(angle - trace.Range().low, kTwoPi) + kTwoPi, kTwoPi);
      EXPECT_LE(inTurn, trace.Range().high + 1e-6) << angle;
    }
    if (!trace.IsFullCircle()) continue;
    for (const NOXcHface& face : projected.Model().Faces()) {
      if (face.SpecType() != SurfaceSpecType::kCylinder) continue;
      EXPECT_EQ(trace.Compare(NOXcViewTrace(face, face.firstRegion)).cover, TraceCover::kInside);
      for (const NOXcCosedge& cosedge : face.firstRegion->firstLoop->Cosedges()) {
        for (const NOXcMedge& piece : cosedge.stretch->Pieces())
          EXPECT_EQ(trace.Cover(piece).cover, TraceCover::kInside);
      }
    }
  }
}

/// Pieces against the trace of a plate in front, whose range along the line of sight is its width in x: each piece is
/// the near side of a plate behind, from `from` along x by `width`. Along a line a piece's tolerance is `Tol10`, or a
/// hundredth of the length of a shorter piece, and where it is cut, twice that: a short piece that reaches a hair
/// past the bound is cut at the bound, and one that reaches past it by less than twice its tolerance grazes it, and
/// enters and leaves where it starts. The view is not moved by a hair, so that x is the trace's parameter, or minus it.
TEST(ViewTraceTest, PieceAgainstALineTrace) {
  constexpr double kTol10 = 10 * kTestSettings.tolerance;
  struct Case {
    std::string name;
    double from;
    double width;
    TraceCover cover;
    double inFrom = 0;  ///< The part within, in x.
    double inTo = 0;
  };
  const Case cases[] = {
      {"within", 2, 6, TraceCover::kInside},
      {"beyond", 14, 6, TraceCover::kOutside},
      {"across the bound", 5, 10, TraceCover::kPartly, 5, 10},
      {"across both bounds", -5, 20, TraceCover::kPartly, 0, 10},
      {"long, a hair across", 10 - 0.6 * kTol10, 6, TraceCover::kOutside},
      {"short, a hair across", 10 - 0.6 * kTol10, 0.002, TraceCover::kPartly, 10 - 0.6 * kTol10, 10},
      {"short, grazing", 10 - 0.3 * kTol10, 0.002, TraceCover::kPartly, 10 - 0.3 * kTol10, 10 - 0.3 * kTol10},
  };
  const PushedOption exactView("tavik_perturb_view", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkedScene scene;
    AddShapes(scene, {::Plate({Rectangle(10, 10)}),
                      ::Plate({Rectangle(c.width, 4)}).Placed(translate_transf({c.from, 40, 0}))});
    PreparedView prepared(scene, Parallel({5, -100, 0}, {5, 20, 0}));
    const NOXcHface* front = nullptr;
    for (const NOXcHface& face : TheModel().Faces()) {
      if (OutlineCorners(face).front().y < 20) front = &face;
    }
    const NOXcSedge* nearSide = nullptr;
    TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
      if (stretch.PointAt(stretch.startParam).y == 40 && stretch.PointAt(stretch.endParam).y == 40) nearSide = &stretch;
    });
    ASSERT_TRUE(front && nearSide && !nearSide->firstPiece->next);
    const NOXcViewTrace trace(*front);
    const NOXcViewTrace::PieceCover cover = trace.Cover(*nearSide->firstPiece);
    EXPECT_EQ(cover.cover, c.cover);
    if (c.cover != TraceCover::kPartly) continue;
    const bool runsUp = nearSide->PointAt(nearSide->startParam).x < nearSide->PointAt(nearSide->endParam).x;
    EXPECT_NEAR(nearSide->PointAt(cover.entry).x, runsUp ? c.inFrom : c.inTo, 1e-9);
    EXPECT_NEAR(nearSide->PointAt(cover.exit).x, runsUp ? c.inTo : c.inFrom, 1e-9);
  }
}

/// The curved pieces of a circle behind the same plate, across the end of its range, are cut where their images reach
/// that end, to within `Tol`.
TEST(ViewTraceTest, CurvedPieceIsCutAtTheBound) {
  constexpr double kTol = kTestSettings.tolerance;
  const PushedOption exactView("tavik_perturb_view", 0);
  WalkedScene scene;
  AddShapes(scene, {::Plate({Rectangle(10, 10)}), ::Plate({Circle(10.7, 44, 4)})});
  PreparedView prepared(scene, Parallel({5, -100, 0}, {5, 20, 0}));
  const NOXcHface* front = nullptr;
  for (const NOXcHface& face : TheModel().Faces()) {
    if (OutlineCorners(face).front().y < 20) front = &face;
  }
  ASSERT_TRUE(front);
  const NOXcViewTrace trace(*front);
  int cuts = 0;
  TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
    if (stretch.PointAt(stretch.startParam).y < 20) return;
    for (const NOXcMedge& piece : stretch.Pieces()) {
      const NOXcViewTrace::PieceCover cover = trace.Cover(piece);
      if (cover.cover != TraceCover::kPartly) continue;
      for (const NOXMABCrvParam& cut : {cover.entry, cover.exit}) {
        if (cut == piece.param || cut == piece.GetEndParam()) continue;
        EXPECT_LT(std::abs(stretch.PointAt(cut).x - 10), kTol);
        ++cuts;
      }
    }
  });
  EXPECT_EQ(cuts, 2);
}

// The end search.

/// Each function has one zero in [0, 1]. False position makes |f| grow at its third step on the steep one and at its
/// second on the bulging one, far from the zero, so that only bisection comes within the tolerance; thirty halvings of
/// the whole bracket then meet it.
TEST(TraceBoundSearchTest, FindsTheZeroWithinTheTolerance) {
  struct Case {
    std::string name;
    std::function<double(double)> f;
  };
  const std::vector<Case> cases = {
      {"line", [](double t) { return t - 0.3; }},
      {"arc", [](double t) { return std::sin(t) - 0.5; }},
      {"steep", [](double t) { return std::atan(50 * (t - 0.8)); }},
      {"bulging", [](double t) { return t - 0.9 + 5 * t * (1 - t); }},
      {"falling", [](double t) { return 1 - 2 * t; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr double kTolerance = 1e-6;
    int calls = 0;
    const auto counted = [&](double t) {
      ++calls;
      return c.f(t);
    };
    const double ratio = SearchTraceBound(counted, c.f(0), c.f(1), kTolerance);
    EXPECT_LT(std::abs(c.f(ratio)), kTolerance);
    EXPECT_LE(calls, 60);
  }
}

// The edge-on pass.

/// An outline in the plane of a view whose eye lies in that plane: a polygon, or a circle.
struct FlatOutline {
  std::vector<Point2> corners;
  Point2 centre{};
  double radius = 0;

  /// Whether the segment from `from` to `to`, less its start, passes through the outline's inside.
  bool IsCrossedBy(const Point2& from, const Point2& to) const {
    constexpr double kLeave = 1e-7;
    const NOXMABMath2DVector along = to - from;
    if (radius > 0) {
      const NOXMABMath2DVector offset = from - centre;
      const double a = along.SquareNorm();
      const double b = Dot(offset, along);
      const double discriminant = b * b - a * (offset.SquareNorm() - radius * radius);
      if (discriminant <= 0) return false;
      const double far = (-b + std::sqrt(discriminant)) / a;
      const double near = (-b - std::sqrt(discriminant)) / a;
      return far > kLeave && near < 1 && far - std::max(near, 0.0) > kLeave;
    }
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point2& a = corners[i];
      const Point2& b = corners[(i + 1) % corners.size()];
      const double determinant = Cross(along, b - a);
      if (std::abs(determinant) < 1e-12) continue;
      const double t = Cross(a - from, b - a) / determinant;
      const double s = Cross(a - from, along) / determinant;
      if (t * along.Norm() > kLeave && t < 1 && s > 1e-9 && s < 1 - 1e-9) return true;
    }
    return false;
  }
};

FlatOutline Box(double x0, double y0, double width, double depth) {
  return {.corners = {{x0, y0}, {x0 + width, y0}, {x0 + width, y0 + depth}, {x0, y0 + depth}}};
}

/// Where the eye looks from along the plane, from a point of the model in it.
Point2 EyeSeenFrom(const NOXMABHLRCamera& camera, const Point2& point) {
  if (camera.kind == ProjectionKind::kPerspective) return {camera.eye.x, camera.eye.y};
  const NOXMABMathVector toEye = ToEye(camera);
  return point + 1e4 * NOXMABMath2DVector(toEye.x, toEye.y);
}

/// What a point of an edge should be: hidden or not; nothing when the test does not ask.
using Truth = std::function<std::optional<bool>(const NOXMABMathPoint&)>;

/// Checks along every stretch that passes `isTested` that the truth says of its points what its state says. Points
/// within `margin` of a change of the truth are not asked. Answers the number of points asked.
int CheckStates(const std::function<bool(const NOXcSedge&)>& isTested, const Truth& isHidden, double margin) {
  constexpr int kSamples = 16;
  int asked = 0;
  TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
    if (stretch.state == StretchState::kSeenEndOn || stretch.IsSilhouette() || !isTested(stretch)) return;
    const double length = stretch.TotalLength();
    if (length < 4 * margin) return;
    const double step = margin / length;
    for (int i = 0; i < kSamples; ++i) {
      const double ratio = (i + 0.5) / kSamples;
      const NOXMABMathPoint point = stretch.PointAt(stretch.ParamAtRatio(ratio));
      const std::optional<bool> hidden = isHidden(point);
      if (!hidden || isHidden(stretch.PointAt(stretch.ParamAtRatio(std::max(ratio - step, 0.0)))) != hidden ||
          isHidden(stretch.PointAt(stretch.ParamAtRatio(std::min(ratio + step, 1.0)))) != hidden) {
        continue;
      }
      EXPECT_EQ(stretch.state != StretchState::kUndecided, *hidden)
          << "at " << point.x << ' ' << point.y << ' ' << point.z << ", state " << int(stretch.state);
      ++asked;
    }
  });
  return asked;
}

/// Whether some edge has more stretches than one, and two more for each place where `isShadowed` changes along it:
/// a stretch is split where it enters or leaves a shadow, and perhaps once more at the start of the piece that does.
bool HasNeedlessSplits(const std::function<bool(const NOXMABMathPoint&)>& isShadowed) {
  constexpr int kSamples = 400;
  for (const NOXcHedge& edge : TheModel().Edges()) {
    const NOXcSedge* last = edge.firstStretch;
    while (last->next) last = last->next;
    int changes = 0;
    for (int i = 1; i <= kSamples; ++i) {
      const auto at = [&](int j) {
        return isShadowed(
            last->PointAt(ParamBetween(double(j) / kSamples, edge.firstStretch->startParam, last->endParam)));
      };
      changes += at(i) != at(i - 1);
    }
    if (edge.Stretches().Count() > 1 + 2 * changes) return true;
  }
  return false;
}

/// In the plane z = 0, with the eye in that plane: a plate in front, and one farther off that may lie partly or
/// wholly on its line in the view. A point of an edge is hidden where its line of sight passes through either plate.
TEST(EdgeOnPassTest, HidesWhatLiesOnATraceInFront) {
  constexpr double kTol10 = 10 * kTestSettings.tolerance;
  struct Plate {
    std::string name;
    KnownShape shape;
    FlatOutline outline;
    double height = 0;
  };
  const auto box = [](double x0, double width, double height = 0) {
    return Plate{"box from " + std::to_string(x0),
                 ::Plate({Rectangle(width, 4)}).Placed(translate_transf({x0, 40, height})), Box(x0, 40, width, 4),
                 height};
  };
  const std::vector<Plate> backs = {
      box(2, 6),
      box(5, 10),
      box(-5, 20),
      box(14, 6),
      box(2, 6, 0.3 * kTol10),
      box(2, 6, 10 * kTol10),
      // Seen straight on, it starts a hair within the range: its near side grazes the bound and is not split.
      box(10 - 1.5 * kTol10, 6),
      {"disc", ::Plate({Circle(12, 44, 4)}), {.corners = {}, .centre = {12, 44}, .radius = 4}},
  };
  const FlatOutline front = Box(0, 0, 10, 10);
  const NOXMABMathPoint eyes[] = {{5, -100, 0}, {-60, -80, 0}, {70, -90, 0}};
  for (const Plate& back : backs) {
    for (const NOXMABMathPoint& eye : eyes) {
      for (const bool perspective : {false, true}) {
        const NOXMABHLRCamera camera = perspective ? Perspective(eye, {5, 20, 0}) : Parallel(eye, {5, 20, 0});
        SCOPED_TRACE(testing::Message() << back.name << " at " << back.height << ", eye " << eye.x << ' ' << eye.y
                                        << (perspective ? " perspective" : " parallel"));
        WalkedScene scene;
        AddShapes(scene, {::Plate({Rectangle(10, 10)}), back.shape});
        PreparedView prepared(scene, camera);
        ASSERT_TRUE(HideBehindEdgeOnFaces(prepared.Grid()));

        const bool onFrontLine = back.height <= kTol10;
        // Which stretches of a plate's own outline lie behind it the regions decide, stretch by stretch, before this
        // pass; here only the near side of the plate behind is asked.
        const auto isHidden = [&](const NOXMABMathPoint& point) -> std::optional<bool> {
          const Point2 from(point.x, point.y);
          const Point2 to = EyeSeenFrom(camera, from);
          if (point.y < 20) return front.IsCrossedBy(from, to);
          if (back.outline.IsCrossedBy(from, to)) return std::nullopt;
          return onFrontLine && front.IsCrossedBy(from, to);
        };
        EXPECT_GT(CheckStates([](const NOXcSedge&) { return true; }, isHidden, 5 * kTol10), 0);
        // A disc's two halves are also split where each leaves the other's range, whatever the shadows.
        if (back.outline.radius > 0) continue;
        EXPECT_FALSE(HasNeedlessSplits([&](const NOXMABMathPoint& point) {
          const Point2 from(point.x, point.y);
          return point.y > 20 && onFrontLine && front.IsCrossedBy(from, EyeSeenFrom(camera, from));
        }));
      }
    }
  }
}

/// A plate in front and one behind it on its line in the view, partly within its range. Asked of the whole face
/// behind, the pass hides the stretches of its outline where the plate in front lies between them and the eye, as far
/// as they are not under that outline already; asked of one stretch, it hides that stretch alone.
TEST(EdgeOnPassTest, HidesAFaceOrAStretchBehindATrace) {
  const FlatOutline inFront = Box(0, 0, 10, 10);
  const FlatOutline behindIt = Box(5, 40, 10, 4);
  const NOXMABHLRCamera camera = Parallel({-5, -100, 0}, {5, 20, 0});
  using Select = std::function<bool(const NOXcSedge&)>;
  /// The stretches, or parts of them, whose both ends lie on the given line of the model.
  const auto onLine = [](double NOXMABMathPoint::*coordinate, double value) -> Select {
    return [=](const NOXcSedge& stretch) {
      return stretch.PointAt(stretch.startParam).*coordinate == value &&
             stretch.PointAt(stretch.endParam).*coordinate == value && stretch.PointAt(stretch.Midpoint()).y > 20;
    };
  };
  struct Case {
    std::string name;
    Select isAsked;  ///< The stretch that the trace is made for, or all of the face.
    bool ofAStretch;
    TraceCover cover;
  };
  const Case cases[] = {
      {"the face", [](const NOXcSedge& stretch) { return stretch.PointAt(stretch.Midpoint()).y > 20; }, false,
       TraceCover::kPartly},
      {"its near side", onLine(&NOXMABMathPoint::y, 40), true, TraceCover::kPartly},
      {"its short side within", onLine(&NOXMABMathPoint::x, 5), true, TraceCover::kInside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkedScene scene;
    AddShapes(scene, {::Plate({Rectangle(10, 10)}), ::Plate({Rectangle(10, 4)}).Placed(translate_transf({5, 40, 0}))});
    PreparedView prepared(scene, camera);
    const NOXcHface* front = nullptr;
    const NOXcHface* back = nullptr;
    for (const NOXcHface& face : TheModel().Faces()) (OutlineCorners(face).front().y < 20 ? front : back) = &face;
    NOXcSedge* asked = nullptr;
    std::vector<std::pair<const NOXcSedge*, StretchState>> before;
    TheModel().ForEachStretch([&](NOXcSedge& stretch) {
      if (c.isAsked(stretch)) asked = &stretch;
      before.emplace_back(&stretch, stretch.state);
    });
    ASSERT_TRUE(front && back && asked);
    const NOXcViewTrace behind = c.ofAStretch ? NOXcViewTrace(*back, nullptr, asked) : NOXcViewTrace(*back);

    EXPECT_EQ(HideBehindTrace(behind, NOXcViewTrace(*front)), c.cover);
    const auto isHidden = [&](const NOXMABMathPoint& point) -> std::optional<bool> {
      const Point2 from(point.x, point.y);
      const Point2 to = EyeSeenFrom(camera, from);
      if (behindIt.IsCrossedBy(from, to)) return std::nullopt;
      return inFront.IsCrossedBy(from, to);
    };
    EXPECT_GT(CheckStates(c.isAsked, isHidden, 50 * kTestSettings.tolerance), 8);
    for (const auto& [stretch, state] : before) {
      if (!c.isAsked(*stretch)) {
        EXPECT_EQ(stretch->state, state);
      }
    }
  }
}

/// Points of an arc about the origin, from `from` to `to` in radians, both included.
std::vector<Point2> ArcPoints(double radius, double from, double to) {
  constexpr int kSteps = 4000;
  std::vector<Point2> points;
  for (int i = 0; i <= kSteps; ++i) {
    const double angle = from + (to - from) * i / kSteps;
    points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return points;
}

/// Prisms seen from within the plane of their tops: along that line each edge of a top is hidden where the top itself
/// lies between it and the eye, whether its own far side or another arm. A comb has straight arms; a half ring has
/// arcs, whose inner one lies partly behind the arm nearer to the eye.
TEST(EdgeOnPassTest, HidesOwnEdgesBehindTheFaceAlongItsLine) {
  constexpr double kTop = 8;
  struct Case {
    std::string name;
    Profile profile;
    FlatOutline outline;
    NOXMABMathPoint target;
    std::vector<NOXMABMathPoint> eyes;
  };
  const std::vector<Point2> comb = {{0, 0},   {30, 0},  {30, 6},  {10, 6},  {10, 10}, {24, 10},
                                    {24, 16}, {10, 16}, {10, 20}, {30, 20}, {30, 26}, {0, 26}};
  Profile combProfile;
  for (const Point2& corner : comb) combProfile.push_back({corner.x, corner.y});
  std::vector<Point2> halfRing = ArcPoints(10, 0, kPi);
  for (const Point2& point : ArcPoints(6, kPi, 0)) halfRing.push_back(point);
  const std::vector<Case> cases = {
      {"comb",
       combProfile,
       {.corners = comb},
       {15, 13, kTop},
       {{100, 30, kTop}, {90, -50, kTop}, {80, 75, kTop}, {-60, 13, kTop}}},
      {"half ring",
       {{10, 0, 1}, {-10, 0}, {-6, 0, -1}, {6, 0}},
       {.corners = halfRing},
       {0, 5, kTop},
       {{100, 5, kTop}, {-80, 60, kTop}, {30, 100, kTop}}},
  };
  for (const Case& c : cases) {
    for (const NOXMABMathPoint& eye : c.eyes) {
      for (const bool perspective : {false, true}) {
        const NOXMABHLRCamera camera = perspective ? Perspective(eye, c.target) : Parallel(eye, c.target);
        SCOPED_TRACE(testing::Message() << c.name << ", eye " << eye.x << ' ' << eye.y
                                        << (perspective ? " perspective" : ""));
        WalkedScene scene;
        AddShapes(scene, {Prism({c.profile}, kTop)});
        PreparedView prepared(scene, camera);
        ASSERT_TRUE(HideBehindEdgeOnFaces(prepared.Grid()));

        const auto onTop = [&](const NOXcSedge& stretch) {
          return std::abs(stretch.PointAt(stretch.startParam).z - kTop) < 1e-9 &&
                 std::abs(stretch.PointAt(stretch.endParam).z - kTop) < 1e-9;
        };
        const auto isHidden = [&](const NOXMABMathPoint& point) -> std::optional<bool> {
          const Point2 from(point.x, point.y);
          return c.outline.IsCrossedBy(from, EyeSeenFrom(camera, from));
        };
        EXPECT_GT(CheckStates(onTop, isHidden, 50 * kTestSettings.tolerance), 0);
      }
    }
  }
}

/// Seen along its axis in a parallel view, the rims at the two ends of a bore lie on one circle, and the far one is
/// under the near one. From a perspective eye on the axis no face is seen edge-on: the far rim lies inside the near
/// one, and every line is visible or hidden as rays to the eye tell.
TEST(EdgeOnPassTest, BoreSeenFromItsAxis) {
  const KnownShape tube = Turned({{3, 0}, {5, 0}, {5, 10}, {3, 10}});
  for (const NOXMABHLRCamera& camera : {Parallel({0, 0, 40}), Perspective({0, 0, 40}), Perspective({0, 0, -30})}) {
    const bool isPerspective = camera.kind == ProjectionKind::kPerspective;
    SCOPED_TRACE(testing::Message() << "eye at " << camera.eye.z << (isPerspective ? " perspective" : " parallel"));
    WalkedScene scene;
    AddShapes(scene, {tube});
    const DrawnView view = Draw(scene, camera);
    EXPECT_FALSE(view.parts.empty());
    EXPECT_TRUE(FindWrongSpans(view, {tube}).empty());
    if (!isPerspective) continue;
    for (const DrawnView::Part& part : view.parts) EXPECT_LE(part.visibility, PartVisibility::kHidden);
  }
}

/// Two prisms on one axis, seen along it: in front a D whose round side spans 30 to 150 degrees, and behind a prism
/// whose round side lies on the same circle, partly or wholly within that span, or beside it, or on a circle a little
/// wider. The near rim of the one behind is hidden where the D's wall lies in front of it.
TEST(EdgeOnPassTest, HidesArcsBehindACylinderSeenAlongItsAxis) {
  constexpr double kRadius = 8;
  constexpr double kFrom = 30;
  constexpr double kTo = 150;
  struct Case {
    double from;
    double to;
    double radius = kRadius;
  };
  const Case cases[] = {{0, 180}, {60, 120}, {110, 140}, {170, 350}, {100, 270}, {0, 180, kRadius + 0.01}};
  for (const Case& behind : cases) {
    const auto& [from, to, radius] = behind;
    // Turned by 4.5, the span in front runs past a full turn.
    for (const double turn : {0.0, 2.0, 4.5}) {
      SCOPED_TRACE(testing::Message() << "behind from " << from << " to " << to << " at " << radius << ", turned by "
                                      << turn);
      const NOXtransf motion = rotate_transf(turn, {0, 0, 1});
      WalkedScene scene;
      AddShapes(scene,
                {ArcSegment(kFrom, kTo, kRadius, 20).Placed(motion), ArcSegment(from, to, radius, 0).Placed(motion)});
      PreparedView prepared(scene, Parallel({0, 0, 100}));
      ASSERT_TRUE(HideBehindEdgeOnFaces(prepared.Grid()));

      const auto isOnNearRim = [&](const NOXMABMathPoint& point) {
        return std::abs(point.z - 10) < 1e-9 && std::abs(std::hypot(point.x, point.y) - behind.radius) < 1e-6;
      };
      const auto isHidden = [&](const NOXMABMathPoint& point) -> std::optional<bool> {
        const double degrees = std::remainder(std::atan2(point.y, point.x) - turn, kTwoPi) / kDegree;
        return behind.radius == kRadius && degrees > kFrom && degrees < kTo;
      };
      const auto onNearRim = [&](const NOXcSedge& stretch) { return isOnNearRim(stretch.PointAt(stretch.Midpoint())); };
      EXPECT_GT(CheckStates(onNearRim, isHidden, 5 * 10 * kTestSettings.tolerance), 8);
      EXPECT_FALSE(
          HasNeedlessSplits([&](const NOXMABMathPoint& point) { return isOnNearRim(point) && *isHidden(point); }));
    }
  }
}

}  // namespace
