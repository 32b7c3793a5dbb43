/*
 * Turns the scene into linked records: faces with their loops and cosedges first, then the edges
 * no face has brought in. Vertices and edges remember their record as owner, so neighbouring faces
 * meet on one stretch. Once all entities are in place, gaps already closed, each edge is tested
 * for drawability and may cut the faces beside it into bands.
 */
#include <algorithm>

#include "hlr/framework/scene/entity.h"
#include "hlr/framework/scene/entity_container.h"
#include "hlr/motor/model/model.h"

namespace {

/// Makes the records of one entity.
class EntityBuilder {
 public:
  EntityBuilder(NOXcHmodel& model, NOXMABHLREntity& entity, const NOXMABHLRMotorCallbacks& callbacks)
      : model_(model), entity_(*new NOXcEntity(entity)), callbacks_(callbacks) {}

  void Build() {
    for (NOXMABHLRFace& face : entity_.entity->GetFaces()) {
      if (!IsLeftOut(face)) AddFace(face);
    }
    // Edges met in a loop already have a record, which GetHedge returns again, so this adds only
    // the remaining ones. The filter is asked here but not in AddLoop: an edge it leaves out still
    // gets a record when a face that is kept uses it.
    for (NOXMABHLREdge& edge : entity_.entity->GetEdges()) {
      if (!IsLeftOut(edge)) model_.GetHedge(&edge);
    }
  }

 private:
  bool IsLeftOut(const NOXMABHLRTopology& item) const {
    if (!callbacks_.leavesOut) return false;
    const NOXMABHLREntity& entity = *entity_.entity;
    const auto identifier = static_cast<int>(entity.GetIdentifier());
    return callbacks_.leavesOut(callbacks_.context, item.GetIdentity(), identifier, entity.GetTransformation());
  }

  void AddFace(NOXMABHLRFace& source) {
    auto& face = *new NOXcHface(source, entity_);
    face.boundsSolid = entity_.closed;
    if (!entity_.firstFace) entity_.firstFace = &face;

    NOXcSface& region = *face.firstRegion;
    for (const NOXMABHLRLoop& loop : source.GetLoops()) AddLoop(region, loop);
    // Gaps are closed before the box and the orientation are computed, so that both see the
    // completed outer loop.
    if (face.HasSurface() && face.SpecType() != SurfaceSpecType::kPlane) model_.ClosePoleGaps(face);
    if (region.firstLoop) region.paramBox = region.firstLoop->ParamBox();
    face.ComputeOrientation();
  }

  void AddLoop(NOXcSface& region, const NOXMABHLRLoop& source) {
    auto& loop = *new NOXcSloop;
    region.AddLoop(loop);
    for (const auto& coedge : source.GetCoedges()) {
      Require(coedge.edge != nullptr);
      NOXcHedge& edge = *model_.GetHedge(coedge.edge);
      edge.boundsSolid = entity_.closed;
      if (!entity_.firstEdge) entity_.firstEdge = &edge;
      loop.Append(*new NOXcCosedge(&loop, *edge.firstStretch, coedge.sense, coedge.pcurve));
    }
  }

  NOXcHmodel& model_;
  NOXcEntity& entity_;
  const NOXMABHLRMotorCallbacks& callbacks_;
};

/// Scales the edge's count of pieces up to its whole curve, of which the edge may be a small part.
int PiecesOfWholeCurve(const NOXMABHLRCurve& curve, const NOXcSedge& stretch, int pieceCount) {
  if (const auto* helix = curve.GetSpecAs<NOXMABHLRHelixSpec>()) {
    // Only full turns count: 2.5 turns give 2 * ArcSteps, and less than one turn falls through to
    // the scaling by span below.
    const int turns = static_cast<int>(std::abs(helix->GetEndAngle() - helix->GetStartAngle()) / kTwoPi);
    if (turns > 0) return turns * NOXcTolerances::ArcSteps;
  }
  const double edgeSpan = ParamDistance(stretch.endParam, stretch.startParam);
  if (edgeSpan <= Tol10()) return pieceCount;
  // With 4 pieces on an edge that covers a quarter of its curve, this gives (4 + 1) / 0.25 = 20. A
  // result below 1 or above the limit is dropped for the edge's own count, which also keeps the
  // cast to int in range.
  const double scaled = (pieceCount + 1) * curve.GetEndParam().Difference(curve.GetStartParam()) / edgeSpan;
  const double most = std::min(1 / Tol10(), NOXcHmodel::kMostPiecesOfCurve);
  return scaled >= 1 && scaled <= most ? static_cast<int>(scaled) : pieceCount;
}

// Puts a stretch without owner or pcurve just before `following`. It starts and ends at the same
// node, since the gap exists only in the parameter plane, and that node becomes a pole, a kind
// that MarkContourNodes leaves alone.
void InsertPoleStretch(NOXcCosedge& following) {
  auto& stretch = *new NOXcSedge(nullptr);
  stretch.startNode = stretch.endNode = following.GetStartNode();
  stretch.startNode->kind = NodeKind::kPole;
  stretch.startParam = NOXMABCrvParamZero;
  stretch.endParam = NOXMABCrvParamOne;
  stretch.BuildPieces();

  auto& cosedge = *new NOXcCosedge(following.loop, stretch, 1, nullptr);
  following.previous->LinkTo(cosedge);
  cosedge.LinkTo(following);
}

}  // namespace

void NOXcHmodel::Build(NOXMABHLRContainerEntity& scene, const NOXMABHLRMotorCallbacks& callbacks) {
  motorState.entityCount = 0;
  for (scene.Rewind(); NOXMABHLREntity* entity = scene.GetCurrent(); scene.Next()) {
    ++motorState.entityCount;
    EntityBuilder(*this, *entity, callbacks).Build();
  }
  // This waits for all records because both calls look at the cosedges and faces around an edge.
  // Order matters too: a drawable edge marks its faces as strips, which the test of a later edge
  // reads.
  for (NOXcHedge& edge : Edges()) {
    if (const int strength = edge.IsDrawable()) edge.CutFaceBand(strength);
  }
  const bool allClosed = !Entities().Any([](const NOXcEntity& entity) { return !entity.closed; });
  // With no entities `allClosed` is true as well, hence the test for a face. In the other cases
  // the flag keeps its earlier value.
  if (faces.first && allClosed) motorState.modelIsManifold = IsManifold();
}

NOXcNode& NOXcHmodel::NewNode(NOXMABHLRVertex* vertex, const NOXMABMathPoint& point, NodeKind kind) {
  nodes.Append(*new NOXcNode(vertex, point, kind));
  return *nodes.last;
}

NOXcNode* NOXcHmodel::GetNode(NOXMABHLRVertex* vertex) {
  if (!vertex) return nullptr;
  if (!vertex->GetOwner()) vertex->SetOwner(&NewNode(vertex, vertex->GetPoint(), NodeKind::kVertex));
  return static_cast<NOXcNode*>(vertex->GetOwner());
}

NOXcHedge* NOXcHmodel::GetHedge(NOXMABHLREdge* edge) {
  if (!edge) return nullptr;
  if (edge->GetOwner()) return static_cast<NOXcHedge*>(edge->GetOwner());

  NOXcNode* start = GetNode(edge->GetStartVertex());
  NOXcNode* end = GetNode(edge->GetEndVertex());
  Require(start && end);
  auto* record = new NOXcHedge(nullptr, *edge, start, end, edge->GetStartParam(), edge->GetEndParam());
  const int pieceCount = record->firstStretch->BuildPieces();
  if (NOXMABHLRCurve* curve = edge->GetCurve()) {
    const int pieces = PiecesOfWholeCurve(*curve, *record->firstStretch, pieceCount);
    curve->SetDiscretisationCount(kPointsPerPiece * std::max(pieces, 1));
  }
  // From here on, each request for this edge gets this record, so the cosedges of a second face
  // join the same stretch.
  edge->SetOwner(record);
  return record;
}

void NOXcHmodel::ClosePoleGaps(NOXcHface& face) {
  if (!face.firstRegion || !face.firstRegion->firstLoop) return;
  for (NOXcCosedge& cosedge : face.firstRegion->firstLoop->Cosedges()) {
    // A pole stretch has no pcurve, so it is passed over should the walk come round to it.
    if (!cosedge.pcurve) continue;
    const NOXMABSurParam gapStart = cosedge.previous->GetSurfaceParam(cosedge.previous->EndParam());
    const NOXMABSurParam gapEnd = cosedge.GetSurfaceParam(cosedge.StartParam());
    if (face.SameParam(gapStart, gapEnd)) continue;

    // Both ends of the gap were read before this call, which changes `cosedge.previous` to the new
    // pole cosedge.
    InsertPoleStretch(cosedge);
    const NOXMABSurParam farEnd = cosedge.GetSurfaceParam(cosedge.EndParam());
    face.SetPoleSide(gapStart, gapEnd, farEnd);
    face.DetectPole(gapStart, gapEnd, farEnd);
  }
}
