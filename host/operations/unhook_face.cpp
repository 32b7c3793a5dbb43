#include "host/operations/unhook_face.h"

#include <map>

#include "host/services/api_frame.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"

namespace {

bool OnlyThisFaceUses(const EDGE* edge, const FACE* face) {
  for (const COEDGE* coedge : edge->coedges()) {
    if (coedge->face() != face) return false;
  }
  return true;
}

/// The face's side of the topology that it shares with the rest of its body.
class FaceSide {
 public:
  FaceSide(FACE* face, BODY* body) : face_(face) {
    for (EDGE* edge : members_of<EDGE>(body, get_edges)) {
      if (OnlyThisFaceUses(edge, face)) continue;
      for (VERTEX* vertex : {edge->start(), edge->end()}) restEdgeAt_.emplace(vertex, edge);
    }
  }

  /// Moves the face's edges to its side: a new edge for each shared one, new vertices where its edges meet the rest.
  void Separate() {
    for (EDGE* edge : members_of<EDGE>(face_, get_edges)) {
      OnlyThisFaceUses(edge, face_) ? MoveEdge(edge) : CopyEdge(edge);
    }
    // An old vertex may have named one of the edges that left.
    for (auto& [vertex, restEdge] : restEdgeAt_) {
      if (OnlyThisFaceUses(vertex->edge(), face_)) vertex->set_edge(restEdge);
    }
  }

 private:
  VERTEX* FaceVertex(VERTEX* vertex) {
    if (!restEdgeAt_.contains(vertex)) return vertex;
    VERTEX*& own = ownVertex_[vertex];
    if (!own) own = new VERTEX(vertex->coords());
    return own;
  }

  void MoveEdge(EDGE* edge) {
    VERTEX* const start = FaceVertex(edge->start());
    VERTEX* const end = FaceVertex(edge->end());
    edge->set_start(start);
    edge->set_end(end);
    for (VERTEX* vertex : {start, end}) {
      if (!vertex->edge() || !OnlyThisFaceUses(vertex->edge(), face_)) vertex->set_edge(edge);
    }
  }

  void CopyEdge(EDGE* edge) {
    CURVE* const geometry = edge->geometry() ? new CURVE(edge->geometry()->shape()) : nullptr;
    auto* const own =
        new EDGE(FaceVertex(edge->start()), FaceVertex(edge->end()), geometry, edge->curve_range(), edge->sense());
    own->set_tolerance(edge->tolerance());
    for (COEDGE* coedge : members_of<COEDGE>(edge, get_coedges)) {
      if (coedge->face() != face_) continue;
      coedge->leave_edge();
      coedge->join_edge(own);
    }
    // The vertices that the copy made are its own; those it found may still name an edge of the rest.
    for (VERTEX* vertex : {own->start(), own->end()}) {
      if (!OnlyThisFaceUses(vertex->edge(), face_)) vertex->set_edge(own);
    }
  }

  FACE* face_;
  std::multimap<VERTEX*, EDGE*> restEdgeAt_;  ///< The vertices that the rest of the body uses, with one of its edges.
  std::map<VERTEX*, VERTEX*> ownVertex_;
};

void UnhookFace(FACE* face, BODY*& made) {
  check_entity(face);
  SHELL* const shell = face->shell();
  BODY* const from = get_owning_body(face);
  if (!shell || !from) sys_error(ApiError::kBadTopology);
  FaceSide(face, from).Separate();
  shell->remove_face(face);
  if (face->geometry()->use_count() > 1) face->set_geometry(new SURFACE(face->geometry()->shape()));
  auto* const ownShell = new SHELL;
  ownShell->add_face(face);
  auto* const lump = new LUMP;
  lump->add_shell(ownShell);
  auto* const body = new BODY;
  body->add_lump(lump);
  if (from->transform()) body->set_transform(new TRANSFORM(from->transform()->transform()));
  made = body;
}

}  // namespace

outcome api_unhook_face(FACE* face, BODY*& body) {
  BODY* made = nullptr;
  outcome result = InApiFrame([&] { UnhookFace(face, made); });
  if (result.ok()) body = made;
  return result;
}
