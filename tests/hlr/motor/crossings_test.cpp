#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "hlr/motor/crossings/crossing_search.h"
#include "hlr/motor/edge_on/edge_on_pass.h"
#include "hlr/motor/visibility/node_counts.h"
#include "host/services/options.h"
#include "tests/hlr/motor/prepared_view.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

constexpr double kHalfSide = 20;

KnownShape Cube() { return Prism({Rectangle(40, 40)}, 40).Placed(translate_transf({-20, -20, -20})); }

void AddShape(WalkedScene& scene, const KnownShape& shape) {
  scene.Add(ParseModel(shape.text).bodies.front().body, shape.placement);
}

/// The outward normals of the two faces of a cube's edge, from the coordinates of its middle.
std::vector<NOXMABMathVector> NormalsAtEdge(const NOXMABMathPoint& middle) {
  std::vector<NOXMABMathVector> normals;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(std::abs(middle[axis]) - kHalfSide) > 1e-9) continue;
    NOXMABMathVector normal;
    normal[axis] = middle[axis] > 0 ? 1 : -1;
    normals.push_back(normal);
  }
  return normals;
}

struct EdgeCensus {
  std::map<StretchState, int> states;
  int contours = 0;
};

EdgeCensus CountEdges(const NOXcHmodel& model) {
  EdgeCensus census;
  for (const NOXcHedge& edge : model.Edges()) {
    if (edge.auxiliary || edge.IsSilhouette()) continue;
    ++census.states[edge.firstStretch->state];
    census.contours += edge.firstStretch->ContourSum() != 0;
  }
  return census;
}

TEST(EdgeStatesTest, ObliqueCubeHidesItsBackCorner) {
  const NOXMABHLRCamera camera = Parallel({200, -150, 120});
  const NOXMABMathVector toEye = UnitVector(camera.eye - camera.target);
  WalkedScene scene;
  AddShape(scene, Cube());
  const ProjectedScene projected(scene, camera);

  // An edge between two faces turned away is hidden; one between a face turned away and one towards the eye is a
  // contour.
  for (const NOXcHedge& edge : projected.Model().Edges()) {
    const NOXcSedge& stretch = *edge.firstStretch;
    const std::vector<NOXMABMathVector> normals = NormalsAtEdge(edge.PointAt(stretch.Midpoint()));
    ASSERT_EQ(normals.size(), 2u);
    const int facingEye = (Dot(normals[0], toEye) > 0) + (Dot(normals[1], toEye) > 0);
    EXPECT_EQ(stretch.state == StretchState::kHidden, facingEye == 0);
    EXPECT_EQ(stretch.ContourSum() != 0, facingEye == 1);
  }
  const EdgeCensus census = CountEdges(projected.Model());
  EXPECT_EQ(census.states.at(StretchState::kHidden), 3);
  EXPECT_EQ(census.contours, 6);
}

TEST(EdgeStatesTest, FaceOnCubeLeavesOnlyItsFrontToCount) {
  for (const NOXMABMathPoint& eye :
       {NOXMABMathPoint(300, 0, 0), NOXMABMathPoint(0, -300, 0), NOXMABMathPoint(0, 0, 300)}) {
    SCOPED_TRACE(::testing::Message() << "eye at " << eye.x << ' ' << eye.y << ' ' << eye.z);
    const NOXMABMathVector toEye = UnitVector(eye - NOXMABMathPoint(0, 0, 0));
    WalkedScene scene;
    AddShape(scene, Cube());
    const ProjectedScene projected(scene, Parallel(eye));

    // Edges along the view are points; those of the back face lie behind the faces seen edge-on; the front face's
    // are left for the hidden-line pass.
    for (const NOXcHedge& edge : projected.Model().Edges()) {
      const NOXcSedge& stretch = *edge.firstStretch;
      const NOXMABMathVector along = UnitVector(stretch.endNode->point - stretch.startNode->point);
      const double depth = Dot(edge.PointAt(stretch.Midpoint()) - NOXMABMathPoint(0, 0, 0), toEye);
      const StretchState expected = std::abs(Dot(along, toEye)) > 0.5 ? StretchState::kSeenEndOn
                                    : depth < 0                       ? StretchState::kBehindEdgeOnFace
                                                                      : StretchState::kUndecided;
      EXPECT_EQ(stretch.state, expected);
    }
    const EdgeCensus census = CountEdges(projected.Model());
    EXPECT_EQ(census.states.size(), 3u);
    for (const auto& [state, count] : census.states) EXPECT_EQ(count, 4) << static_cast<int>(state);
  }
}

// Crossings in the view.

NOXMABMath2DPoint InView(const NOXcView& view, const NOXMABMathPoint& point) { return Flat(view.Project(point)); }

using ViewPolyline = std::vector<NOXMABMath2DPoint>;

ViewPolyline DenseInView(const NOXcView& view, const NOXcSedge& stretch, int steps) {
  ViewPolyline polyline;
  for (int i = 0; i <= steps; ++i)
    polyline.push_back(InView(view, stretch.PointAt(stretch.ParamAtRatio(1.0 * i / steps))));
  return polyline;
}

/// Where two polylines cross, segment by segment.
std::vector<NOXMABMath2DPoint> CrossingsOf(const ViewPolyline& a, const ViewPolyline& b) {
  std::vector<NOXMABMath2DPoint> crossings;
  for (std::size_t i = 0; i + 1 < a.size(); ++i) {
    for (std::size_t j = 0; j + 1 < b.size(); ++j) {
      const NOXMABMath2DVector da = a[i + 1] - a[i];
      const NOXMABMath2DVector db = b[j + 1] - b[j];
      const double determinant = Cross(da, db);
      if (std::abs(determinant) < 1e-12) continue;
      const NOXMABMath2DVector offset = b[j] - a[i];
      const double s = Cross(offset, db) / determinant;
      const double t = Cross(offset, da) / determinant;
      if (s >= 0 && s < 1 && t >= 0 && t < 1) crossings.push_back(a[i] + s * da);
    }
  }
  return crossings;
}

struct CrossingScene {
  const char* name;
  std::vector<KnownShape> shapes;
  NOXMABHLRCamera camera;
};

std::vector<CrossingScene> CrossingScenes() {
  const KnownShape cube = Cube();
  const KnownShape post = Turned({{0, -30}, {12, -30}, {12, 30}, {0, 30}}).Placed(translate_transf({30, 30, 0}));
  const KnownShape ring = Turned({{15, -5}, {28, -5}, {28, 5}, {15, 5}}).Placed(rotate_transf(1.1, {1, 0.3, 0}));
  return {
      {"cube", {cube}, Parallel({200, -150, 120})},
      {"cube in perspective", {cube}, Perspective({70, -50, 45})},
      {"cube and post", {cube, post}, Parallel({-150, -220, 90})},
      {"cube and post in perspective", {cube, post}, Perspective({-60, -95, 40})},
      {"cube and ring in perspective", {cube, ring}, Perspective({30, -110, 60})},
  };
}

std::vector<NOXcSedge*> DrawnStretches(const NOXcHmodel& model) {
  std::vector<NOXcSedge*> stretches;
  model.ForEachStretch([&](NOXcSedge& stretch) {
    if (!stretch.owner->auxiliary) stretches.push_back(&stretch);
  });
  return stretches;
}

TEST(CrossingsTest, PiecesCrossWhereTheirCurvesDoInTheView) {
  // Arcs and chords stray from their curves by less than the sag.
  constexpr double kSameInView = kTestSettings.sag;
  constexpr double kClearOfNodes = 0.5;
  for (const CrossingScene& row : CrossingScenes()) {
    SCOPED_TRACE(row.name);
    WalkedScene scene;
    for (const KnownShape& shape : row.shapes) AddShape(scene, shape);
    const ProjectedScene projected(scene, row.camera);
    const NOXcView& view = projected.View();
    const std::vector<NOXcSedge*> stretches = DrawnStretches(projected.Model());

    int truths = 0;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
      for (std::size_t j = i + 1; j < stretches.size(); ++j) {
        const NOXcSedge& a = *stretches[i];
        const NOXcSedge& b = *stretches[j];
        std::vector<NOXMABMath2DPoint> found;
        for (const NOXcMedge& pa : a.Pieces()) {
          for (const NOXcMedge& pb : b.Pieces()) {
            for (const NOXcMedge::Crossing& crossing : pa.IntersectInView(pb)) {
              const NOXMABMath2DPoint onA = InView(view, a.PointAt(crossing.param));
              const NOXMABMath2DPoint onB = InView(view, b.PointAt(crossing.otherParam));
              EXPECT_LT(onA.DistanceTo(onB), kSameInView) << "stretches " << i << " and " << j;
              found.push_back(onA);
            }
          }
        }
        const NOXMABMath2DPoint ends[] = {InView(view, a.startNode->point), InView(view, a.endNode->point),
                                          InView(view, b.startNode->point), InView(view, b.endNode->point)};
        for (const NOXMABMath2DPoint& truth : CrossingsOf(DenseInView(view, a, 400), DenseInView(view, b, 400))) {
          if (std::any_of(std::begin(ends), std::end(ends),
                          [&](const NOXMABMath2DPoint& end) { return end.DistanceTo(truth) < kClearOfNodes; })) {
            continue;
          }
          ++truths;
          const bool isFound = std::any_of(found.begin(), found.end(), [&](const NOXMABMath2DPoint& point) {
            return point.DistanceTo(truth) < kSameInView;
          });
          EXPECT_TRUE(isFound) << "stretches " << i << " and " << j << " cross at " << truth.x << ' ' << truth.y;
        }
      }
    }
    EXPECT_GT(truths, 0);
  }
}

/// A disc of radius 10 about the z axis, and below it a second sheet whose edge, seen along z, crosses the disc's rim
/// twice 0.04 apart near `angle`: a circle of `radius` beside it or round it, or with radius 0 a straight edge.
struct TwiceCrossedRim {
  static constexpr double kRim = 10;
  static constexpr double kHalfGap = 0.02;
  static constexpr double kDrop = 5;

  /// Where the two edges cross in the view; the points lie on the disc.
  std::array<NOXMABMathPoint, 2> Crossings() const { return {OnRim(angle - HalfAngle()), OnRim(angle + HalfAngle())}; }

  KnownScene Scene() const {
    const KnownShape disc = Plate({Circle(0, 0, kRim)});
    const KnownShape below =
        radius == 0 ? Plate({Slab()})
                    : Plate({Circle(CentreAlong() * std::cos(angle), CentreAlong() * std::sin(angle), radius)});
    return {disc, below.Placed(translate_transf({0, 0, -kDrop}))};
  }

  const char* name;
  double radius;
  bool isInside;  ///< The circle holds the disc but for a sliver.
  double angle;

 private:
  static double HalfAngle() { return std::asin(kHalfGap / kRim); }
  static NOXMABMathPoint OnRim(double at) { return {kRim * std::cos(at), kRim * std::sin(at), 0}; }

  /// The circle's centre lies on the ray at `angle`, this far from the axis.
  double CentreAlong() const {
    const double beside = std::sqrt(radius * radius - kHalfGap * kHalfGap);
    return kRim * std::cos(HalfAngle()) + (isInside ? -beside : beside);
  }

  /// A rectangle outside the disc whose inner side runs along the chord between the crossings.
  Profile Slab() const {
    const NOXMABMath2DVector out{std::cos(angle), std::sin(angle)};
    const NOXMABMath2DVector along = out.Perpendicular();
    const NOXMABMath2DPoint base = NOXMABMath2DPoint(0, 0) + kRim * std::cos(HalfAngle()) * out;
    Profile corners;
    for (const auto& [s, t] : {std::pair{-15.0, 0.0}, {15.0, 0.0}, {15.0, 8.0}, {-15.0, 8.0}}) {
      const NOXMABMath2DPoint corner = base + s * along + t * out;
      corners.push_back({corner.x, corner.y});
    }
    // Counter-clockwise as seen from above, whichever way `along` turns.
    if (Cross(along, out) < 0) std::reverse(corners.begin(), corners.end());
    return corners;
  }
};

// Away from the ends of the halves of each circle, and from the boundaries of their pieces.
const TwiceCrossedRim kTwiceCrossedRims[] = {
    {"a chord", 0, false, 1.35},
    {"an arc beside", 6, false, 1.35},
    {"an arc round", 14, true, 1.35},
    {"a chord, elsewhere", 0, false, 2.2},
};

// The view is not moved by a hair, so that the crossings lie where the closed form puts them.
const NOXMABHLRCamera kAlongZ = Parallel({0, 0, 100});

bool IsOnDisc(const NOXcSedge& stretch) { return std::abs(stretch.startNode->point.z) < 1e-9; }

TEST(CrossingsTest, PiecesThatCrossTwiceCloseTogetherYieldBothCrossings) {
  constexpr double kSameInView = 1e-6;
  const PushedOption exactView("tavik_perturb_view", 0);
  for (const TwiceCrossedRim& row : kTwiceCrossedRims) {
    SCOPED_TRACE(row.name);
    WalkedScene scene;
    AddShapes(scene, row.Scene());
    const ProjectedScene projected(scene, kAlongZ);
    const std::array<NOXMABMathPoint, 2> truths = row.Crossings();

    // Each crossing near the truth, with the pair of pieces that reports it.
    std::vector<std::pair<NOXMABMath2DPoint, std::pair<const NOXcMedge*, const NOXcMedge*>>> found;
    const std::vector<NOXcSedge*> stretches = DrawnStretches(projected.Model());
    for (const NOXcSedge* rim : stretches) {
      for (const NOXcSedge* other : stretches) {
        if (!IsOnDisc(*rim) || IsOnDisc(*other)) continue;
        for (const NOXcMedge& onRim : rim->Pieces()) {
          for (const NOXcMedge& piece : other->Pieces()) {
            for (const NOXcMedge::Crossing& crossing : onRim.IntersectInView(piece)) {
              const NOXMABMath2DPoint point = Flat(rim->PointAt(crossing.param));
              EXPECT_LT(point.DistanceTo(Flat(other->PointAt(crossing.otherParam))), kSameInView);
              if (point.DistanceTo(Flat(truths[0])) < 1) found.push_back({point, {&onRim, &piece}});
            }
          }
        }
      }
    }
    EXPECT_EQ(found.size(), 2u);
    if (found.size() != 2u) continue;
    EXPECT_EQ(found[0].second, found[1].second) << "the row must put both crossings in one pair of pieces";
    for (const NOXMABMathPoint& truth : truths) {
      EXPECT_TRUE(std::ranges::any_of(
          found, [&](const auto& point) { return point.first.DistanceTo(Flat(truth)) < kSameInView; }))
          << truth.x << ' ' << truth.y;
    }
  }
}

TEST(CrossingsTest, EdgeIsHiddenJustBetweenTwoCloseCrossings) {
  constexpr double kAtCrossing = 1e-6;
  const PushedOption exactView("tavik_perturb_view", 0);
  for (const TwiceCrossedRim& row : kTwiceCrossedRims) {
    SCOPED_TRACE(row.name);
    const KnownScene shapes = row.Scene();
    WalkedScene scene;
    AddShapes(scene, shapes);
    const DrawnView view = Draw(scene, kAlongZ);
    EXPECT_LT(TotalLength(FindWrongSpans(view, shapes)), 1e-9);

    // The edge below is hidden between the two crossings, by a part of its own.
    const std::array<NOXMABMathPoint, 2> truths = row.Crossings();
    const auto isUnderDisc = [&](const DrawnView::Part& part) {
      const NOXMABMath2DPoint start = Flat(part.PointAt(0)), end = Flat(part.PointAt(1));
      return part.visibility == PartVisibility::kHidden &&
             std::min(start.DistanceTo(Flat(truths[0])), end.DistanceTo(Flat(truths[0]))) < kAtCrossing &&
             std::min(start.DistanceTo(Flat(truths[1])), end.DistanceTo(Flat(truths[1]))) < kAtCrossing;
    };
    EXPECT_EQ(std::ranges::count_if(view.parts, isUnderDisc), 1);
  }
}

/// Points along the circle through a piece's three view points, from its start past its middle to its end.
ViewPolyline ArcThroughViewPoints(const NOXcMedge& piece, int steps) {
  const NOXMABMath2DPoint s = Flat(piece.viewStart), m = Flat(piece.middle), e = Flat(piece.ViewEnd());
  // The centre is where the perpendicular bisectors of s-m and m-e meet.
  const double a1 = m.x - s.x, b1 = m.y - s.y, c1 = (m.x * m.x + m.y * m.y - s.x * s.x - s.y * s.y) / 2;
  const double a2 = e.x - m.x, b2 = e.y - m.y, c2 = (e.x * e.x + e.y * e.y - m.x * m.x - m.y * m.y) / 2;
  const double determinant = a1 * b2 - a2 * b1;
  // A flat piece is its chord, which its box holds anyway.
  if (std::abs(determinant) < 1e-6 * std::hypot(a1, b1) * std::hypot(a2, b2)) return {s, e};
  const NOXMABMath2DPoint centre{(c1 * b2 - c2 * b1) / determinant, (a1 * c2 - a2 * c1) / determinant};
  const double radius = centre.DistanceTo(s);
  const auto angleOf = [&](const NOXMABMath2DPoint& p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
  const double start = angleOf(s);
  const auto turnTo = [&](const NOXMABMath2DPoint& p) { return std::remainder(angleOf(p) - start, 2 * M_PI); };
  double toEnd = turnTo(e);
  const double toMiddle = turnTo(m);
  if (toMiddle * toEnd < 0 || std::abs(toMiddle) > std::abs(toEnd)) toEnd -= std::copysign(2 * M_PI, toEnd);
  ViewPolyline arc;
  for (int i = 0; i <= steps; ++i) {
    const double angle = start + toEnd * i / steps;
    arc.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return arc;
}

TEST(CrossingsTest, PieceBoxesHoldTheirWholeArcs) {
  for (const CrossingScene& row : CrossingScenes()) {
    SCOPED_TRACE(row.name);
    WalkedScene scene;
    for (const KnownShape& shape : row.shapes) AddShape(scene, shape);
    const ProjectedScene projected(scene, row.camera);
    for (NOXcSedge* stretch : DrawnStretches(projected.Model())) {
      for (NOXcMedge& piece : stretch->Pieces()) {
        if (!piece.IsCurved()) continue;
        const NOXMABMathBoxf box = piece.ExtendBox();
        for (const NOXMABMath2DPoint& point : ArcThroughViewPoints(piece, 200)) {
          EXPECT_TRUE(box.IsInside2D({point.x, point.y, 0}, 1e-9)) << point.x << ' ' << point.y;
        }
      }
    }
  }
}

/// A tube in a bore of its own radius through a block, and a rod in the tube's bore, all on the z axis: the
/// silhouettes of each cylinder are single pieces as long as the tube, crossed by rims and the block's edges.
KnownScene Bushing(double scale) {
  const KnownShape block =
      Prism({Rectangle(60, 30), Circle(30, 15, -12)}, 40).Placed(translate_transf({-30, -15, -20}));
  const KnownShape tube = Turned({{7, -26}, {12, -26}, {12, 26}, {7, 26}});
  const KnownShape rod = Turned({{0, -40}, {7, -40}, {7, 40}, {0, 40}});
  const NOXtransf size = scale_transf(scale);
  return {block.Placed(size), tube.Placed(size), rod.Placed(size)};
}

struct CrossedOutlineRow {
  const char* name;
  double scale;
  NOXMABMathPoint eye;  ///< Before scaling; the view looks at the origin.
};

// Views across the axis, from above the block and beside it, a little off the planes of symmetry.
const CrossedOutlineRow kCrossedOutlines[] = {
    {"from above", 1, {0.3, 328, 0.2}},
    {"from above, scaled by 20", 20, {0.3, 328, 0.2}},
    {"from beside", 1, {-313, 15.4, 0.4}},
    {"from beside, scaled by 20", 20, {-313, 15.4, 0.4}},
    {"oblique, scaled by 20", 20, {-200, 150, 120}},
};

TEST(CrossingsTest, JumpsOnAnOutlineLieWhereItsCurveIsCrossed) {
  for (const CrossedOutlineRow& row : kCrossedOutlines) {
    SCOPED_TRACE(row.name);
    // The tolerance that calibration gives a model of this size.
    const NOXMABHLRMotorSettings settings{.sag = 0.1, .tolerance = row.scale > 1 ? 1e-3 : 1e-5, .window = {}};
    WalkedScene scene;
    AddShapes(scene, Bushing(row.scale));
    const NOXMABMathPoint eye(row.scale * row.eye.x, row.scale * row.eye.y, row.scale * row.eye.z);
    PreparedView prepared(scene, Parallel(eye), settings);
    ASSERT_TRUE(HideBehindEdgeOnFaces(prepared.Grid()) && CoverRegions(prepared.Grid()) &&
                CountHidingFacesAtNodes(prepared.Grid()));
    TheModel().MarkContourNodes();
    FileContourPieces(prepared.Grid());
    FindCrossings(prepared.Grid());

    // Where a jump lies, the stretch and the contour in front of it lie on one line of sight: within the sag, as the
    // pieces are to their curves.
    int outlineJumps = 0;
    TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
      for (const NOXcJump& jump : stretch.Jumps()) {
        const NOXcSedge* contour = jump.crossingPiece ? jump.crossingPiece->stretch : nullptr;
        if (!contour || !(stretch.IsSilhouette() || contour->IsSilhouette())) continue;
        ++outlineJumps;
        const NOXMABMathPoint point = stretch.PointAt(jump.param);
        const NOXMABMathVector gap = Across(contour->PointAt(jump.otherParam) - point, TheView().DirectionAt(point));
        EXPECT_LT(gap.Norm(), settings.sag) << "at " << point.x << ' ' << point.y << ' ' << point.z;
      }
    });
    EXPECT_GT(outlineJumps, 4);
  }
}

}  // namespace
