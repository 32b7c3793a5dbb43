/*
 * Changes whole bodies and faces: swaps a transform while the geometry stays put in the world,
 * removes a face, or deletes an entity with its parts. Moving and deleting first gather the
 * topology into a list and then work through it, so links can change on the way. The `api_`
 * functions run the same work inside an API frame and return its outcome.
 */
#include "host/topology/editing.h"

#include "host/entity/attrib.h"
#include "host/services/api_frame.h"
#include "host/topology/queries.h"
#include "host/topology/traversal.h"

namespace {

/// All the topology of a body or a face, from the top down.
ENTITY_LIST TopologyOf(ENTITY* top) {
  ENTITY_LIST all{top};
  const auto add = [&](ENTITY* entity) { all.add(entity); };
  if (const BODY* body = entity_cast<BODY>(top)) {
    for (LUMP* lump : body->lumps()) add(lump);
  }
  ForEachShell(top, add);
  ForEachFace(top, add);
  ForEachLoop(top, add);
  ForEachWire(top, add);
  ForEachCoedge(top, add);
  get_edges(top, all);
  get_vertices(top, all);
  return all;
}

void ReverseLoop(const LOOP* loop) {
  COEDGE* coedge = loop->start();
  do {
    // Read before the links are swapped, or the walk would turn back. The ring a, b, c becomes a,
    // c, b from the same start, with every sense flipped, so each end still meets the next start.
    COEDGE* const next = coedge->next();
    reverse_attrib(coedge);
    coedge->set_next(coedge->previous());
    coedge->set_previous(next);
    coedge->set_sense(!coedge->sense());
    coedge = next;
  } while (coedge != loop->start());
}

/// Moves the geometry that topology holds; what is shared moves once.
class GeometryMover {
 public:
  explicit GeometryMover(const NOXtransf& change) : change_(change) {}

  void Move(ENTITY* entity) {
    if (VERTEX* vertex = entity_cast<VERTEX>(entity)) vertex->set_coords(vertex->coords() * change_);
    if (EDGE* edge = entity_cast<EDGE>(entity)) MoveEdge(*edge);
    if (COEDGE* coedge = entity_cast<COEDGE>(entity)) coedge->set_geometry(nullptr);
    if (const FACE* face = entity_cast<FACE>(entity)) MoveOnce(face->geometry());
    // A mirror swaps left and right, so the loops must turn for the face to stay on the left of
    // its coedges.
    if (const LOOP* loop = entity_cast<LOOP>(entity); loop && change_.reflect()) ReverseLoop(loop);
    trans_attrib(entity, change_);
  }

 private:
  void MoveEdge(EDGE& edge) {
    MoveOnce(edge.geometry());
    // A tolerance of 0.01 becomes 0.02 when the size doubles. The absolute value keeps it from
    // going negative, which the edge check rejects.
    edge.set_tolerance(edge.tolerance() * std::abs(change_.scaling()));
  }

  template <class Geometry>
  void MoveOnce(Geometry* geometry) {
    // Two edges may share a curve; without this test a shift by 5 would move it by 10. An edge
    // without a curve passes null.
    if (!geometry || moved_.contains(geometry)) return;
    moved_.add(geometry);
    geometry->set_shape(geometry->equation().transformed(change_));
  }

  NOXtransf change_;
  ENTITY_LIST moved_;
};

void ChangeBodyTransform(BODY* body, TRANSFORM* transform) {
  check_entity(body);
  if (transform == body->transform()) return;
  NOXtransf change = body->transform() ? body->transform()->transform() : NOXtransf();
  // Raised before anything has moved.
  if (change.shear() || (transform && transform->transform().shear())) sys_error(ApiError::kBadTransform);
  // If the old transform shifts by 5 and the new one by 2, the geometry shifts by 3. A point at 1
  // was at 6 in the world; it becomes 4, and 4 plus 2 is 6 again.
  if (transform) change = change * transform->transform().inverse();
  if (!change.identity()) {
    GeometryMover mover(change);
    for (ENTITY* entity : TopologyOf(body)) mover.Move(entity);
  }
  body->set_transform(transform);
}

/// Gives each of the vertices whose edge is lost another edge of the body, or loses it when there is none.
void MendVertices(const std::vector<VERTEX*>& vertices, ENTITY* body) {
  for (EDGE* edge : members_of<EDGE>(body, get_edges)) {
    for (VERTEX* vertex : {edge->start(), edge->end()}) {
      // A vertex whose edge is still alive keeps it.
      if (vertex->edge()->is_lost()) vertex->set_edge(edge);
    }
  }
  for (VERTEX* vertex : vertices) {
    // No edge of the body took this vertex over in the pass above, so nothing uses it.
    if (vertex->edge()->is_lost()) vertex->lose();
  }
}

void RemoveFace(FACE* face) {
  check_entity(face);
  // Looked up now, because taking the face out cuts its link to the shell.
  BODY* const body = get_owning_body(face);
  const std::vector<VERTEX*> vertices = members_of<VERTEX>(face, get_vertices);
  for (COEDGE* coedge : members_of<COEDGE>(face, get_coedges)) {
    // Kept here because `leave_edge` clears the coedge's pointer.
    EDGE* const edge = coedge->edge();
    coedge->leave_edge();
    coedge->lose();
    if (!edge->coedge()) edge->lose();
  }
  for (LOOP* loop : face->loops()) loop->lose();
  if (face->shell()) face->shell()->remove_face(face);
  face->lose();
  // Has to come last: it relies on the unused edges being marked as lost.
  MendVertices(vertices, body);
}

}  // namespace

outcome api_change_body_trans(BODY* body, TRANSFORM* transform) {
  return InApiFrame([&] { ChangeBodyTransform(body, transform); });
}

outcome api_remove_face(FACE* face) {
  return InApiFrame([&] { RemoveFace(face); });
}

void delete_entity(ENTITY* entity) {
  if (!entity || entity->is_lost()) return;
  // Something that is still owned would leave its owner with a link to a lost entity; attributes
  // are exempt.
  if (entity->owner() && !is_ATTRIB(entity)) sys_error(ApiError::kBadTopology);
  for (ENTITY* part : TopologyOf(entity)) part->lose();
}

outcome api_delete_entity(ENTITY* entity) {
  return InApiFrame([&] { delete_entity(entity); });
}
