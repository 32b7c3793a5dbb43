/*
 * Holds one view as an entity: eye, target and projection number.
 */
#include "PublicInterfaces/tavik_camera.h"

#include "host/entity/debug.h"
#include "host/entity/entity_fields.h"

TOLM_DEFINE_ENTITY(TAVIK_CAMERA, ENTITY_TAVIK, "tavik_camera");

TAVIK_CAMERA::TAVIK_CAMERA(const NOXposition& eye, const NOXposition& target, int perspective)
    : eye_(eye), target_(target), perspective_(perspective) {}

void TAVIK_CAMERA::set_eyepos(const NOXposition& eye) {
  // Checked before the assignment, so a raise here leaves the old eye in place.
  check_valid();
  eye_ = eye;
}

void TAVIK_CAMERA::set_target(const NOXposition& target) {
  check_valid();
  target_ = target;
}

void TAVIK_CAMERA::set_perspective(int perspective) { change(perspective_, perspective); }

// Compares the views, not the entities: two separate cameras with the same view are equal.
bool TAVIK_CAMERA::operator==(const TAVIK_CAMERA& other) const {
  return same_point(eye_, other.eye_) && same_point(target_, other.target_) && perspective_ == other.perspective_;
}

// Saving and restoring share this order, so moving a field changes how existing files are read.
void TAVIK_CAMERA::visit_fields(EntityFields& fields) {
  ENTITY_TAVIK::visit_fields(fields);
  fields.position(eye_);
  fields.position(target_);
  fields.integer(perspective_);
}

void TAVIK_CAMERA::debug_ent(std::FILE* file) const {
  ENTITY_TAVIK::debug_ent(file);
  debug_position("Eye position", eye_, file);
  debug_position("Target position", target_, file);
  debug_int("Perspective", perspective_, file);
}
