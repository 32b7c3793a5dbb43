#pragma once

#include "host/topology/body.h"

/// Each adds, in the model's order, the entities of its kind that are `entity` or lie below it.
void get_faces(ENTITY* entity, ENTITY_LIST& faces);
/// For an edge: its coedges.
void get_coedges(ENTITY* entity, ENTITY_LIST& coedges);
void get_edges(ENTITY* entity, ENTITY_LIST& edges);
void get_vertices(ENTITY* entity, ENTITY_LIST& vertices);

/// What one of these finds, by its class: `members_of<EDGE>(body, get_edges)`.
template <class Class>
std::vector<Class*> members_of(ENTITY* entity, void (*get)(ENTITY*, ENTITY_LIST&)) {
  ENTITY_LIST found;
  get(entity, found);
  std::vector<Class*> members;
  members.reserve(found.count());
  for (ENTITY* member : found) members.push_back(static_cast<Class*>(member));
  return members;
}

outcome api_get_edges(ENTITY* entity, ENTITY_LIST& edges);
inline void sg_get_edges_of_wire(WIRE* wire, ENTITY_LIST& edges) { get_edges(wire, edges); }

/// The body that the entity is or belongs to, or null.
inline BODY* get_owning_body(ENTITY* entity) { return entity_cast<BODY>(get_owner(entity)); }

bool is_helix(const EDGE* edge);

/// Boxes of the geometry as it is stored, without the body's transform. They are computed at every call.
NOXbox get_edge_box(const EDGE* edge);
NOXbox get_face_box(const FACE* face);
NOXbox get_body_box(const BODY* body);
