/*
 * Ties wires, faces, shells and lumps into a body and checks those links. Adding a member sets its
 * upward link first, then stores the list head that the helper returns; removing a face runs the
 * other way round. The upward links double as the owner. A transform belongs to one body, which
 * loses it when another takes its place.
 */
#include "host/topology/body.h"

#include "host/entity/entity_fields.h"
#include "host/topology/member_list.h"

TOLM_DEFINE_ENTITY(WIRE, ENTITY, "wire");
TOLM_DEFINE_ENTITY(SHELL, ENTITY, "shell");
TOLM_DEFINE_ENTITY(LUMP, ENTITY, "lump");
TOLM_DEFINE_ENTITY(BODY, ENTITY, "body");

BODY* WIRE::body() const { return shell_ && shell_->lump() ? shell_->lump()->body() : nullptr; }
ENTITY* WIRE::owner() const { return shell_; }

void WIRE::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(next_);
  fields.pointer(coedge_);
  fields.pointer(shell_);
}

bool WIRE::is_consistent() const { return ENTITY::is_consistent() && shell_ && IsListOf(this, coedge_); }

ENTITY* SHELL::owner() const { return lump_; }

void SHELL::add_face(FACE* face, FACE* after) {
  face->set_shell(this);
  // With faces A, B in the list, adding C after A gives A, C, B and the head stays A; without
  // `after` it gives C, A, B.
  set_face(WithMember(face_, face, after));
}

void SHELL::add_wire(WIRE* wire, WIRE* after) {
  wire->set_shell(this);
  set_wire(WithMember(wire_, wire, after));
}

void SHELL::remove_face(FACE* face) {
  set_face(WithoutMember(face_, face));
  face->set_shell(nullptr);
}

void SHELL::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(next_);
  fields.pointer(face_);
  fields.pointer(wire_);
  fields.pointer(lump_);
}

bool SHELL::is_consistent() const {
  return ENTITY::is_consistent() && lump_ && IsListOf(this, face_) && IsListOf(this, wire_);
}

ENTITY* LUMP::owner() const { return body_; }

void LUMP::add_shell(SHELL* shell) {
  shell->set_lump(this);
  set_shell(WithMember(shell_, shell));
}

void LUMP::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(next_);
  fields.pointer(shell_);
  fields.pointer(body_);
}

bool LUMP::is_consistent() const { return ENTITY::is_consistent() && body_ && IsListOf(this, shell_); }

void BODY::set_transform(TRANSFORM* transform) {
  // Without this test the body would lose the very transform it is about to keep.
  if (transform == transform_) return;
  if (transform_) transform_->lose();
  change(transform_, transform);
  if (transform) transform->set_owner(this);
}

void BODY::add_lump(LUMP* lump) {
  lump->set_body(this);
  set_lump(WithMember(lump_, lump));
}

void BODY::lose() {
  // The transform goes with the body, while the lumps are left to the caller.
  set_transform(nullptr);
  ENTITY::lose();
}

void BODY::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(lump_);
  fields.pointer(transform_);
}

void BODY::fix_common() {
  if (!transform_) return;
  // A transform that already has an owner is refused, so two bodies cannot share one.
  if (transform_->owner()) sys_error(ApiError::kBadTopology);
  transform_->set_owner(this);
}

bool BODY::is_consistent() const { return ENTITY::is_consistent() && IsListOf(this, lump_); }
