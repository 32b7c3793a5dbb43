/*
 * Builds the engine's topology for one kernel body, or for a single face and the pieces split off
 * it. The constructor walks lumps, shells, faces, loops and coedges, and makes each object through
 * the topology factory. Edges are looked up in the object table first, so that coedges of
 * neighbouring faces can share one. On the way the kernel model itself may change: edges without a
 * curve can get a degenerate one, and coedges without a pcurve are given one.
 */
#include "binding/adaptors/kernel_entity.h"

#include "PublicInterfaces/tavik_utils.h"
#include "binding/adaptors/kernel_values.h"
#include "host/pcurves/add_pcurves.h"
#include "host/pcurves/loop_queries.h"
#include "host/topology/queries.h"
#include "host/topology/traversal.h"

namespace {

/// The object table grows from this size as the body needs.
constexpr std::uint32_t kExpectedObjects = 150;
constexpr double kPoleReach = 10 * NOXresabs;

std::vector<FACE*> PiecesOf(FACE& face) {
  return members_of<FACE>(&face, [](ENTITY* whole, ENTITY_LIST& pieces) {
    Tavik_Utils::sg_get_all_split_faces(static_cast<FACE*>(whole), pieces);
  });
}

/// The first loop that is no hole. Null when there is nothing to put in order.
const LOOP* OuterLoopAmongSeveral(const FACE& face) {
  // With a single loop the order cannot matter, so its type is not asked for.
  if (face.loop() == nullptr || face.loop()->next() == nullptr) return nullptr;
  for (const LOOP* loop : face.loops()) {
    if (get_loop_type(loop) != loop_type::kHole) return loop;
  }
  return nullptr;
}

bool IsAtPole(const NOXposition& point, const FACE& face) {
  if (face.geometry() == nullptr) return false;
  const surface& shape = face.geometry()->equation();
  const auto isPoleAtPoint = [&](const NOXpar_pos& corner) {
    // An unbounded range has corners that cannot be evaluated. If only the high corner is
    // infinite, the low one is still tested.
    if (!std::isfinite(corner.u) || !std::isfinite(corner.v)) return false;
    const bool isPole = shape.singular_u(corner.u) || shape.singular_v(corner.v);
    return isPole && distance(shape.eval_position(corner), point) < kPoleReach;
  };
  const NOXpar_box range = shape.param_range();
  return isPoleAtPoint(range.low()) || isPoleAtPoint(range.high());
}

// The curve stays on the kernel edge, so a later walk finds it there. An edge whose ends differ is
// left without one, and the callers then pass over it.
void GiveCurveIfPoint(EDGE& edge) {
  if (same_point(edge.start_pos(), edge.end_pos())) edge.set_geometry(new DEGENERATE(edge.start_pos()));
}

}  // namespace

MABHLREntityTOLM::MABHLREntityTOLM(ENTITY& body, int bodyId, NOXMABHLRContainerEntity* container,
                                   const NOXMABHLRTransformation* transformation)
    : NOXMABHLREntity(&body, bodyId, container, transformation),
      body_(body),
      objects_(kExpectedObjects),
      geoFactory_(objects_),
      topoFactory_(objects_, bodyId, geoFactory_) {
  // Both factories need the transformation before the topology is built, because the adaptors
  // receive it when they are made.
  geoFactory_.SetTransformation(GetTransformation());
  topoFactory_.SetTransformation(GetTransformation());
  BuildTopology();
}

std::intptr_t MABHLREntityTOLM::GetIdentifier() const { return KernelId(body_); }

NOXMABMathBox MABHLREntityTOLM::GetBox() const {
  if (const BODY* body = entity_cast<BODY>(&body_)) return ToEngine(get_body_box(body));
  NOXMABMathBox box;
  for (const NOXMABHLRFace& face : GetFaces()) box.Union(face.GetBox());
  return box;
}

bool MABHLREntityTOLM::IsClosed() const {
  if (!is_BODY(&body_)) return false;
  bool closed = true;
  // One coedge without a partner makes the body open. A body that has no coedges at all counts as
  // closed.
  ForEachCoedge(&body_, [&](const COEDGE* coedge) { closed = closed && coedge->partner() != nullptr; });
  return closed;
}

void MABHLREntityTOLM::BuildTopology() {
  if (FACE* face = entity_cast<FACE>(&body_)) {
    for (FACE* piece : PiecesOf(*face)) AddFace(*piece);
    return;
  }
  const BODY* body = entity_cast<BODY>(&body_);
  Require(body != nullptr);
  for (const LUMP* lump : body->lumps()) AddLump(*lump);
}

void MABHLREntityTOLM::AddLump(const LUMP& lump) {
  for (const SHELL* shell : lump.shells()) AddShell(*shell);
}

void MABHLREntityTOLM::AddShell(const SHELL& shell) {
  for (FACE* face : shell.faces()) AddFace(*face);
  for (WIRE* wire : shell.wires()) AddWire(*wire);
}

void MABHLREntityTOLM::AddFace(FACE& kernelFace) {
  NOXMABHLRFace& face = topoFactory_.MakeFace(kernelFace);
  NOXMABHLREntity::AddFace(face);

  // The loop that is added last is walked first, and the motor takes that one for the outer loop.
  const LOOP* outer = OuterLoopAmongSeveral(kernelFace);
  // With the loops hole A, outer B and hole C, the order of adding is A, C, B. When no outer loop
  // was picked, nothing is held back and the kernel's order stands.
  NOXMABHLRLoop* heldBack = nullptr;
  for (const LOOP* kernelLoop : kernelFace.loops()) {
    NOXMABHLRLoop* loop = MakeLoop(*kernelLoop, face);
    if (kernelLoop == outer) {
      heldBack = loop;
    } else if (loop != nullptr) {
      face.AddLoop(loop);
    }
  }
  if (heldBack != nullptr) face.AddLoop(heldBack);
}

void MABHLREntityTOLM::AddWire(WIRE& wire) {
  for (EDGE* edge : members_of<EDGE>(&wire, get_edges)) {
    // A wire lies on no surface, so there is no pole to test for: coinciding ends are enough.
    if (edge->geometry() == nullptr) GiveCurveIfPoint(*edge);
    if (edge->geometry() != nullptr) FindOrAddEdge(*edge);
  }
}

NOXMABHLRLoop* MABHLREntityTOLM::MakeLoop(const LOOP& kernelLoop, NOXMABHLRFace& face) {
  NOXMABHLRLoop& loop = topoFactory_.MakeLoop();
  for (COEDGE* coedge : kernelLoop.coedges()) {
    EDGE& edge = *coedge->edge();
    // At a pole an edge may shrink to a point and have no curve. It still bounds the face in the
    // parameter plane, so it gets a degenerate curve rather than being dropped from the loop.
    if (edge.geometry() == nullptr && IsAtPole(edge.start_pos(), *kernelLoop.face())) GiveCurveIfPoint(edge);
    if (edge.geometry() != nullptr) loop.AddCoedge(&MakeCoedge(*coedge, face));
  }
  // A loop whose edges were all passed over is reported as null, which `AddFace` leaves out.
  return loop.GetCoedges().IsEmpty() ? nullptr : &loop;
}

NOXMABHLRRingNode& MABHLREntityTOLM::MakeCoedge(COEDGE& coedge, NOXMABHLRFace& face) {
  EDGE& kernelEdge = *coedge.edge();
  // This must come before `MakePCurve`, which answers null for a coedge that has no pcurve.
  if (coedge.geometry() == nullptr && !is_DEGENERATE(kernelEdge.geometry())) sg_add_pcurve_to_coedge(&coedge);

  NOXMABHLREdge& edge = FindOrAddEdge(kernelEdge);
  edge.AddFace(&face, objects_.GetMemoryManager());
  const int sense = coedge.sign_along_curve();
  return topoFactory_.MakeCoedge(geoFactory_.MakePCurve(coedge.geometry(), face.GetSurface(), sense), edge, sense);
}

NOXMABHLREdge& MABHLREntityTOLM::FindOrAddEdge(EDGE& kernelEdge) {
  // The kernel edge's address is the key. For an edge between two faces, the second coedge can
  // thus add its face to the edge made for the first.
  if (NOXMABHLRObject* known = objects_.Find(&kernelEdge)) return static_cast<NOXMABHLREdge&>(*known);
  MABHLREdgeTOLM& edge = topoFactory_.MakeEdge(kernelEdge);
  edge.SetHidden(Tavik_Utils::edge_is_hidden(&kernelEdge));
  AddEdge(edge);
  return edge;
}
