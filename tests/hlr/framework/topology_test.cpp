/*
 * Checks how vertices, edges, faces and entities are linked and what follows from the links. An
 * edge enters itself at its vertices, while faces, loops and coedges are joined by hand. Curvature
 * across an edge needs that whole chain, from the face through a loop to a coedge with the edge
 * and its parameter curve, and the fold builds it on two sheets of known shape. The last two tests
 * go through an entity, which finds, dumps and resets its members.
 */
#include <deque>
#include <sstream>
#include <vector>

#include "hlr/framework/scene/entity_container.h"
#include "hlr/framework/temporary/temporary_factory.h"
#include "tests/hlr/framework/fakes.h"
#include "tests/support/geometry_checks.h"

namespace {

TEST(Vertex, ListsEachOfItsEdgesOnceEvenAClosedOne) {
  FakeVertex vertices[4];
  std::vector<NOXMABHLREdge*> expected[4];
  std::deque<FakeEdge> edges;
  std::mt19937 random(3);
  for (int step = 0; step < 60; ++step) {
    const auto start = random() % 4;
    const auto end = random() % 4;
    // The vertices store the edge's address, which the deque keeps stable. The expected lists
    // follow the order in which the edges are built.
    expected[start].push_back(&edges.emplace_back(0, &vertices[start], &vertices[end]));
    if (end != start) expected[end].push_back(&edges.back());
  }
  for (int v = 0; v < 4; ++v) {
    ASSERT_EQ(vertices[v].GetEdgeCount(), std::ssize(expected[v]));
    for (int i = 0; NOXMABHLREdge * edge : expected[v]) EXPECT_EQ(vertices[v].GetEdge(i++), edge);
  }
}

TEST(Edge, KeepsAnyNumberOfFacesInOrder) {
  NOXMABHLRMemoryManager memory(nullptr);
  FakeEdge edge;
  FakeFace faces[5];
  for (int count = 1; count <= 5; ++count) {
    edge.AddFace(&faces[count - 1], memory);
    for (int i = 0; i < count; ++i) EXPECT_EQ(edge.GetFace(i), &faces[i]);
    EXPECT_EQ(edge.GetFace(count), nullptr);
  }
}

TEST(Edge, DecidesItsSmoothnessWhenAskedIfItCan) {
  FakeEdge edge;
  EXPECT_TRUE(edge.IsSharp());
  edge.SetSmoothness(Smoothness::kUndecided);
  // Asking computes the smoothness, which is still undecided here. That outcome is not final: the
  // next question computes again and finds kSmooth.
  EXPECT_FALSE(edge.IsSharp() || edge.IsSmooth());
  edge.trueSmoothness = Smoothness::kSmooth;
  EXPECT_TRUE(edge.IsSmooth());
}

TEST(Topology, KeepsKindsAndSensesInThreeSignedBits) {
  FakeEdge edge;
  EXPECT_EQ(edge.GetKind(), kUnclassifiedEdge);
  // Three signed bits hold -4 to 3. 5 is 101 in binary and reads back as -3; 8 is 1000, whose low
  // three bits give 0.
  for (const auto& [kind, kept] : {std::pair{5, -3}, {kPlainEdge, -1}, {kCoiledEdge, 1}, {8, 0}}) {
    edge.SetKind(kind);
    EXPECT_EQ(edge.GetKind(), kept) << kind;
  }
  FakeFace face;
  face.Init(nullptr, -1, -1);
  EXPECT_EQ(face.GetStoredSense() * face.GetWorkSense() * face.GetOrientationField(), -1);
}

/// Two faces that meet smoothly along the x axis and bend across it with the given curvatures.
class Fold {
 public:
  // Each sheet is z = c y^2 / 2, so both contain the x axis, share the normal (0, 0, 1) along it
  // and bend across it by c.
  Fold(double first, double second) : surfaces_{{0, 0, first}, {0, 0, second}} {
    edge.SetSmoothness(Smoothness::kSmooth);
    for (int side = 0; side < 2; ++side) {
      // The edge in the sheet's own parameters, u from -1 to 1 at v = 0, runs the same way as its
      // line in space.
      auto* pcurve = factory_.CreatePCurve(surfaces_[side].Parameters({{-1, 0}, {1, 0}}), &surfaces_[side]);
      loops_[side].AddCoedge(factory_.CreateRingNode(pcurve, &edge, 1));
      faces[side].Init(&surfaces_[side], 1, 1);
      faces[side].AddLoop(&loops_[side]);
      edge.AddFace(&faces[side], memory_);
    }
  }

 private:
  NOXMABHLRMemoryManager memory_{nullptr};
  NOXMABHLRTemporaryContainer container_;
  // Members are built in order of declaration: the container before the factory taken from it, and
  // the factory before the edge whose line it makes.
  NOXMABHLRTemporaryFactory& factory_ = container_.GetFactory();
  Paraboloid surfaces_[2];
  NOXMABHLRLoop loops_[2];

 public:
  FakeEdge edge{0, nullptr, nullptr, factory_.CreateLine({-1, 0, 0}, {1, 0, 0})};
  FakeFace faces[2];
};

TEST(Edge, MeasuresCurvatureAgainstTheOrientedNormal) {
  Fold fold(0.25, 2);
  // Turning the face over turns its normal to (0, 0, -1), so the sheet's curvature of 2 counts as
  // -2.
  fold.faces[1].SetOrientationField(-1);
  const NOXMABCrvParam t = fold.edge.GetStartParam();
  EXPECT_DOUBLE_EQ(fold.edge.EvalCrossCurvature(t, fold.faces[0]).value().curvature, 0.25);
  const CrossCurvature reversed = fold.edge.EvalCrossCurvature(t, fold.faces[1]).value();
  EXPECT_DOUBLE_EQ(reversed.curvature, -2);
  EXPECT_TRUE(IsNear(reversed.normal, {0, 0, -1}));
  EXPECT_FALSE(fold.edge.EvalCrossCurvature(t, FakeFace()));
}

TEST(Edge, RatesTheJumpInCurvature) {
  // The graded values fit k L / (2 (1 + L)), where k is the larger curvature and L = ln((larger +
  // flat) / (smaller + flat)). For 1 and e with flat 0, L is 1 and the result e / 4; for 0 and 1
  // with flat 1 / (e^3 - 1), L is 3 and the result 3 / 8. Two tiny curvatures of opposite sign
  // count as equal, but 0.02 against -1e-4 is a full jump of 1.
  const struct {
    double first;
    double second;
    double flat;
    double contrast;
  } kCases[] = {
      {2, 2, 0.1, 0},
      {5e-4, -5e-4, 0.1, 0},
      {0.02, -1e-4, 0.1, 1},
      {1, std::exp(1), 0, std::exp(1) / 4},
      {0, 0, 0, 0},
      {0, 0.5, 0, 0.25},
      {0, 1, 1 / std::expm1(3), 0.375},
  };
  for (const auto& [first, second, flat, contrast] : kCases) {
    Fold fold(first, second);
    fold.edge.SetSmoothness(Smoothness::kSharp);
    EXPECT_EQ(fold.edge.GetCurvatureContrast(flat), 1);
    fold.edge.SetSmoothness(Smoothness::kSmooth);
    EXPECT_NEAR(fold.edge.GetCurvatureContrast(flat), contrast, 1e-6) << first << " and " << second;
    // The first smooth result is kept, so a later call returns it even for a very different flat.
    EXPECT_NEAR(fold.edge.GetCurvatureContrast(100), contrast, 1e-6);
  }
}

TEST(Entity, FindsItsTopologyAndFlipsSensesUnderAMirror) {
  const NOXMABHLRTransformation mirror(Stretch(1, 1, -1));
  NOXMABHLREntityEmpty entity(1, nullptr, &mirror);
  FakeFace face(nullptr, -1, 1);
  FakeEdge edge;
  face.identity = 8;
  edge.identity = 9;
  entity.AddFace(face);
  entity.AddEdge(edge);
  EXPECT_EQ(face.GetStoredSense(), -1);
  EXPECT_EQ(face.GetSense(), 1);

  EXPECT_EQ(entity.FindByIdentity(8), nullptr);
  entity.BuildAssociationTable();
  EXPECT_EQ(entity.FindByIdentity(8), &face);
  EXPECT_EQ(entity.FindByIdentity(9), &edge);
  EXPECT_EQ(entity.FindByIdentity(10), nullptr);

  NOXMABHLRLoop hole;
  NOXMABHLRLoop outer;
  NOXMABHLRRingNode coedge(nullptr, &edge, 1);
  outer.AddCoedge(&coedge);
  face.AddLoop(&hole);
  // Added last but listed first: the dump shows this loop, with its one coedge, as number 0.
  face.AddLoop(&outer);
  std::ostringstream dump;
  entity.Dump(dump, 0);
  EXPECT_EQ(dump.str(),
            "Entity comportant 1 faces et 1 edges \n"
            "  Face no 0 contient 2 loops.\n"
            "    loop no 0 contient 1 coedges.\n"
            "    loop no 1 contient 0 coedges.\n");
}

TEST(Entity, StartsEachRunAfresh) {
  FakeVertex end;
  // Only the edge joins the entity. Its end vertex must be reset through it, and the null start
  // vertex must be passed over.
  FakeEdge edge(4, nullptr, &end);
  FakeFace face;
  NOXMABHLRContainerEntity container;
  NOXMABHLREntity& entity = *new NOXMABHLREntityEmpty(4, &container, nullptr);
  entity.AddEdge(edge);
  entity.AddFace(face);
  for (int run = 0; run < 2; ++run) {
    // The second pass shows that the face can still make temporary edges after the container has
    // reset them.
    EXPECT_EQ(face.GetTemporaryFactory()->CreateEdge(nullptr, &face, {}, {})->GetIdentity(), -1);
    edge.SetOwner(&run);
    end.SetOwner(&run);
    container.ResetTemporaries();
    EXPECT_EQ(edge.GetOwner(), nullptr);
    EXPECT_EQ(end.GetOwner(), nullptr);
  }
}

}  // namespace
