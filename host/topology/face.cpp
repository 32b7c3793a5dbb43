/*
 * Manages a face's list of loops and its counted use of a surface, and checks that each loop
 * closes. A loop names its face and one coedge of its ring; the face holds the head of the loop
 * list. Surfaces can be shared, so a face gives up its use rather than losing the surface
 * outright.
 */
#include "host/topology/face.h"

#include "host/entity/attrib.h"
#include "host/entity/entity_fields.h"
#include "host/topology/body.h"
#include "host/topology/member_list.h"

TOLM_DEFINE_ENTITY(LOOP, ENTITY, "loop");
TOLM_DEFINE_ENTITY(FACE, ENTITY, "face");

ENTITY* LOOP::owner() const { return face_; }

void LOOP::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(next_);
  fields.pointer(start_);
  fields.pointer(face_);
}

bool LOOP::is_consistent() const {
  const auto joinsUp = [this](const COEDGE* coedge) {
    const COEDGE* const next = coedge->next();
    // Both edges are tested first because `end` and `start` follow them. Vertices are compared by
    // identity, not position: AB, BC, CA passes, but AB, BC, CD fails at D.
    return coedge->owner() == this && coedge->edge() && next && next->edge() && coedge->end() == next->start();
  };
  return ENTITY::is_consistent() && face_ && start_ && ChainEnds(start_, &COEDGE::next, joinsUp, start_);
}

FACE::FACE(SURFACE* geometry, Sense sense) : sense_(sense) { change_use(surface_, geometry); }

ENTITY* FACE::owner() const { return shell_; }

void FACE::set_geometry(SURFACE* geometry) {
  if (geometry == surface_) return;
  // The attributes hear of the new surface while the face still holds the old one.
  replace_geometry_attrib(this, geometry);
  change_use(surface_, geometry);
}

void FACE::add_loop(LOOP* loop, LOOP* after) {
  loop->set_face(this);
  set_loop(WithMember(loop_, loop, after));
}

void FACE::remove_loop(LOOP* loop) {
  // Unlinked first, and only then does the loop forget its face.
  set_loop(WithoutMember(loop_, loop));
  loop->set_face(nullptr);
}

void FACE::lose() {
  change_use<SURFACE>(surface_, nullptr);
  ENTITY::lose();
}

void FACE::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(next_);
  fields.pointer(loop_);
  fields.pointer(shell_);
  fields.pointer(surface_);
  fields.enumerator(sense_, Sense::kReversed);
  fields.enumerator(sides_, Sidedness::kDoubleSided);
  fields.enumerator(containment_, SheetContainment::kBothInside);
}

void FACE::fix_common() {
  if (surface_) surface_->add();
}

// A surface is required but a shell is not, so a face that stands alone can pass.
bool FACE::is_consistent() const { return ENTITY::is_consistent() && surface_ && IsListOf(this, loop_); }
