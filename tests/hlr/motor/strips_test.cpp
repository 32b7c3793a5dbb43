#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "hlr/framework/geometry/pcurve.h"
#include "tests/hlr/motor/forwarding_surface.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

using ::testing::IsEmpty;

/// A rectangular hole in the side of a tube: between two angles about its axis and two heights.
struct Window {
  double fromAngle;
  double toAngle;
  double fromZ;
  double toZ;

  bool Holds(const NOXposition& p) const {
    const double angle = std::atan2(p.y(), p.x());
    return p.z() > fromZ && p.z() < toZ && angle > fromAngle && angle < toAngle;
  }
};

/// A tube of radius 10 along z, from 0 to 200, as one spline surface: three rational arcs round it, and 40 straight
/// spans along it. Its side is closed, so it is cut into two long faces along two seams.
KnownShape SplineTube(const std::optional<Window>& window = std::nullopt) {
  constexpr double kRadius = 10;
  constexpr double kLength = 200;
  constexpr int kSpans = 40;
  std::ostringstream text;
  text.precision(17);
  text << "body sheet vertex 1 " << kRadius << " 0 0 vertex 2 " << kRadius << " 0 " << kLength;
  const auto onSide = [&](double angle, double z) {
    text << ' ' << kRadius * std::cos(angle) << ' ' << kRadius * std::sin(angle) << ' ' << z;
  };
  if (window) {
    int vertex = 3;
    for (const double z : {window->fromZ, window->toZ}) {
      for (const double angle : {window->fromAngle, window->toAngle}) {
        text << " vertex " << vertex++;
        onSide(angle, z);
      }
    }
  }
  text << " edge 1 1 1 ellipse 0 6.28318530717959 0 0 0 0 0 1 " << kRadius << " 0 0 1"
       << " edge 2 2 2 ellipse 0 6.28318530717959 0 0 " << kLength << " 0 0 1 " << kRadius << " 0 0 1";
  if (window) {
    // Its arcs below and above, then its sides at the two angles.
    for (int k = 0; k < 2; ++k) {
      text << " edge " << 3 + k << ' ' << 3 + 2 * k << ' ' << 4 + 2 * k << " ellipse " << window->fromAngle << ' '
           << window->toAngle << " 0 0 " << (k ? window->toZ : window->fromZ) << " 0 0 1 " << kRadius << " 0 0 1";
    }
    for (int k = 0; k < 2; ++k) {
      text << " edge " << 5 + k << ' ' << 3 + k << ' ' << 5 + k << " line " << window->fromZ << ' ' << window->toZ;
      onSide(k ? window->toAngle : window->fromAngle, 0);
      text << " 0 0 1";
    }
  }
  text << " face forward spline 2 1 7 " << kSpans + 1 << "\n0 0 0";
  for (int k = 1; k < 3; ++k) text << ' ' << k * kTwoPi / 3 << ' ' << k * kTwoPi / 3;
  text << ' ' << kTwoPi << ' ' << kTwoPi << ' ' << kTwoPi << "\n0";
  for (int j = 0; j <= kSpans; ++j) text << ' ' << kLength * j / kSpans;
  text << ' ' << kLength << '\n';
  for (int k = 0; k < 7; ++k) {
    const double angle = k * kTwoPi / 6;
    const double reach = k % 2 ? 2 * kRadius : kRadius;  // A corner of the arcs' control triangle.
    for (int j = 0; j <= kSpans; ++j) {
      text << reach * std::cos(angle) << ' ' << reach * std::sin(angle) << ' ' << kLength * j / kSpans << ' '
           << (k % 2 ? 0.5 : 1) << '\n';
    }
  }
  text << " loop 1 loop -2";
  if (window) text << " loop 4 -6 -3 5";
  const KnownShape::Patch side{{1, 1, 0}, {0, 0, 0}, -kRadius * kRadius, [window](const NOXposition& p) {
                                 return p.z() >= 0 && p.z() <= kLength && !(window && window->Holds(p));
                               }};
  return {text.str(), {side}, {}};
}

/// Even patches over an interval: the local value runs from 0 to 1 on each, which counts from 1.
struct EvenPatches {
  double low;
  double high;
  int count;

  double Global(const NOXMABLocalParam& local) const { return low + (local.index - 1 + local.value) * Width(); }
  NOXMABLocalParam Local(double global) const {
    const int index = std::clamp(static_cast<int>(std::ceil((global - low) / Width())), 1, count);
    return {(global - low) / Width() - (index - 1), index};
  }
  double Width() const { return (high - low) / count; }
};

struct PatchedReference : NOXMABSurParamReference {
  PatchedReference(const NOXMABSurLimits& domain, int countU, int countV)
      : inU{domain.GetUMin(), domain.GetUMax(), countU}, inV{domain.GetVMin(), domain.GetVMax(), countV} {}

  double GetGlobalU(const Local& u) const override { return inU.Global(u); }
  double GetGlobalV(const Local& v) const override { return inV.Global(v); }
  void SetGlobalU(double global, Local& u) const override { u = inU.Local(global); }
  void SetGlobalV(double global, Local& v) const override { v = inV.Local(global); }

  EvenPatches inU;
  EvenPatches inV;
};

/// A surface that evaluates as the kernel's does, but is made of patches, as the kernel's adaptors never are.
class PatchedSurface : public ForwardingSurface {
 public:
  PatchedSurface(const NOXMABHLRSurface& base, int countU, int countV)
      : ForwardingSurface(base, base.GetUVFlags()), reference_(base.GetParamDomain(), countU, countV) {}

  NOXMABSurParam Patched(const NOXMABSurParam& uv) const { return {uv.GetParams(), &reference_}; }

  NOXMABSurLimits GetParamDomain() const override {
    const NOXMABSurLimits domain = Base().GetParamDomain();
    return {Patched(domain.GetLow()), Patched(domain.GetHigh()), false};
  }
  const NOXMABSurParamReference* GetParamRef() const override { return &reference_; }

 private:
  PatchedReference reference_;
};

/// A pcurve of the kernel's on a patched surface.
class PatchedPCurve : public NOXMABHLRPCurve {
 public:
  PatchedPCurve(const NOXMABHLRPCurve& base, const PatchedSurface& surface)
      : NOXMABHLRPCurve(0, nullptr, &surface, base.GetTransformation()), base_(base), surface_(surface) {}

  const NOXMABCrvParamReference* GetParamRef() const override { return base_.GetParamRef(); }
  NOXMABCrvLimits GetLimits() const override { return base_.GetLimits(); }
  bool IsUConstant() const override { return base_.IsUConstant(); }
  bool IsVConstant() const override { return base_.IsVConstant(); }
  NOXMABSurParam EvalPoint(const NOXMABCrvParam& t) const override { return surface_.Patched(base_.EvalPoint(t)); }
  NOXMABMath2DVector EvalFirstDerivative(const NOXMABCrvParam& t) const override {
    return base_.EvalFirstDerivative(t);
  }

 private:
  const NOXMABHLRPCurve& base_;
  const PatchedSurface& surface_;
};

/// What puts the curved faces of a scene on surfaces of patches, and keeps them.
struct Patches {
  std::vector<std::unique_ptr<PatchedSurface>> surfaces;
  std::vector<std::unique_ptr<PatchedPCurve>> pcurves;
};

/// Puts every curved face of the scene on a surface of `countU` by `countV` even patches of its domain.
Patches PatchCurvedFaces(WalkedScene& scene, int countU, int countV) {
  Patches made;
  for (int i = 0; i < scene.Entities().GetCount(); ++i) {
    for (NOXMABHLRFace& face : scene.Entity(i).GetFaces()) {
      const NOXMABHLRSurface* surface = face.GetSurface();
      if (!surface || surface->GetSpecType() != SurfaceSpecType::kGeneral) continue;
      auto& patched = *made.surfaces.emplace_back(std::make_unique<PatchedSurface>(*surface, countU, countV));
      face.Init(&patched, face.GetStoredSense(), face.GetOrientationField());
      for (NOXMABHLRLoop& loop : face.GetLoops()) {
        for (NOXMABHLRRingNode& coedge : loop.GetCoedges()) {
          if (coedge.pcurve) {
            coedge.pcurve = made.pcurves.emplace_back(std::make_unique<PatchedPCurve>(*coedge.pcurve, patched)).get();
          }
        }
      }
    }
  }
  return made;
}

void MarkDrawable(WalkedScene& scene, int kind) {
  for (int i = 0; i < scene.Entities().GetCount(); ++i) {
    for (NOXMABHLREdge& edge : scene.Entity(i).GetEdges()) {
      if (edge.GetFaceCount() == 2) edge.SetKind(kind);
    }
  }
}

/// The strips of each face of the scene, in the order of their parameter boxes along `axis`.
std::map<const NOXMABHLRFace*, std::vector<NOXMABSurLimits>> StripBoxes(const NOXcHmodel& model, int axis) {
  std::map<const NOXMABHLRFace*, std::vector<NOXMABSurLimits>> strips;
  for (const NOXcHface& face : model.Faces()) {
    if (face.firstRegion) strips[face.face].push_back(face.firstRegion->paramBox);
  }
  for (auto& [face, boxes] : strips) {
    std::sort(boxes.begin(), boxes.end(), [axis](const NOXMABSurLimits& a, const NOXMABSurLimits& b) {
      return a.GetLow().GetParams()[axis] < b.GetLow().GetParams()[axis];
    });
  }
  return strips;
}

struct StripCase {
  const char* name;
  int kind;  ///< Of the tube's long edges; above 1 the band gets half as many strips.
  std::optional<Window> window;
  int patchesAlong;           ///< Of the tube's surface; 1 is the kernel's own.
  std::array<int, 2> strips;  ///< Of each face, the fewer first.
};

void PrintTo(const StripCase& row, std::ostream* stream) { *stream << row.name; }

class TubeInStrips : public testing::TestWithParam<StripCase> {};

/// The two long faces of a tube lie between its two seams, as a band does. Marked drawable, they are cut across into
/// strips at evenly spread rungs: one for each patch that the edges span but at least ten, and half as many for an
/// edge of kind 2. A rung that would cross a hole is left out, and the hole goes to the strip that holds it.
TEST_P(TubeInStrips, CutsEachFaceAcrossIntoStripsThatTileIt) {
  constexpr double kTight = 1e-9;  // Of the parameter plane; the strips share their rungs' ends exactly.
  WalkedScene scene;
  AddShapes(scene, {SplineTube(GetParam().window)});
  const Patches patches = PatchCurvedFaces(scene, 1, GetParam().patchesAlong);
  MarkDrawable(scene, GetParam().kind);
  const NOXMABHLRCamera camera = Parallel({300, -200, 150}, {0, 0, 100});
  {
    // The silhouettes then cut the strips into regions of their own.
    const ProjectedScene projected(scene, camera);
    EXPECT_THAT(LinkFaults(projected.Model()), IsEmpty());
  }
  const BuiltModel built(scene, camera);
  EXPECT_THAT(LinkFaults(built.Model()), IsEmpty());

  const auto strips = StripBoxes(built.Model(), 1);
  std::vector<int> counts;
  counts.reserve(strips.size());
  for (const auto& [face, boxes] : strips) counts.push_back(static_cast<int>(boxes.size()));
  std::sort(counts.begin(), counts.end());
  ASSERT_THAT(counts, testing::ElementsAreArray(GetParam().strips));
  for (const auto& [face, boxes] : strips) {
    const NOXMABSurParam low = boxes.front().GetLow();
    const NOXMABSurParam high = boxes.back().GetHigh();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      // Each strip runs from seam to seam, and begins where the one before it ends.
      EXPECT_NEAR(boxes[i].GetLow().GetParamU(), low.GetParamU(), kTight);
      EXPECT_NEAR(boxes[i].GetHigh().GetParamU(), high.GetParamU(), kTight);
      if (i > 0) {
        EXPECT_NEAR(boxes[i].GetLow().GetParamV(), boxes[i - 1].GetHigh().GetParamV(), kTight);
      }
      EXPECT_GT(boxes[i].GetHigh().GetParamV(), boxes[i].GetLow().GetParamV());
    }
  }
  int rungs = 0;
  for (const NOXcHedge& edge : built.Model().Edges()) {
    if (!edge.auxiliary) continue;
    ++rungs;
    EXPECT_EQ(edge.firstStretch->state, StretchState::kHidden);
    EXPECT_EQ(edge.firstStretch->Cosedges().Count(), 2);
  }
  EXPECT_EQ(rungs, GetParam().strips[0] + GetParam().strips[1] - 2);

  int holes = 0;
  for (const NOXcHface& face : built.Model().Faces()) {
    if (!face.firstRegion) continue;
    for (const NOXcSloop& hole : Chain(face.firstRegion->firstLoop->next)) {
      ++holes;
      EXPECT_TRUE(face.firstRegion->paramBox.ContainsLimits(hole.ParamBox()));
    }
  }
  EXPECT_EQ(holes, GetParam().window ? 1 : 0);
}

/// Strips change nothing that is drawn: the rungs are never reported, and the strips hide as their face did.
TEST_P(TubeInStrips, DrawsWhatRaysSee) {
  const KnownScene known = {SplineTube(GetParam().window)};
  WalkedScene scene;
  AddShapes(scene, known);
  const Patches patches = PatchCurvedFaces(scene, 1, GetParam().patchesAlong);
  MarkDrawable(scene, GetParam().kind);
  for (const NOXMABHLRCamera& camera :
       {Parallel({300, -200, 150}, {0, 0, 100}), Perspective({90, 60, 260}, {0, 0, 100}),
        Parallel({0, -300, 40}, {0, 0, 100})}) {
    const DrawnView view = Draw(scene, camera);
    EXPECT_THAT(FindWrongSpans(view, known), IsEmpty());
    for (const DrawnView::Part& part : view.parts) {
      EXPECT_TRUE(part.isSilhouette || part.edge->GetIdentity() > 0) << "a rung is drawn";
    }
  }
}

// Rungs stand at every eleventh of the tube's length; those at 90.9 and 109.1 would cross the window. On 40 patches
// they stand at every 41st, and the eight from 82.9 to 117.1 would cross it.
const StripCase kStripCases[] = {{"Full", kCoiledEdge, std::nullopt, 1, {11, 11}},
                                 {"Halved", 2, std::nullopt, 1, {6, 6}},
                                 {"Windowed", kCoiledEdge, Window{0.8, 1.3, 80, 120}, 1, {9, 11}},
                                 {"OnPatches", kCoiledEdge, std::nullopt, 40, {41, 41}},
                                 {"HalvedOnPatches", 2, std::nullopt, 40, {21, 21}},
                                 {"WindowedOnPatches", kCoiledEdge, Window{0.8, 1.3, 80, 120}, 40, {33, 41}}};
INSTANTIATE_TEST_SUITE_P(Strips, TubeInStrips, testing::ValuesIn(kStripCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// A coil of many turns, cut by its closed surface into short bands whose long sides run every way along their
/// loops: each band's two faces are cut, and every ring, node and region still fits.
TEST(Strips, CutsEveryBandOfACoilSoundly) {
  WalkedScene scene("spring");
  MarkDrawable(scene, kCoiledEdge);
  for (const NOXMABHLRCamera& camera : {Parallel({300, -200, 150}), Perspective({90, 60, 260})}) {
    const ProjectedScene projected(scene, camera);
    EXPECT_THAT(LinkFaults(projected.Model()), IsEmpty());
    int bandEdges = 0;
    for (const NOXcHedge& edge : projected.Model().Edges()) bandEdges += edge.bordersBand;
    std::map<const NOXMABHLRFace*, int> strips;
    for (const NOXcHface& face : projected.Model().Faces()) {
      if (face.SpecType() == SurfaceSpecType::kGeneral) ++strips[face.face];
    }
    EXPECT_EQ(bandEdges, static_cast<int>(strips.size()));  // Each band has two faces and two long edges.
    for (const auto& [face, count] : strips) EXPECT_EQ(count, 11);
  }
}

/// The course of a tube of radius 2 wound `turns` times round the z axis at radius 20, rising by `pitch` a turn, and
/// the control points of a spline surface that approximates the swept tube: three rational arcs round it, and 25 rows
/// along it.
struct Helix {
  static constexpr double kRadius = 2;
  static constexpr double kCoilRadius = 20;
  static constexpr int kRows = 25;

  /// At `t` radians along the coil: the centre of the tube's circle, the way out from the axis, and the unit tangent.
  std::array<NOXMABMathVector, 3> At(double t) const {
    if (turnsUp) return TurningUpAt(t);
    const NOXMABMathVector centre(kCoilRadius * std::cos(t), kCoilRadius * std::sin(t), pitch * t / kTwoPi);
    const NOXMABMathVector outwards(std::cos(t), std::sin(t), 0);
    const NOXMABMathVector along =
        UnitVector(NOXMABMathVector(-kCoilRadius * std::sin(t), kCoilRadius * std::cos(t), pitch / kTwoPi));
    return {centre, outwards, along};
  }
  /// Straight along y for a quarter turn's length, half a turn round z, then round x in the plane x = -20.
  static std::array<NOXMABMathVector, 3> TurningUpAt(double t) {
    constexpr double kStraight = kTwoPi / 4;
    const double straight = std::min(t, kStraight) * kCoilRadius;
    const double roundZ = std::clamp(t - kStraight, 0.0, kTwoPi / 2);
    if (t <= kStraight + kTwoPi / 2) {
      const NOXMABMathVector out(std::cos(roundZ), std::sin(roundZ), 0);
      return {NOXMABMathVector(0, straight, 0) + kCoilRadius * out, out,
              NOXMABMathVector(-std::sin(roundZ), std::cos(roundZ), 0)};
    }
    const double roundX = t - kStraight - kTwoPi / 2;
    return {
        NOXMABMathVector(-kCoilRadius, straight - kCoilRadius * std::sin(roundX), kCoilRadius * (1 - std::cos(roundX))),
        NOXMABMathVector(-1, 0, 0), NOXMABMathVector(0, -std::cos(roundX), std::sin(roundX))};
  }
  /// The point of the circle at the start (`atEnd` false) or the end, at `angle` from the way out.
  NOXMABMathVector OnEndCircle(bool atEnd, double angle) const {
    const auto [centre, out, along] = At(atEnd ? turns * kTwoPi : 0);
    return centre + kRadius * (std::cos(angle) * out + std::sin(angle) * Cross(along, out));
  }
  /// Control point `k` of the seven round the tube, in row `j`, with its weight.
  std::pair<NOXMABMathVector, double> ControlPoint(int k, int j) const {
    const auto [centre, out, along] = At(turns * kTwoPi * j / (kRows - 1));
    const double angle = k * kTwoPi / 6;
    const double reach = k % 2 ? 2 * kRadius : kRadius;  // A corner of the arcs' control triangle.
    return {centre + reach * (std::cos(angle) * out + std::sin(angle) * Cross(along, out)), k % 2 ? 0.5 : 1};
  }

  double pitch;
  double knotSpacing = 1;  ///< Of the surface along the coil.
  /// Below the turns from which the body's faces are cut into short stretches before they are drawn.
  double turns = 1;
  /// Whether the tube runs as `TurningUpAt` says in place of round z: it heads its first way again after half a turn
  /// round each of two axes, which winds it round by less than a turn.
  bool turnsUp = false;
};

/// Writes vectors into a model's text.
struct ModelText {
  ModelText() { text.precision(17); }

  ModelText& operator<<(const NOXMABMathVector& v) {
    text << ' ' << v.x << ' ' << v.y << ' ' << v.z;
    return *this;
  }
  template <class T>
  ModelText& operator<<(const T& value) {
    text << value;
    return *this;
  }
  /// The knots of the surface along the coil.
  void PutKnotsAlong(const Helix& helix) {
    text << "0 0 0";
    for (int j = 1; j < Helix::kRows - 2; ++j) text << ' ' << helix.knotSpacing * j;
    for (int k = 0; k < 3; ++k) text << ' ' << helix.knotSpacing * (Helix::kRows - 2);
    text << '\n';
  }
  /// The end circle's arc from one angle to another, from the way out.
  void PutArc(const Helix& helix, bool atEnd, double from, double to) {
    const auto [centre, out, along] = helix.At(atEnd ? helix.turns * kTwoPi : 0);
    text << " ellipse " << from << ' ' << to;
    *this << centre << along << Helix::kRadius * out << " 1";
  }

  std::ostringstream text;
};

/// The helix as one spline surface. Its side is closed, so it is cut into two long faces along two seams that wind with
/// it. The circle at its start has further vertices at `startVertices`, angles from its first one, each of which adds
/// a side to the ring of the face that it lies on.
std::string HelicalTube(const Helix& helix, const std::vector<double>& startVertices = {}) {
  ModelText text;
  text << "body sheet vertex 1" << helix.OnEndCircle(false, 0) << " vertex 2" << helix.OnEndCircle(true, 0);
  std::vector<double> cuts = {0};
  for (const double angle : startVertices) {
    text << " vertex " << cuts.size() + 2 << helix.OnEndCircle(false, angle);
    cuts.push_back(angle);
  }
  cuts.push_back(kTwoPi);
  // The vertex at angle 0 is vertex 1, the others follow the one at the end.
  const auto vertexAt = [&](std::size_t cut) { return cut % (cuts.size() - 1) == 0 ? 1 : cut + 2; };
  for (std::size_t k = 1; k < cuts.size(); ++k) {
    text << " edge " << k << ' ' << vertexAt(k - 1) << ' ' << vertexAt(k);
    text.PutArc(helix, false, cuts[k - 1], cuts[k]);
  }
  const std::size_t endCircle = cuts.size();
  text << " edge " << endCircle << " 2 2";
  text.PutArc(helix, true, 0, kTwoPi);
  text << " face forward spline 2 2 7 " << Helix::kRows << "\n0 0 0";
  for (int k = 1; k < 3; ++k) text << ' ' << k * kTwoPi / 3 << ' ' << k * kTwoPi / 3;
  text << ' ' << kTwoPi << ' ' << kTwoPi << ' ' << kTwoPi << "\n";
  text.PutKnotsAlong(helix);
  for (int k = 0; k < 7; ++k) {
    for (int j = 0; j < Helix::kRows; ++j) {
      const auto [point, weight] = helix.ControlPoint(k, j);
      text << point << ' ' << weight << '\n';
    }
  }
  text << " loop";
  for (std::size_t k = 1; k < endCircle; ++k) text << ' ' << k;
  text << " loop -" << endCircle;
  return text.text.str();
}

/// The helix as three faces, one for each arc round it, between three seams; the circle at its start has a further
/// vertex half way along each face, which gives each ring five sides. The side across a face from one seam is then
/// another seam, which the face shares with the third face.
std::string ThreeFacedHelicalTube(const Helix& helix) {
  constexpr int kFaces = 3;
  constexpr double kArc = kTwoPi / kFaces;
  ModelText text;
  text << "body sheet";
  // At the start, seams 1 to 3; at the end, 4 to 6; half way along each face at the start, 7 to 9.
  for (int k = 0; k < kFaces; ++k) text << " vertex " << 1 + k << helix.OnEndCircle(false, k * kArc);
  for (int k = 0; k < kFaces; ++k) text << " vertex " << 4 + k << helix.OnEndCircle(true, k * kArc);
  for (int k = 0; k < kFaces; ++k) text << " vertex " << 7 + k << helix.OnEndCircle(false, (k + 0.5) * kArc);
  // The seams 1 to 3 follow the rows of control points at the ends of the arcs; then the two halves of each arc at
  // the start, 4 to 9, and each arc at the end, 10 to 12.
  for (int k = 0; k < kFaces; ++k) {
    text << " edge " << 1 + k << ' ' << 1 + k << ' ' << 4 + k << " spline 2 " << Helix::kRows << ' ';
    text.PutKnotsAlong(helix);
    for (int j = 0; j < Helix::kRows; ++j) text << helix.ControlPoint(2 * k, j).first << " 1";
  }
  for (int k = 0; k < kFaces; ++k) {
    text << " edge " << 4 + 2 * k << ' ' << 1 + k << ' ' << 7 + k;
    text.PutArc(helix, false, k * kArc, (k + 0.5) * kArc);
    text << " edge " << 5 + 2 * k << ' ' << 7 + k << ' ' << 1 + (k + 1) % kFaces;
    text.PutArc(helix, false, (k + 0.5) * kArc, (k + 1) * kArc);
  }
  for (int k = 0; k < kFaces; ++k) {
    text << " edge " << 10 + k << ' ' << 4 + k << ' ' << 4 + (k + 1) % kFaces;
    text.PutArc(helix, true, k * kArc, (k + 1) * kArc);
  }
  for (int k = 0; k < kFaces; ++k) {
    text << " face forward spline 2 2 3 " << Helix::kRows << "\n"
         << k * kArc << ' ' << k * kArc << ' ' << k * kArc << ' ' << (k + 1) * kArc << ' ' << (k + 1) * kArc << ' '
         << (k + 1) * kArc << '\n';
    text.PutKnotsAlong(helix);
    for (int c = 2 * k; c <= 2 * k + 2; ++c) {
      for (int j = 0; j < Helix::kRows; ++j) {
        const auto [point, weight] = helix.ControlPoint(c, j);
        text << point << ' ' << weight << '\n';
      }
    }
    text << " loop " << 4 + 2 * k << ' ' << 5 + 2 * k << ' ' << 1 + (k + 1) % kFaces << ' ' << -(10 + k) << ' '
         << -(1 + k);
  }
  return text.text.str();
}

struct CoilCase {
  const char* name;
  int copies;  ///< Of the coil, side by side: more than ten make a scene of many entities.
  std::string body;
  int patchesAlong;  ///< Of the tube's surface; 1 is the kernel's own.
  bool isBand;       ///< Whether the seams are taken as the long sides of a band.
  bool isCut;
  int refinedSeams = 0;
};

void PrintTo(const CoilCase& row, std::ostream* stream) { *stream << row.name; }

class CoiledBand : public testing::TestWithParam<CoilCase> {};

/// A band whose middle line comes back to its first heading has the pass measure how far it has then moved from
/// where it began; one that winds round z once only never comes back before its end. In a scene of many entities, a
/// band that comes back far from where it began is not worth the strips: its edges are marked as dealt with, and its
/// faces stay whole. Faces of rings of five sides are a band too, whose opposite side lies two sides on; faces whose
/// rings differ in length are none, and neither are two faces of which one does not reach the other's opposite side.
/// Their seams are refined instead, towards as many pieces as the patches of the face ask, which on a surface of one
/// patch is none.
TEST_P(CoiledBand, IsCutUnlessItCoilsWidelyAmongManyEntities) {
  const CoilCase& row = GetParam();
  std::vector<std::array<int, 2>> uncut;  ///< Of each seam, its pieces and its curve's discretisation.
  for (const int kind : {kPlainEdge, kCoiledEdge}) {
    WalkedScene scene;
    for (int i = 0; i < row.copies; ++i) {
      scene.Add(ParseModel(row.body).bodies.front().body, translate_transf({50.0 * i, 0, 0}));
    }
    const Patches patches = PatchCurvedFaces(scene, 1, row.patchesAlong);
    MarkDrawable(scene, kind);
    const BuiltModel built(scene, Parallel({300, -200, 150}));
    EXPECT_THAT(LinkFaults(built.Model()), IsEmpty());
    int bandEdges = 0;
    int rungs = 0;
    std::vector<std::array<int, 2>> pieces;
    for (const NOXcHedge& edge : built.Model().Edges()) {
      bandEdges += edge.bordersBand;
      rungs += edge.auxiliary;
      if (edge.edge && edge.edge->GetFaceCount() == 2) {
        pieces.push_back({edge.firstStretch->Pieces().Count(), edge.Curve()->GetDiscretisationCount()});
      }
    }
    if (kind == kPlainEdge) {
      uncut = pieces;
      continue;
    }
    EXPECT_EQ(bandEdges, row.isBand ? 2 * row.copies : 0);
    // One rung for each patch that the seams span, and at least ten, on each face.
    EXPECT_EQ(rungs, row.isCut ? 2 * std::max(10, row.patchesAlong) * row.copies : 0);
    if (row.isBand) continue;
    // A little more than half the patches of the face, counted in whole patches, unless it has but one.
    const int half = row.patchesAlong / 2;
    const int wanted = row.patchesAlong > 1 ? static_cast<int>(1.07 * half) : 0;
    ASSERT_EQ(pieces.size(), uncut.size());
    int refined = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i] == uncut[i]) continue;
      ++refined;
      EXPECT_LT(uncut[i][0], wanted);
      EXPECT_GE(pieces[i][0], wanted);
      EXPECT_EQ(pieces[i][1], 4 * (pieces[i][0] + 1));  // A seam spans its whole curve.
    }
    EXPECT_EQ(refined, row.refinedSeams);
  }
}

// The tube that turns up heads its first way again some 57 from where it began, far more than 1.7 times the band's
// width. The start circle's vertex at angle 0 lies on a seam; one a quarter turn on lies on one face, and one three
// quarters on on the other. On a thousand patches with knots 1000 apart, the first pieces of a seam end at the piece
// maker's shortest span still across patches, too few for the face; made again from each piece, they follow the
// patches.
const CoilCase kCoilCases[] = {
    {"AloneAndWide", 1, HelicalTube({0, 1, 1.5, true}), 1, true, true},
    {"AmongManyAndWide", 11, HelicalTube({0, 1, 1.5, true}), 1, true, false},
    {"AmongManyOnOneTurn", 11, HelicalTube({20}), 1, true, true},
    {"RingsOfFiveSides", 1, HelicalTube({20}, {kTwoPi / 4, 3 * kTwoPi / 4}), 1, true, true},
    {"RingsThatDiffer", 1, HelicalTube({20}, {kTwoPi / 4}), 1, false, false},
    {"RingsThatDifferOnManyPatches", 1, HelicalTube({20, 1000}, {kTwoPi / 4}), 1000, false, false, 2},
    // On one patch the side two on from a seam counts as across the face, and it bounds no band. On many, the seam
    // across is found; a seam whose cosedge across is the second on its stretch has no partner there and ends the
    // pass, and each of the other two is refined.
    {"ThreeFaces", 1, ThreeFacedHelicalTube({20}), 1, false, false},
    {"ThreeFacesOnManyPatches", 1, ThreeFacedHelicalTube({20, 1000}), 1000, false, false, 2},
};
INSTANTIATE_TEST_SUITE_P(Strips, CoiledBand, testing::ValuesIn(kCoilCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

/// Of each edge of the scene that is seen in part, and of the silhouettes seen and hidden (at -1 and -2), the length
/// drawn.
std::map<int, double> DrawnLengths(const DrawnView& view) {
  constexpr int kSteps = 256;  // Chords along each part, enough for its length to within 1e-5 of it.
  std::map<int, double> lengths;
  for (const DrawnView::Part& part : view.parts) {
    const bool isSeen = part.visibility == PartVisibility::kVisible;
    if (!part.isSilhouette && !isSeen) continue;
    double length = 0;
    for (int i = 0; i < kSteps; ++i) {
      length +=
          part.PointAt(static_cast<double>(i) / kSteps).DistanceTo(part.PointAt(static_cast<double>(i + 1) / kSteps));
    }
    lengths[part.isSilhouette ? (isSeen ? -1 : -2) : part.edge->GetIdentity()] += length;
  }
  return lengths;
}

/// Strips change nothing that is drawn of a coil whose faces are drawn soundly whole: each edge is seen as far as
/// then, and the silhouettes run as far and are seen as far, but for where they pass from seen to hidden, which the
/// strips move by a little. From near its axis, where its whole faces cover themselves so that some walks do not add
/// up, the strips' walks still do.
TEST(Strips, DrawACoilAsItsWholeFacesDo) {
  // In model units: the ends of seen stretches of edges move by up to 5e-4 (the spring from (90, 60, 260)).
  constexpr double kEdgeShift = 1e-3;
  // In model units: 0.354 of the silhouettes pass from hidden to seen, of 975 (the spring from (300, -200, 150)).
  constexpr double kSilhouetteShift = 0.5;
  for (const NOXMABHLRCamera& camera :
       {Parallel({300, -200, 150}), Perspective({90, 60, 260}), Parallel({40, 30, 300})}) {
    // A run that cuts the bands marks their faces for the runs after it.
    WalkedScene scene("spring");
    MarkDrawable(scene, kPlainEdge);
    const DrawnView wholeView = Draw(scene, camera);
    const bool isSound = wholeView.fallbacks == 0;
    std::map<int, double> whole = DrawnLengths(wholeView);
    MarkDrawable(scene, kCoiledEdge);
    const DrawnView cutView = Draw(scene, camera);
    EXPECT_EQ(cutView.fallbacks, 0);
    std::map<int, double> cut = DrawnLengths(cutView);
    EXPECT_NEAR(cut[-1] + cut[-2], whole[-1] + whole[-2], kEdgeShift);
    if (!isSound) continue;
    for (const auto& [id, length] : whole) {
      SCOPED_TRACE(id);
      EXPECT_NEAR(cut[id], length, id < 0 ? kSilhouetteShift : kEdgeShift);
    }
    EXPECT_EQ(cut.size(), whole.size());
  }
}

/// A coil drawn whole from along its axis, where some walks fall back to sampling, draws alike to the last bit in one
/// process, whatever lies in the heap around its records and whatever other runs left in the motor's pools.
TEST(Strips, DrawACoilAlikeWhereverItsDataLie) {
  const NOXMABHLRCamera camera = Parallel({0, 0, 300});
  std::vector<std::vector<double>> drawn;  // The lengths in the order of the edges; their identities count on.
  std::vector<int> fallbacks;
  std::vector<std::unique_ptr<char[]>> kept;
  for (int run = 0; run < 3; ++run) {
    // Holes all through the heap, of many sizes, that later blocks fill out of the order they are made in.
    for (int i = 0; i < 20000 * run; ++i) kept.push_back(std::make_unique<char[]>(16 + 24 * ((i * 7919) % 23)));
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if ((i * 2654435761U) % 3 == 0) kept[i].reset();
    }
    if (run > 0) {
      WalkedScene other("spring");
      MarkDrawable(other, run == 1 ? kCoiledEdge : kPlainEdge);
      Draw(other, run == 1 ? Parallel({300, -200, 150}) : Perspective({90, 60, 260}));
    }
    WalkedScene scene("spring");
    MarkDrawable(scene, kPlainEdge);
    const DrawnView view = Draw(scene, camera);
    std::vector<double>& lengths = drawn.emplace_back();
    for (const auto& [id, length] : DrawnLengths(view)) lengths.push_back(length);
    fallbacks.push_back(view.fallbacks);
  }
  for (std::size_t run = 1; run < drawn.size(); ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(fallbacks[run], fallbacks[0]);
    EXPECT_EQ(drawn[run], drawn[0]);
  }
}

}  // namespace
