/*
 * Walks the topology downwards and calls a visitor for the entities of one kind. Each walk first
 * tries `entity` as its own kind, then leans on the walk one level up: coedges come from loops and
 * wires, loops from faces, faces and wires from shells. An entity of an unrelated kind falls
 * through the casts and visits nothing. `visit` is taken by value, so results should go through
 * captured references.
 */
#pragma once

#include "host/topology/body.h"

// Each calls `visit` for the entities of its kind that are `entity` or lie below it, in the model's order.

template <class Visit>
void ForEachShell(ENTITY* entity, Visit visit) {
  const auto visitLump = [&](const LUMP* lump) {
    for (SHELL* shell : lump->shells()) visit(shell);
  };
  if (const BODY* body = entity_cast<BODY>(entity)) {
    for (const LUMP* lump : body->lumps()) visitLump(lump);
  }
  // At most one of these casts succeeds, so the order of the tests does not matter.
  if (const LUMP* lump = entity_cast<LUMP>(entity)) visitLump(lump);
  if (SHELL* shell = entity_cast<SHELL>(entity)) visit(shell);
}

template <class Visit>
void ForEachFace(ENTITY* entity, Visit visit) {
  if (FACE* face = entity_cast<FACE>(entity)) return visit(face);
  ForEachShell(entity, [&](const SHELL* shell) {
    for (FACE* face : shell->faces()) visit(face);
  });
}

template <class Visit>
void ForEachLoop(ENTITY* entity, Visit visit) {
  if (LOOP* loop = entity_cast<LOOP>(entity)) return visit(loop);
  ForEachFace(entity, [&](const FACE* face) {
    for (LOOP* loop : face->loops()) visit(loop);
  });
}

template <class Visit>
void ForEachWire(ENTITY* entity, Visit visit) {
  if (WIRE* wire = entity_cast<WIRE>(entity)) return visit(wire);
  ForEachShell(entity, [&](const SHELL* shell) {
    for (WIRE* wire : shell->wires()) visit(wire);
  });
}

/// For an edge: its coedges.
template <class Visit>
void ForEachCoedge(ENTITY* entity, Visit visit) {
  // Generic, because an edge, a loop and a wire are different classes that all offer `coedges()`.
  const auto visitCoedgesOf = [&](const auto* holder) {
    for (COEDGE* coedge : holder->coedges()) visit(coedge);
  };
  if (COEDGE* coedge = entity_cast<COEDGE>(entity)) return visit(coedge);
  if (const EDGE* edge = entity_cast<EDGE>(entity)) return visitCoedgesOf(edge);
  ForEachLoop(entity, visitCoedgesOf);
  // Both walks are needed, since a shell can hold faces and wires. Coedges of loops thus come
  // before those of wires.
  ForEachWire(entity, visitCoedgesOf);
}
