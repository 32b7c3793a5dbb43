/*
 * Walks kernel bodies, faces and wires into entities and checks what arrives. The parameterised
 * tests take each gallery part, plain, reversed or with a transform of its own, and add it under
 * several placements. Walking may split faces and edges of the kernel model itself, so lengths and
 * boxes are measured before the first walk and compared afterwards. The single tests cover sheets,
 * wires, edges without a curve and a walk that fails.
 */
#include "binding/adaptors/kernel_entity.h"

#include <gtest/gtest.h>

#include "binding/adaptors/kernel_values.h"
#include "host/entity/annotation.h"
#include "host/geometry/analytic_curves.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/services/options.h"
#include "host/topology/builder.h"
#include "host/topology/queries.h"
#include "tests/binding/adaptors/entity_checks.h"
#include "tests/support/walked_scene.h"

namespace {

const NOXtransf kScaled = rotate_transf(0.8, {1, 2, 3}) * scale_transf(2.5) * translate_transf({100, -40, 7});
// The reflection turns left into right, so face and coedge senses must be adapted for the face to
// stay on the left.
const NOXtransf kMirrored = reflect_transf({2, -1, 1}) * scale_transf(0.4) * translate_transf({-3, 50, 9});

// The cast relies on the edges of a walked entity all being of the binding's own edge class.
bool IsHidden(const NOXMABHLREdge& edge) { return static_cast<const MABHLREdgeTOLM&>(edge).IsHidden(); }

/// Pieces keep the parameters of their edge, so splitting does not change this.
double TotalParameterLength(ENTITY* body) {
  double total = 0;
  for (const EDGE* edge : members_of<EDGE>(body, get_edges)) total += edge->param_range().length();
  return total;
}

// A hidden edge may only be a cut between two pieces of one original face. The shown edges must
// add up to the length from before the splitting, so none is lost, doubled or wrongly hidden.
void ExpectOnlyCutsHidden(const NOXMABHLREntity& entity, double parameterLengthBefore) {
  double shown = 0;
  for (const NOXMABHLREdge& edge : entity.GetEdges()) {
    if (!IsHidden(edge)) {
      shown += edge.GetEndParam().Difference(edge.GetStartParam());
      continue;
    }
    // Guards the two face look-ups below, and a hidden edge on the border of a sheet would fail
    // here.
    ASSERT_EQ(edge.GetFaceCount(), 2);
    const ENTITY* whole = get_original_old_entity_from_splits(KernelFaceOf(edge.GetFace(0)));
    EXPECT_TRUE(whole != nullptr && whole == get_original_old_entity_from_splits(KernelFaceOf(edge.GetFace(1))));
  }
  EXPECT_NEAR(shown, parameterLengthBefore, 1e-8);
}

/// The same shape inside out, with every other edge running against its curve.
void ReverseFacesAndEdges(BODY* body) {
  for (FACE* face : members_of<FACE>(body, get_faces)) face->set_sense(!face->sense());
  for (COEDGE* coedge : members_of<COEDGE>(body, get_coedges)) {
    // Kept aside because the next line overwrites it. Turning a face over swaps its left and
    // right, so its loops must run backwards, in order as well as in sense.
    COEDGE* next = coedge->next();
    coedge->set_next(coedge->previous());
    coedge->set_previous(next);
    coedge->set_sense(!coedge->sense());
  }
  const std::vector<EDGE*> edges = members_of<EDGE>(body, get_edges);
  for (size_t i = 0; i < edges.size(); i += 2) {
    VERTEX* start = edges[i]->start();
    edges[i]->set_start(edges[i]->end());
    edges[i]->set_end(start);
    edges[i]->set_sense(!edges[i]->sense());
    // The edge now runs the other way, so its coedges are flipped to keep their direction in
    // space. Together with the flip above they end with the sense that they had at first.
    for (COEDGE* coedge : edges[i]->coedges()) coedge->set_sense(!coedge->sense());
  }
}

class EveryPart : public testing::TestWithParam<std::string> {
 protected:
  void ExpectWalksWell(const ModelBody& part, std::initializer_list<std::optional<NOXtransf>> placements) {
    // Taken before the first walk and used for all placements, since a placement does not change
    // the parameters of an edge.
    const double parameterLength = TotalParameterLength(part.body);
    std::optional<int> edgeCount;
    for (const std::optional<NOXtransf>& placement : placements) {
      const NOXMABHLREntity& entity = scene.Add(part.body, placement);
      ExpectReadyForTheMotor(entity);
      ExpectOnlyCutsHidden(entity, parameterLength);
      EXPECT_EQ(entity.IsClosed(), part.solid);
      // Each occurrence is pre-processed again.
      EXPECT_EQ(entity.GetEdges().GetCount(), edgeCount.value_or(entity.GetEdges().GetCount()));
      edgeCount = entity.GetEdges().GetCount();
    }
  }

  // The model is loaded anew for each test, so one test's reversed faces or added transforms do
  // not reach another.
  const Model model = LoadModel(GetParam());
  WalkedScene scene;
};

INSTANTIATE_TEST_SUITE_P(Walk, EveryPart, testing::ValuesIn(GalleryParts()), [](const auto& row) { return row.param; });

TEST_P(EveryPart, ReachesTheMotorSoundUnderAnyPlacement) {
  for (const ModelBody& part : model.bodies) ExpectWalksWell(part, {std::nullopt, kScaled, kMirrored});
}

TEST_P(EveryPart, ReachesTheMotorSoundWithReversedFacesAndEdges) {
  for (const ModelBody& part : model.bodies) {
    ReverseFacesAndEdges(part.body);
    ExpectWalksWell(part, {std::nullopt, kMirrored});
  }
}

TEST_P(EveryPart, ReachesTheMotorSoundWithATransformOfItsOwn) {
  for (const ModelBody& part : model.bodies) {
    // The body's own transform comes on top of the placement of the occurrence, so the second walk
    // combines a mirroring with a turn and a scale.
    part.body->set_transform(new TRANSFORM(kMirrored));
    ExpectWalksWell(part, {std::nullopt, kScaled});
  }
}

TEST(Walk, TakesASingleFaceAsASheetOfAllItsPieces) {
  for (FACE* face : members_of<FACE>(LoadBody("tube"), get_faces)) {
    // The kernel describes a cylinder as a cone, so this picks out the tube's walls, which are
    // split in two, while the flat ends stay whole.
    const bool isWall = face->geometry()->equation().type() == surface_type::kCone;
    const double parameterLength = TotalParameterLength(face);
    // Measured before the walk cuts the face, so that it covers all the pieces that the entity
    // must hold.
    const NOXbox box = get_face_box(face);
    WalkedScene scene;
    const NOXMABHLREntity& entity = scene.Add(face);

    ExpectReadyForTheMotor(entity);
    ExpectOnlyCutsHidden(entity, parameterLength);
    EXPECT_EQ(entity.GetFaces().GetCount(), isWall ? 2 : 1);
    // The neighbours of the face are not walked, so its border edges have one face; only the cuts
    // between its own pieces have two.
    for (const NOXMABHLREdge& edge : entity.GetEdges()) EXPECT_EQ(edge.GetFaceCount(), IsHidden(edge) ? 2 : 1);
    EXPECT_FALSE(entity.IsClosed());
    EXPECT_TRUE(same_point(ToKernel(entity.GetBox().LowCorner()), box.low()));
    EXPECT_TRUE(same_point(ToKernel(entity.GetBox().HighCorner()), box.high()));
  }
}

TEST(Walk, GivesWiresEdgesWithoutFaces) {
  BodyBuilder builder;
  VERTEX* root = builder.add_vertex({1, 0, 0});
  const NOXinterval turns(0, 20);
  const auto coil = std::make_shared<helix>(NOXposition(), NOXunit_vector(0, 0, 1), NOXvector(1, 0, 0), 2, turns);
  EDGE* const edges[] = {
      builder.add_edge(builder.add_vertex(coil->eval_position(20)), root, coil, turns, Sense::kReversed),
      builder.add_line(root, builder.add_vertex({5, 0, 0})), builder.add_apex(builder.add_vertex({9, 9, 9}))};
  builder.add_wire(edges);
  WalkedScene scene;
  const NOXMABHLREntity& entity = scene.Add(builder.body(), kScaled);

  ExpectReadyForTheMotor(entity);
  EXPECT_EQ(entity.GetEdges().GetCount(), 3);
  EXPECT_FALSE(entity.IsClosed());
  EXPECT_TRUE(is_DEGENERATE(edges[2]->geometry()));
  for (const NOXMABHLREdge& edge : entity.GetEdges()) {
    EXPECT_EQ(edge.GetFaceCount(), 0);
    EXPECT_EQ(edge.GetKind(), KernelEdgeOf(&edge) == edges[0] ? kCoiledEdge : kPlainEdge);
    // The coil was built to end at the root, yet it must start there in the entity, where it runs
    // with its curve. Coil and line both start at the root, which has two edges; the point edge
    // has its vertex to itself.
    EXPECT_EQ(edge.GetStartVertex()->GetEdgeCount(), KernelEdgeOf(&edge) == edges[2] ? 1 : 2);
  }
}

TEST(Walk, KeepsAnApexAsAPointEdgeWithoutPCurveAndDropsOtherEdgesWithoutACurve) {
  BodyBuilder builder;
  builder.add_face(
      std::make_shared<cone>(NOXposition(), NOXunit_vector(0, 0, 1), NOXvector(2, 0, 0), 1, -std::atan(0.5)));
  VERTEX* onRim = builder.add_vertex({2, 0, 0});
  const auto circle = std::make_shared<ellipse>(NOXposition(), NOXunit_vector(0, 0, 1), NOXvector(2, 0, 0));
  EDGE* rim = builder.add_edge(onRim, onRim, circle, {0, circle->param_period()});
  EDGE* apex = builder.add_apex(builder.add_vertex({0, 0, 4}));
  // This point lies on the cone as well, since the radius at height 2 is 1, but it is not the
  // apex. Lying on the surface is not enough to be kept.
  EDGE* stray = builder.add_apex(builder.add_vertex({1, 0, 2}));
  for (EDGE* edge : {rim, apex, stray}) builder.add_loop(std::array{EdgeUse{edge}});

  // Keeps the cone in one piece for as long as this object lives, so that the first face holds
  // both of the loops that remain.
  const PushedOption unsplit("tavik_skip_split", 1);
  WalkedScene scene;
  // The first walk marks the apex edge in the kernel model, and the second must come to the same
  // result from the marked edge.
  for (int walk = 0; walk < 2; ++walk) {
    const NOXMABHLRFace& face = *scene.Add(builder.body()).GetFaces().begin();
    ASSERT_EQ(face.GetLoopCount(), 2);
    for (const NOXMABHLRLoop& loop : face.GetLoops()) {
      const NOXMABHLRRingNode& coedge = *loop.GetCoedges().begin();
      EXPECT_EQ(coedge.pcurve == nullptr, KernelEdgeOf(coedge.edge) == apex);
    }
  }
  EXPECT_TRUE(is_DEGENERATE(apex->geometry()));
  // The dropped edge is left as it was in the kernel model, not marked as a point.
  EXPECT_EQ(stray->geometry(), nullptr);
}

TEST(Walk, LeavesNoEntityBehindWhenItFails) {
  NOXMABHLRContainerEntity entities;
  // A lump is neither a body nor a face, so the builder must refuse it, and the container must not
  // keep a half-made entity.
  ENTITY* notABody = LoadBody("box")->lump();
  EXPECT_THROW(MABHLRBuilderEntityTOLM().CreateEntity(notABody, 1, entities, nullptr), tolm_exception);
  EXPECT_TRUE(entities.IsEmpty());
}

}  // namespace
