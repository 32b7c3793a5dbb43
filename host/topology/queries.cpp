/*
 * Collects topology entities into lists by walking down from a given entity. Faces and coedges
 * come straight from the traversal templates, edges are reached through coedges, and vertices
 * through edges.
 */
#include "host/topology/queries.h"

#include "host/services/api_frame.h"
#include "host/topology/traversal.h"

void get_faces(ENTITY* entity, ENTITY_LIST& faces) {
  ForEachFace(entity, [&](FACE* face) { faces.add(face); });
}

void get_coedges(ENTITY* entity, ENTITY_LIST& coedges) {
  ForEachCoedge(entity, [&](COEDGE* coedge) { coedges.add(coedge); });
}

void get_edges(ENTITY* entity, ENTITY_LIST& edges) {
  // Covers an edge that has no coedges, which the walk below would miss.
  if (is_EDGE(entity)) edges.add(entity);
  ForEachCoedge(entity, [&](const COEDGE* coedge) { edges.add(coedge->edge()); });
}

void get_vertices(ENTITY* entity, ENTITY_LIST& vertices) {
  if (is_VERTEX(entity)) vertices.add(entity);
  for (const EDGE* edge : members_of<EDGE>(entity, get_edges)) {
    // A closed edge passes the same vertex twice.
    vertices.add(edge->start());
    vertices.add(edge->end());
  }
}

outcome api_get_edges(ENTITY* entity, ENTITY_LIST& edges) {
  return InApiFrame([&] {
    check_entity(entity);
    get_edges(entity, edges);
  });
}

bool is_helix(const EDGE* edge) {
  // A null edge, or one without geometry, answers false.
  return edge && edge->geometry() && edge->geometry()->equation().type() == curve_type::kHelix;
}
