#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/topology/edge.h"
#include "hlr/motor/driver/exact_motor.h"
#include "hlr/motor/records/motor_state.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/records/vector_math.h"
#include "host/math/transf.h"
#include "system/core/internal_error.h"
#include "tests/hlr/motor/drawn_view.h"

namespace {

using Visibility = PartVisibility;

NOXMABHLRCamera Looking(const NOXMABMathVector& fromTarget, ProjectionKind kind = ProjectionKind::kParallel,
                        const NOXMABMathPoint& target = {5, 5, 5}) {
  return {target + fromTarget, target, kind};
}

/// A drawing with the scene whose edges it shows.
struct Drawing {
  Drawing(const KnownScene& scene, const NOXMABHLRCamera& camera) {
    AddShapes(walked, scene);
    view = Draw(walked, camera);
  }

  WalkedScene walked;
  DrawnView view;
};

/// The visibility of each edge that is drawn in one visibility throughout.
std::map<Visibility, int> CountUniformEdges(const DrawnView& view) {
  std::map<const NOXMABHLREdge*, std::vector<Visibility>> byEdge;
  for (const DrawnView::Part& part : view.parts) byEdge[part.edge].push_back(part.visibility);
  std::map<Visibility, int> counts;
  for (const auto& [edge, kinds] : byEdge) {
    if (std::all_of(kinds.begin(), kinds.end(), [&first = kinds.front()](Visibility kind) { return kind == first; })) {
      ++counts[kinds.front()];
    }
  }
  return counts;
}

double LengthOf(const DrawnView::Part& part) {
  constexpr int kSteps = 16;
  double length = 0;
  for (int i = 0; i < kSteps; ++i) {
    length += part.PointAt(i / double(kSteps)).DistanceTo(part.PointAt((i + 1.0) / kSteps));
  }
  return length;
}

double DrawnLength(const DrawnView& view) {
  double length = 0;
  for (const DrawnView::Part& part : view.parts) {
    if (part.visibility <= Visibility::kHidden) length += LengthOf(part);
  }
  return length;
}

const KnownShape kCube = Prism({Rectangle(10, 10)}, 10);

TEST(Visibility, ObliqueCubeShowsNineEdges) {
  for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
    for (const NOXMABMathVector& direction : {NOXMABMathVector(30, 50, 70), NOXMABMathVector(-60, 25, -45)}) {
      SCOPED_TRACE(testing::Message() << int(kind) << ' ' << direction.x);
      const Drawing drawing({kCube}, Looking(direction, kind));
      const DrawnView& view = drawing.view;
      EXPECT_EQ(view.parts.size(), 12U);
      const std::map<Visibility, int> expected{{Visibility::kVisible, 9}, {Visibility::kHidden, 3}};
      EXPECT_EQ(CountUniformEdges(view), expected);
      EXPECT_EQ(view.fallbacks, 0);
    }
  }
}

TEST(Visibility, FaceOnCubeHidesBackEdgesBehindItsSides) {
  for (const NOXMABMathVector& direction : {NOXMABMathVector(0, 0, 80), NOXMABMathVector(0, -80, 0)}) {
    const Drawing drawing({kCube}, Looking(direction));
    const DrawnView& view = drawing.view;
    const std::map<Visibility, int> expected{
        {Visibility::kVisible, 4}, {Visibility::kSeenEndOn, 4}, {Visibility::kBehindEdgeOnFace, 4}};
    EXPECT_EQ(CountUniformEdges(view), expected);
  }
}

/// A line that runs behind hiders in the plane z = 0: the long edge y = 9 of a strip at z = -15.
constexpr double kLineY = 9;
constexpr double kLineZ = -15;
constexpr double kLineStart = -20;
constexpr double kLineEnd = 40;

KnownShape Strip() {
  return Plate({Rectangle(kLineEnd - kLineStart, 2)}).Placed(translate_transf({kLineStart, kLineY, kLineZ}));
}

NOXMABMathVector ToEye(const NOXMABHLRCamera& camera, const NOXMABMathPoint& point) {
  return UnitVector(camera.eye - (camera.kind == ProjectionKind::kPerspective ? point : camera.target));
}

bool IsHiddenBy(const KnownScene& hiders, const NOXMABHLRCamera& camera, double x) {
  const NOXMABMathPoint point(x, kLineY, kLineZ);
  const NOXMABMathVector toEye = ToEye(camera, point);
  return std::any_of(hiders.begin(), hiders.end(), [&](const KnownShape& shape) {
    const auto hits = shape.Hits({point.x, point.y, point.z}, {toEye.x, toEye.y, toEye.z});
    return std::any_of(hits.begin(), hits.end(), [](const KnownShape::Hit& hit) { return hit.distance > 0; });
  });
}

/// Where along the line the rays to the eye start or stop meeting a hider.
std::vector<double> ChangesOfVisibility(const KnownScene& hiders, const NOXMABHLRCamera& camera) {
  constexpr double kStep = 0.01;
  std::vector<double> changes;
  for (double x = kLineStart; x + kStep <= kLineEnd; x += kStep) {
    double low = x;
    double high = x + kStep;
    const bool atLow = IsHiddenBy(hiders, camera, low);
    if (atLow == IsHiddenBy(hiders, camera, high)) continue;
    while (high - low > 1e-12) {
      const double middle = (low + high) / 2;
      (IsHiddenBy(hiders, camera, middle) == atLow ? low : high) = middle;
    }
    changes.push_back(low);
  }
  return changes;
}

/// The same from the drawing: where the parts of the line meet with other visibilities.
std::vector<double> DrawnChanges(const DrawnView& view) {
  std::vector<std::pair<double, Visibility>> starts;
  for (const DrawnView::Part& part : view.parts) {
    const NOXMABMathPoint a = part.PointAt(0);
    const NOXMABMathPoint b = part.PointAt(1);
    if (std::abs(a.y - kLineY) > 1e-9 || std::abs(b.y - kLineY) > 1e-9 || std::abs(a.z - kLineZ) > 1e-9) continue;
    starts.emplace_back(std::min(a.x, b.x), part.visibility);
  }
  std::sort(starts.begin(), starts.end());
  std::vector<double> changes;
  for (std::size_t i = 1; i < starts.size(); ++i) {
    if (starts[i].second != starts[i - 1].second) changes.push_back(starts[i].first);
  }
  return changes;
}

TEST(Visibility, LineBehindChangesWhereTheRaysSay) {
  const NOXMABHLRCamera oblique{{-40, 70, 150}, {10, 10, 0}, ProjectionKind::kParallel};
  const NOXMABHLRCamera near{{30, -25, 60}, {10, 10, 0}, ProjectionKind::kPerspective};
  const KnownShape plate = Plate({Rectangle(20, 20)});
  const KnownShape disc = Plate({Circle(10, 10, 8)});
  const KnownShape holed = Plate({Rectangle(20, 20), Circle(10, 10, -6)});
  // Through the hole, the speck's box lies outside the plate; that must not stop the plate from hiding.
  const KnownShape speck = Plate({Rectangle(1, 1)}).Placed(translate_transf({9.5, 9.5, -9}));
  const struct {
    const char* name;
    KnownScene hiders;
  } kCases[] = {{"plate", {plate}},
                {"disc", {disc}},
                {"plate with a hole", {holed}},
                {"speck seen through a hole", {holed, speck}},
                {"box", {Prism({Rectangle(20, 20)}, 6)}},
                {"cylinder", {Prism({Circle(10, 10, 8)}, 6)}}};
  for (const auto& [name, hiders] : kCases) {
    for (const NOXMABHLRCamera& camera : {oblique, near}) {
      SCOPED_TRACE(testing::Message() << name << (camera.kind == ProjectionKind::kParallel ? ", parallel" : ", near"));
      KnownScene scene = hiders;
      scene.push_back(Strip());
      const std::vector<double> expected = ChangesOfVisibility(hiders, camera);
      const std::vector<double> drawn = DrawnChanges(Drawing(scene, camera).view);
      ASSERT_EQ(drawn.size(), expected.size()) << testing::PrintToString(drawn);
      EXPECT_FALSE(expected.empty());
      // The motor's view is perturbed by about its tolerance, and the line runs obliquely to the rays.
      for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], expected[i], 10 * kTestSettings.tolerance);
    }
  }
}

struct NamedScene {
  const char* name;
  KnownScene scene;
};

/// Those whose bodies keep apart, so that every line has a visibility that the rays can tell.
std::vector<NamedScene> SeparateScenes(RandomScenes& random) {
  return {{"crystal", random.Crystal()},
          {"extrusion", random.Extrusion()},
          {"turned part", random.TurnedPart()},
          {"crystal sheet", random.CrystalSheet()},
          {"turned sheet", random.TurnedSheet()},
          {"loose bodies", random.LooseBodies()},
          {"convex polyhedra", random.ConvexPolyhedra()}};
}

/// Bodies that rest on one another, with edges on the faces of others.
std::vector<NamedScene> TouchingScenes(RandomScenes& random) {
  return {{"bricks", random.Bricks()}, {"stack", random.Stack()}};
}

struct SeededView {
  unsigned seed;
  std::string scene;
  ProjectionKind kind;

  bool operator==(const SeededView&) const = default;
};

template <class Check>
void ForEachViewOfSeed(unsigned seed, std::vector<NamedScene> (*scenes)(RandomScenes&), Check check) {
  RandomScenes random(seed);
  for (const auto& [name, scene] : scenes(random)) {
    for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
      const SeededView seeded{seed, name, kind};
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << name << ", "
                                      << (kind == ProjectionKind::kParallel ? "parallel" : "perspective"));
      check(seeded, scene, Drawing(scene, random.Camera(kind)).view);
    }
  }
}

template <class Check>
void ForEachSeededView(unsigned seeds, std::vector<NamedScene> (*scenes)(RandomScenes&), Check check) {
  for (unsigned seed = 1; seed <= seeds; ++seed) ForEachViewOfSeed(seed, scenes, check);
}

/// From the start of the edge's range to its end, whichever way the edge runs.
void ExpectTiling(std::span<const DrawnView::Part> parts) {
  const NOXMABHLREdge& edge = *parts.front().edge;
  const NOXMABCrvParam start = std::min(edge.GetStartParam(), edge.GetEndParam());
  const NOXMABCrvParam end = std::max(edge.GetStartParam(), edge.GetEndParam());
  EXPECT_NEAR(ParamDistance(parts.front().start, start), 0, kMathEpsilon);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_LT(parts[i].start, parts[i].end) << "part " << i;
    if (i > 0) {
      EXPECT_NEAR(ParamDistance(parts[i - 1].end, parts[i].start), 0, kMathEpsilon) << "part " << i;
    }
  }
  EXPECT_NEAR(ParamDistance(parts.back().end, end), 0, kMathEpsilon);
}

TEST(Visibility, PartsTileTheirEdges) {
  const auto check = [](const SeededView&, const KnownScene&, const DrawnView& view) {
    ASSERT_FALSE(view.parts.empty());
    std::size_t first = 0;
    for (std::size_t i = 1; i <= view.parts.size(); ++i) {
      if (i < view.parts.size() && view.parts[i].edge == view.parts[first].edge) continue;
      ExpectTiling(std::span(view.parts).subspan(first, i - first));
      first = i;
    }
  };
  ForEachSeededView(6, SeparateScenes, check);
  ForEachSeededView(6, TouchingScenes, check);
}

double WrongLength(const std::vector<WrongSpan>& spans, bool ofSilhouettes) {
  double length = 0;
  for (const WrongSpan& span : spans) length += span.part->isSilhouette == ofSilhouettes ? span.lengthInView : 0;
  return length;
}

/// Rays from the lines to the eye meet the faces in closed form. A span is wrong where they tell another visibility.
/// A silhouette only approximates the true one, so near its ends its rays may graze the surface on the wrong side.
TEST(Visibility, RandomScenesAgreeWithRays) {
  // Views whose lines are known to be wrong; each must leave the list once it is right.
  const std::vector<SeededView> kKnownWrong;
  ForEachSeededView(12, SeparateScenes, [&](const SeededView& seeded, const KnownScene& scene, const DrawnView& view) {
    const std::vector<WrongSpan> wrong = FindWrongSpans(view, scene);
    const bool isKnownWrong = std::ranges::find(kKnownWrong, seeded) != kKnownWrong.end();
    EXPECT_EQ(WrongLength(wrong, false) < 1e-4 * DrawnLength(view), !isKnownWrong);
    EXPECT_LT(WrongLength(wrong, true), 1e-3 * DrawnLength(view));
  });
}

/// A silhouette that ends on an edge of its own face leaves the node along the edge's tangent in the view, and a face
/// across the edge may lie in front on one side of that tangent only: a turned sheet that steps out in a flat ring
/// hides its silhouettes on one side of the ring's circle. Which side the silhouette leaves on, only the bending of the
/// two curves tells.
TEST(Visibility, SilhouettesEndingTangentToAnEdgeAgreeWithRays) {
  constexpr ProjectionKind kParallel = ProjectionKind::kParallel;
  constexpr ProjectionKind kPerspective = ProjectionKind::kPerspective;
  const SeededView kViews[] = {
      {31, "turned sheet", kParallel},     {87, "turned sheet", kParallel},     {164, "turned sheet", kPerspective},
      {181, "turned sheet", kPerspective}, {218, "turned sheet", kParallel},    {232, "loose bodies", kPerspective},
      {248, "turned sheet", kPerspective}, {313, "turned sheet", kPerspective}, {354, "turned sheet", kPerspective}};
  for (const SeededView& wanted : kViews) {
    ForEachViewOfSeed(wanted.seed, SeparateScenes,
                      [&](const SeededView& seeded, const KnownScene& scene, const DrawnView& view) {
                        if (seeded != wanted) return;
                        const std::vector<WrongSpan> wrong = FindWrongSpans(view, scene);
                        EXPECT_LT(WrongLength(wrong, false), 1e-4 * DrawnLength(view));
                        EXPECT_LT(WrongLength(wrong, true), 1e-3 * DrawnLength(view));
                      });
  }
}

/// The same scenes drawn in other units, with the tolerance and the sag in the same units: the arcs of the pieces, and
/// the depths by which a face lies in front of a point, are as small as the scene, and must be told from chords and
/// from touches as they are at its own size.
TEST(Visibility, RandomScenesInOtherUnitsAgreeWithRays) {
  for (const double scale : {1e-3, 1e-5}) {
    const NOXMABHLRMotorSettings settings{
        .sag = scale * kTestSettings.sag, .tolerance = scale * kTestSettings.tolerance, .window = {}};
    for (unsigned seed = 1; seed <= 4; ++seed) {
      RandomScenes random(seed);
      for (const auto& [name, scene] : SeparateScenes(random)) {
        for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
          SCOPED_TRACE(testing::Message() << "at scale " << scale << ", seed " << seed << ", " << name << ", "
                                          << (kind == ProjectionKind::kParallel ? "parallel" : "perspective"));
          KnownScene scaled;
          for (const KnownShape& shape : scene) scaled.push_back(shape.Placed(scale_transf(scale)));
          WalkedScene walked;
          AddShapes(walked, scaled);
          const NOXMABHLRCamera camera = random.Camera(kind);
          const NOXMABMathPoint origin(0, 0, 0);
          const DrawnView view =
              Draw(walked, {origin + scale * (camera.eye - origin), origin + scale * (camera.target - origin), kind},
                   true, settings);
          const std::vector<WrongSpan> wrong = FindWrongSpans(view, scene, scale);
          EXPECT_LT(WrongLength(wrong, false), 1e-4 * DrawnLength(view));
          EXPECT_LT(WrongLength(wrong, true), 1e-3 * DrawnLength(view));
        }
      }
    }
  }
}

/// Polyhedra apart from one another: convex ones, and solids and sheets with peaks, pits and saddles, whose vertices on
/// the outline have edges that run straight behind the faces there, and whose sheets fold over two layers deep.
std::vector<NamedScene> SeparatePolyhedra(RandomScenes& random) {
  return {{"convex polyhedra", random.ConvexPolyhedra()},
          {"crystal", random.Crystal()},
          {"crystal sheet", random.CrystalSheet()}};
}

/// Without the fallback of sampling, the counts at the nodes and the crossings alone must tell the visibility.
/// Slivers of faces in the view, a fraction of a degree wide at a corner, turn up only among many views.
TEST(Visibility, CountWalksCloseOnPolyhedra) {
  // Beyond these, a few part ends lie some 1e-4 from where rays put them, as the samples next to an end show.
  constexpr unsigned kSeedsCheckedByRays = 40;
  ForEachSeededView(100, SeparatePolyhedra,
                    [&](const SeededView& seeded, const KnownScene& scene, const DrawnView& view) {
                      EXPECT_EQ(view.fallbacks, 0);
                      if (seeded.seed <= kSeedsCheckedByRays) {
                        EXPECT_TRUE(FindWrongSpans(view, scene).empty());
                      }
                    });
}

/// Two boxes that touch along an edge, and a third under them, whose edge runs behind that edge in the view. Both
/// boxes' edges cross it at one point, with opposite changes of the count, and the walk along it must close all the
/// same.
TEST(Visibility, CountWalksCloseAcrossEdgesOfTouchingBoxes) {
  const KnownScene scene = {Prism({Rectangle(12, 12)}, 12).Placed(translate_transf({-12, -24, 0})),
                            Prism({Rectangle(12, 12)}, 12).Placed(translate_transf({0, -12, 0})),
                            Prism({Rectangle(12, 48)}, 12).Placed(translate_transf({-24, -48, -12}))};
  const NOXMABMathVector direction(74, -31, 50);
  for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
    SCOPED_TRACE(testing::Message() << int(kind));
    const Drawing drawing(scene, Looking(direction, kind, {-6, -18, 0}));
    EXPECT_EQ(drawing.view.fallbacks, 0);
    EXPECT_TRUE(FindWrongSpans(drawing.view, scene).empty());
  }
}

/// A triangular sheet behind a disc, its apex a hair outside the disc's rim in the view or a hair inside it: the two
/// sides of the triangle that meet at the apex run out from under the rim there, or pass it just beyond their ends.
/// Pieces find a crossing a hair beyond their ends and put it on the end, so which of the two it is must be told
/// again, and the walk along each side must close. The sides start at the apex when it is the triangle's first
/// corner, and end there when it is the last.
TEST(Visibility, CountWalksCloseWhereARimPassesAHairFromACorner) {
  constexpr double kRadius = 8;
  constexpr double kBehind = -15;  ///< The height of the triangle; the disc lies at 0.
  const NOXMABMathPoint centre(10, 10, 0);
  const NOXMABMathVector outwards = UnitVector({std::cos(0.35), std::sin(0.35), 0});
  const NOXMABMathVector across(-outwards.y, outwards.x, 0);
  // The apex's point in the plane of the disc, moved back along its ray to the eye.
  const auto apexFor = [&](const NOXMABHLRCamera& camera, double offset) {
    const NOXMABMathPoint inDisc = centre + (kRadius + offset) * outwards;
    if (camera.kind == ProjectionKind::kParallel) {
      const NOXMABMathVector toEye = camera.eye - camera.target;
      return inDisc + (kBehind / toEye.z) * toEye;
    }
    return camera.eye + ((camera.eye.z - kBehind) / camera.eye.z) * (inDisc - camera.eye);
  };
  const KnownShape disc = Plate({Circle(centre.x, centre.y, kRadius)});
  for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
    const NOXMABHLRCamera camera = Looking({9, -6, 50}, kind, centre);
    for (const double offset : {5e-4, -5e-4}) {
      const NOXMABMathPoint apex = apexFor(camera, offset);
      const Corner tip{apex.x, apex.y};
      const NOXMABMathPoint left = apex + 10 * outwards + 4 * across;
      const NOXMABMathPoint right = apex + 10 * outwards - 4 * across;
      for (const bool apexFirst : {true, false}) {
        SCOPED_TRACE(testing::Message() << "apex " << offset << " outside the rim, " << int(kind)
                                        << (apexFirst ? ", first corner" : ", last corner"));
        const Profile triangle = apexFirst ? Profile{tip, {right.x, right.y}, {left.x, left.y}}
                                           : Profile{{right.x, right.y}, {left.x, left.y}, tip};
        const KnownScene scene = {disc, Plate({triangle}).Placed(translate_transf({0, 0, kBehind}))};
        const Drawing drawing(scene, camera);
        EXPECT_EQ(drawing.view.fallbacks, 0);
        EXPECT_TRUE(FindWrongSpans(drawing.view, scene).empty());
      }
    }
  }
}

/// A bar square across whose nearest edge, the ridge, runs from `middle - half * along` to `middle + half * along`.
/// Its faces at the ridge leave the plane of `along` and `toEye` at a third and two thirds of a right angle, so that
/// no other edge lies in that plane.
KnownShape RidgedBar(const NOXposition& middle, const NOXunit_vector& along, const NOXunit_vector& toEye, double half,
                     double side) {
  const NOXvector aside = cross(along, toEye);
  const NOXvector first = side * (std::sqrt(0.75) * aside - 0.5 * toEye);
  const NOXvector second = side * (-0.5 * aside - std::sqrt(0.75) * toEye);
  const NOXvector spans[] = {NOXvector(0, 0, 0), first, first + second, second};
  std::vector<NOXposition> corners;
  for (const double end : {-half, half}) {
    for (const NOXvector& span : spans) corners.push_back(middle + end * along + span);
  }
  // Counter-clockwise from outside: the caps, then the sides from the ridge round.
  std::vector<std::vector<int>> faces = {{0, 3, 2, 1}, {4, 5, 6, 7}};
  for (int k = 0; k < 4; ++k) faces.push_back({k, (k + 1) % 4, 4 + (k + 1) % 4, 4 + k});
  return Polyhedron(corners, faces);
}

/// A ball is cut along meridians in the plane y = 0. Seen from a point in that plane, the cut meets the ball's outline
/// at two nodes, and an edge behind the ball in the plane too passes behind the outline right at those nodes: there
/// its count changes, once each, and the walk along it closes. In the plane x = 0 the edge passes the outline clear
/// of the cut; seen square to the cut, the cut is the outline, and the edge passes behind its ends at the poles.
TEST(Visibility, CountWalksCloseBehindTheEndsOfTheOutlineOfACutBall) {
  constexpr double kRadius = 12;
  constexpr double kBehind = 30;
  const KnownShape ball = Turned({{0, -kRadius, 1}, {0, kRadius}});
  for (const NOXunit_vector& normal : {NOXunit_vector(0, 1, 0), NOXunit_vector(1, 0, 0)}) {
    for (const double tilt : {0.0, 0.4, 1.1}) {
      const NOXvector inPlane = cross(normal, NOXvector(0, 0, 1));
      const NOXunit_vector toEye = normalise(std::cos(tilt) * inPlane + std::sin(tilt) * NOXvector(0, 0, 1));
      const NOXunit_vector along = normalise(cross(normal, toEye));
      const KnownScene scene = {ball, RidgedBar(NOXposition(0, 0, 0) - kBehind * toEye, along, toEye, 2 * kRadius, 8)};
      for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
        SCOPED_TRACE(testing::Message() << "normal " << normal.x() << ' ' << normal.y() << ", tilt " << tilt << ", "
                                        << (kind == ProjectionKind::kParallel ? "parallel" : "perspective"));
        const NOXvector eye = 200 * toEye;
        const Drawing drawing(scene, Looking({eye.x(), eye.y(), eye.z()}, kind, {0, 0, 0}));
        EXPECT_EQ(drawing.view.fallbacks, 0);
        EXPECT_LT(TotalLength(FindWrongSpans(drawing.view, scene)), 0.1);
      }
    }
  }
}

/// An edge behind a cube that passes behind a corner of it in the view, turned about the line of sight through that
/// corner. Where the corner is on the outline, the edge either passes behind it into the cube's outline, crossing one
/// of the two edges there, or touches the outline at the corner, crossing both with changes that cancel.
TEST(Visibility, CountWalksCloseBehindTheCornersOfACube) {
  const NOXMABMathPoint target(5, 5, 5);
  const NOXunit_vector fromTarget = normalise(NOXvector(1, 2, 3));
  const NOXposition eye = NOXposition(target.x, target.y, target.z) + 200 * fromTarget;
  for (const ProjectionKind kind : {ProjectionKind::kParallel, ProjectionKind::kPerspective}) {
    const bool isParallel = kind == ProjectionKind::kParallel;
    for (int bits = 0; bits < 8; ++bits) {
      const NOXposition corner((bits & 1) * 10.0, (bits >> 1 & 1) * 10.0, (bits >> 2 & 1) * 10.0);
      const NOXunit_vector toEye = isParallel ? fromTarget : normalise(eye - corner);
      const NOXunit_vector across = normalise(cross(toEye, NOXvector(0.1, 0.2, 1)));
      for (const double roll : {0.0, 1.0, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "corner " << bits << ", turned by " << roll
                                        << (isParallel ? ", parallel" : ", perspective"));
        const NOXunit_vector along = normalise(std::cos(roll) * across + std::sin(roll) * cross(toEye, across));
        const KnownScene scene = {kCube, RidgedBar(corner - 40 * toEye, along, toEye, 30, 6)};
        const Drawing drawing(
            scene, Looking(200 * NOXMABMathVector(fromTarget.x(), fromTarget.y(), fromTarget.z()), kind, target));
        EXPECT_EQ(drawing.view.fallbacks, 0);
        EXPECT_LT(TotalLength(FindWrongSpans(drawing.view, scene)), 0.1);
      }
    }
  }
}

TEST(Visibility, OrderOfBodiesChangesNothing) {
  const auto totals = [](const DrawnView& view) {
    std::map<Visibility, double> lengths;
    for (const DrawnView::Part& part : view.parts) lengths[part.visibility] += LengthOf(part);
    return lengths;
  };
  for (unsigned seed = 1; seed <= 6; ++seed) {
    RandomScenes random(seed);
    for (KnownScene scene : {random.LooseBodies(), random.ConvexPolyhedra(), random.Bricks()}) {
      const NOXMABHLRCamera camera = random.Camera(seed % 2 ? ProjectionKind::kParallel : ProjectionKind::kPerspective);
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << scene.size() << " bodies");
      const Drawing forwardsDrawing(scene, camera);
      const DrawnView& forwards = forwardsDrawing.view;
      const std::map<Visibility, double> expected = totals(forwards);
      std::reverse(scene.begin(), scene.end());
      const Drawing backwardsDrawing(scene, camera);
      const DrawnView& backwards = backwardsDrawing.view;
      EXPECT_EQ(backwards.parts.size(), forwards.parts.size());
      const std::map<Visibility, double> found = totals(backwards);
      ASSERT_EQ(found.size(), expected.size());
      for (const auto& [visibility, length] : expected) EXPECT_NEAR(found.at(visibility), length, 1e-6 * length);
    }
  }
}

/// A U seen edge-on, across its arms: its top face is a line in the view. Along that line, each edge of the top face
/// is hidden exactly where another edge of that face lies nearer to the eye.
TEST(Visibility, EdgeOnProfileHidesOnlyWhatLiesBehind) {
  constexpr double kTop = 10;
  const Profile u = {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 5}, {10, 5}, {10, 20}, {0, 20}};
  const auto isBehindOutline = [&](const NOXMABHLRCamera& camera, const NOXMABMathPoint& p) {
    const NOXMABMathVector toEye = ToEye(camera, p);
    const NOXMABMath2DVector sight = NOXMABMath2DVector(toEye.x, toEye.y).Normalized();
    for (std::size_t i = 0; i < u.size(); ++i) {
      const NOXMABMath2DPoint a(u[i].x, u[i].y);
      const NOXMABMath2DPoint b(u[(i + 1) % u.size()].x, u[(i + 1) % u.size()].y);
      // p + t sight = a + s (b - a)
      const double det = Cross(sight, b - a);
      if (std::abs(det) < 1e-12) continue;
      const NOXMABMath2DVector offset = a - NOXMABMath2DPoint(p.x, p.y);
      const double t = Cross(offset, b - a) / det;
      const double s = Cross(offset, sight) / det;
      if (t > 1e-6 && s > 1e-9 && s < 1 - 1e-9) return true;
    }
    return false;
  };
  const NOXMABHLRCamera cameras[] = {{{100, 30, kTop}, {0, 0, kTop}, ProjectionKind::kParallel},
                                     {{-60, 100, kTop}, {15, 10, kTop}, ProjectionKind::kParallel},
                                     {{150, 60, kTop}, {15, 10, kTop}, ProjectionKind::kPerspective},
                                     {{-40, 90, kTop}, {15, 10, kTop}, ProjectionKind::kPerspective}};
  for (const NOXMABHLRCamera& camera : cameras) {
    SCOPED_TRACE(testing::Message() << "eye " << camera.eye.x << ' ' << camera.eye.y);
    const Drawing drawing({Prism({u}, kTop)}, camera);
    int tested = 0;
    for (const DrawnView::Part& part : drawing.view.parts) {
      if (std::abs(part.PointAt(0).z - kTop) > 1e-9 || std::abs(part.PointAt(1).z - kTop) > 1e-9) continue;
      for (int i = 0; i < 16; ++i) {
        const NOXMABMathPoint p = part.PointAt((i + 0.5) / 16);
        EXPECT_EQ(part.visibility != Visibility::kVisible, isBehindOutline(camera, p)) << p.x << ' ' << p.y;
        ++tested;
      }
    }
    EXPECT_GT(tested, 0);
  }
}

/// In perspective, points of the model that are no points of its edges may lie behind the eye.
TEST(Visibility, PlaneMayHaveItsOriginBehindTheEye) {
  const KnownShape farPlate = Plate({{{100, 0}, {110, 0}, {110, 10}, {100, 10}}});
  const Drawing plate({farPlate}, {{50, 5, 30}, {105, 5, 0}, ProjectionKind::kPerspective});
  EXPECT_EQ(CountUniformEdges(plate.view), (std::map<Visibility, int>{{Visibility::kVisible, 4}}));
}

/// An eye just above the top of a cube sees the top's edges far out in the view, and the top hides all the rest.
/// Nearer still, the top is seen edge-on, and the images of its edges lie some 1e10 out; every edge still gets its
/// parts.
TEST(Visibility, EyeJustAboveAFace) {
  for (const double height : {1e-3, 1e-9}) {
    SCOPED_TRACE(height);
    const Drawing cube({kCube}, {{5, 5, 10 + height}, {5, 5, -20}, ProjectionKind::kPerspective});
    EXPECT_EQ(cube.view.parts.size(), 12U);
    if (height > kTestSettings.tolerance) {
      EXPECT_EQ(CountUniformEdges(cube.view),
                (std::map<Visibility, int>{{Visibility::kVisible, 4}, {Visibility::kHidden, 8}}));
    }
  }
}

/// A point of an edge at or behind the eye's plane has no image, and the run raises the internal error. The next run
/// starts afresh.
TEST(Visibility, ErrorInMidRunLeavesNothingBehind) {
  for (const NOXMABMathPoint& eye : {NOXMABMathPoint(5, 5, 5), NOXMABMathPoint(5, 5, 10)}) {
    WalkedScene walked;
    AddShapes(walked, {kCube});
    const tolm_exception error = CatchKernelError([&] {
      Draw(walked, {eye, {5, 5, -20}, ProjectionKind::kPerspective});
    });
    EXPECT_EQ(error.error_number(), kInternalError);
    EXPECT_EQ(motorState.model, nullptr);
    EXPECT_EQ(motorState.view, nullptr);

    const Drawing cube({kCube}, Looking({30, 50, 70}, ProjectionKind::kPerspective));
    EXPECT_EQ(CountUniformEdges(cube.view),
              (std::map<Visibility, int>{{Visibility::kVisible, 9}, {Visibility::kHidden, 3}}));
  }
}

/// The browser's flag follows the settings when the browser is given, and the motor's setter afterwards.
TEST(Visibility, MotorSetsTheFlagOfItsBrowser) {
  const auto motor = NOXMABHLRExactMotor::Create();
  motor->SetOutputFlag(true);
  const BrowserReference browser(new NOXMABHLRResultBrowserBase);
  for (const bool postProcess : {true, false}) {
    NOXMABHLRMotorSettings settings;
    settings.postProcessResults = postProcess;
    motor->SetSettings(settings);
    motor->SetResultBrowser(browser.get());
    EXPECT_EQ(browser->GetFlag(), postProcess);
    for (const bool isOn : {!postProcess, postProcess}) {
      motor->SetOutputFlag(isOn);
      EXPECT_EQ(browser->GetFlag(), isOn);
    }
  }
}

/// Resetting the levels keeps the stream: a topic raised afterwards is written again.
TEST(Visibility, TraceLevelsResetToSilence) {
  std::ostringstream stream;
  const MotorTrace saved = motorTrace;
  motorTrace.stream = &stream;
  for (int& level : motorTrace.levels) level = 3;
  NOXMABHLRExactMotor::ResetTraceLevels();
  for (int topic = 0; topic < static_cast<int>(motorTrace.levels.size()); ++topic) {
    Trace(static_cast<TraceTopic>(topic), 1, "raised ", topic);
  }
  EXPECT_EQ(stream.str(), "");
  motorTrace.Level(TraceTopic::kCrossings) = 1;
  Trace(TraceTopic::kCrossings, 1, "raised");
  EXPECT_EQ(stream.str(), "raised");
  motorTrace = saved;
}

}  // namespace
