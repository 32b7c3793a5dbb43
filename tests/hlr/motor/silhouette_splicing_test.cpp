#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hlr/motor/silhouette/steps.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

std::vector<const NOXcHedge*> EdgesOf(const NOXcHmodel& model) {
  std::vector<const NOXcHedge*> edges;
  for (const NOXcHedge& edge : model.Edges()) edges.push_back(&edge);
  return edges;
}

/// A chain of points of the face, at fractions of its parameter box; each end anchored to a point of its own inside
/// the face, unless the chain closes.
void AddChain(FaceSilhouettes& found, const std::vector<NOXMABMath2DPoint>& fractions, bool closes) {
  const NOXMABSurLimits box = found.region.paramBox;
  std::vector<NOXcSnode*> points;
  for (const NOXMABMath2DPoint& fraction : fractions) {
    points.push_back(&found.NewPoint({fraction.x, fraction.y, box}));
    if (points.size() > 1) points[points.size() - 2]->LinkTo(*points.back());
  }
  if (closes) {
    points.back()->LinkTo(*points.front());
  } else {
    for (NOXcSnode* end : {points.front(), points.back()}) {
      end->crossing =
          found.AddCrossingPoint(nullptr, end->uv, &TheModel().NewNode(nullptr, end->point, NodeKind::kInterior));
    }
  }
  found.AddChain(*points.front());
}

struct SpliceCase {
  const char* name;
  std::vector<NOXMABMath2DPoint> chain;
  bool closes;
};

void PrintTo(const SpliceCase& row, std::ostream* stream) { *stream << row.name; }

class Splicing : public testing::TestWithParam<SpliceCase> {};

/// A closed silhouette is a ring of its own, both ways. One that ends inside the face where nothing else ends leaves
/// its cosedges without neighbours: the face then loses its region and its silhouettes, and the model their edges,
/// while every other face keeps its region.
TEST_P(Splicing, KeepsConsistentRingsOrTakesTheSilhouettesBack) {
  WalkedScene scene("cylinder");
  const BuiltModel built(scene, Parallel({220, -260, 170}));
  NOXcHmodel& model = TheModel();
  NOXcHface* side =
      model.Faces().Find([](const NOXcHface& face) { return face.SpecType() == SurfaceSpecType::kCylinder; });
  ASSERT_NE(side, nullptr);
  const std::vector<const NOXcHedge*> before = EdgesOf(model);

  FaceSilhouettes found(*side);
  IsolineGrid grid;
  grid.EvaluateGrid(found);
  AddChain(found, GetParam().chain, GetParam().closes);
  CreateSilhouetteEdges(found, grid);
  ASSERT_EQ(found.Edges().Count(), 1);
  const NOXcSilhFace& silhouette = *found.firstEdge;
  ASSERT_EQ(EdgesOf(model).size(), before.size() + 1);

  const bool spliced = FinishSilhouettes(found);
  EXPECT_EQ(spliced, GetParam().closes);
  if (spliced) {
    EXPECT_EQ(side->firstRegion, &found.region);
    EXPECT_EQ(side->Silhouettes().Count(), 1);
    for (const NOXcCosedge* cosedge : {&silhouette.Forward(), &silhouette.Backward()}) {
      EXPECT_EQ(cosedge->next, cosedge);
      EXPECT_EQ(cosedge->previous, cosedge);
    }
  } else {
    EXPECT_EQ(side->firstRegion, nullptr);
    EXPECT_EQ(side->firstSilhouette, nullptr);
    EXPECT_EQ(EdgesOf(model), before);
    EXPECT_EQ(model.edges.last, before.back());
  }
  for (const NOXcHface& face : model.Faces()) {
    if (&face != side) {
      EXPECT_NE(face.firstRegion, nullptr);
    }
  }
}

std::vector<NOXMABMath2DPoint> Ring(int count) {
  std::vector<NOXMABMath2DPoint> ring;
  for (int i = 0; i < count; ++i) {
    const double angle = kTwoPi * i / count;
    ring.emplace_back(0.5 + 0.2 * std::cos(angle), 0.5 + 0.2 * std::sin(angle));
  }
  return ring;
}

INSTANTIATE_TEST_SUITE_P(Silhouettes, Splicing,
                         testing::Values(SpliceCase{"closed", Ring(12), true},
                                         SpliceCase{"dangling", {{0.3, 0.5}, {0.5, 0.55}, {0.7, 0.5}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
