#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "tests/hlr/motor/projected_scene.h"

namespace {

using ::testing::IsEmpty;

/// A tube of radius 10 along z, from 0 to `length`, as one spline surface: three rational arcs round it, and
/// `spans` straight spans along it. Its side is closed, so it is cut into two long faces along two seams.
KnownShape SplineTube(int spans, double length = 200) {
  constexpr double kRadius = 10;
  std::ostringstream text;
  text.precision(17);
  text << "body sheet vertex 1 " << kRadius << " 0 0 vertex 2 " << kRadius << " 0 " << length
       << " edge 1 1 1 ellipse 0 6.28318530717959 0 0 0 0 0 1 " << kRadius << " 0 0 1"
       << " edge 2 2 2 ellipse 0 6.28318530717959 0 0 " << length << " 0 0 1 " << kRadius << " 0 0 1"
       << " face forward spline 2 1 7 " << spans + 1 << "\n0 0 0";
  for (int k = 1; k < 3; ++k) text << ' ' << k * kTwoPi / 3 << ' ' << k * kTwoPi / 3;
  text << ' ' << kTwoPi << ' ' << kTwoPi << ' ' << kTwoPi << "\n0";
  for (int j = 0; j <= spans; ++j) text << ' ' << length * j / spans;
  text << ' ' << length << '\n';
  for (int k = 0; k < 7; ++k) {
    const double angle = k * kTwoPi / 6;
    const double reach = k % 2 ? 2 * kRadius : kRadius;  // A corner of the arcs' control triangle.
    for (int j = 0; j <= spans; ++j) {
      text << reach * std::cos(angle) << ' ' << reach * std::sin(angle) << ' ' << length * j / spans << ' '
           << (k % 2 ? 0.5 : 1) << '\n';
    }
  }
  text << " loop 1 loop -2";
  const KnownShape::Patch side{{1, 1, 0}, {0, 0, 0}, -kRadius * kRadius, [length](const NOXposition& p) {
                                 return p.z() >= 0 && p.z() <= length;
                               }};
  return {text.str(), {side}, {}};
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
  int strips;
};

void PrintTo(const StripCase& row, std::ostream* stream) { *stream << row.name; }

class TubeInStrips : public testing::TestWithParam<StripCase> {};

/// The two long faces of a tube lie between its two seams, as a band does. Marked drawable, they are cut across into
/// strips at evenly spread rungs: at least ten, half as many for an edge of kind 2, and no more than its patches ask.
TEST_P(TubeInStrips, CutsEachFaceAcrossIntoStripsThatTileIt) {
  constexpr double kTight = 1e-9;  // Of the parameter plane; the strips share their rungs' ends exactly.
  WalkedScene scene;
  AddShapes(scene, {SplineTube(40)});
  MarkDrawable(scene, GetParam().kind);
  const ProjectedScene projected(scene, Parallel({300, -200, 150}, {0, 0, 100}));
  EXPECT_THAT(LinkFaults(projected.Model()), IsEmpty());

  const auto strips = StripBoxes(projected.Model(), 1);
  ASSERT_EQ(strips.size(), 2U);
  for (const auto& [face, boxes] : strips) {
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(GetParam().strips));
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
  for (const NOXcHedge& edge : projected.Model().Edges()) {
    if (!edge.auxiliary) continue;
    ++rungs;
    EXPECT_EQ(edge.firstStretch->state, StretchState::kHidden);
    EXPECT_EQ(edge.firstStretch->Cosedges().Count(), 2);
  }
  EXPECT_EQ(rungs, 2 * (GetParam().strips - 1));
}

/// Strips change nothing that is drawn: the rungs are never reported, and the strips hide as their face did.
TEST_P(TubeInStrips, DrawsWhatRaysSee) {
  const KnownScene known = {SplineTube(40)};
  WalkedScene scene;
  AddShapes(scene, known);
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

const StripCase kStripCases[] = {{"coiled edge", kCoiledEdge, 11}, {"finer kind", 2, 6}};
INSTANTIATE_TEST_SUITE_P(Strips, TubeInStrips, testing::ValuesIn(kStripCases),
                         [](const auto& info) { return std::string(info.param.kind == 2 ? "Halved" : "Full"); });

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

}  // namespace
