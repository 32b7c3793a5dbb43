/*
 * Ties results to a body under a placement, with the caller's data. The occurrence owns its
 * transform and marks it as its own; `fix_common` sets that mark again after the fields are
 * filled. User data is not among the visited fields.
 */
#include "PublicInterfaces/tavik_occ.h"

#include "host/entity/debug.h"
#include "host/entity/entity_fields.h"
#include "host/services/versions.h"
#include "host/topology/body.h"

TOLM_DEFINE_ENTITY(TAVIK_OCC, ENTITY_TAVIK, "tavik_occ");

TAVIK_OCC::TAVIK_OCC(BODY* body, TRANSFORM* transform, void* userData) : body_(body), userData_(userData) {
  SetTransform(transform);
}

// The transform is duplicated because it can name only one owner; body and user data are shared.
TAVIK_OCC::TAVIK_OCC(const TAVIK_OCC& other)
    : TAVIK_OCC(other.body_, other.transform_ ? new TRANSFORM(other.transform_->transform()) : nullptr,
                other.userData_) {
  set_use_count(other.use_count());
}

// The old transform is disowned but not lost, unlike in `clean`. Passing the current one again
// works, as its owner is set back last.
void TAVIK_OCC::SetTransform(TRANSFORM* transform) {
  if (transform_) transform_->set_owner(nullptr);
  change(transform_, transform);
  if (transform_) transform_->set_owner(this);
}

void TAVIK_OCC::clean() {
  SetBody(nullptr);
  if (transform_) transform_->lose();
  change(transform_, nullptr);
}

void TAVIK_OCC::lose() {
  clean();
  ENTITY_TAVIK::lose();
}

bool TAVIK_OCC::savable() const { return get_save_version_number() >= kFirstSaveVersion; }

void TAVIK_OCC::visit_fields(EntityFields& fields) {
  ENTITY_TAVIK::visit_fields(fields);
  if (fields.version() < kFirstSaveVersion) return;
  fields.reference(body_);
  fields.pointer(transform_);
  // The count is written but never trusted: the restored edges take their uses again.
  int uses = use_count();
  if (fields.saving()) fields.integer(uses);
}

void TAVIK_OCC::fix_common() {
  if (!transform_) return;
  // An owner already set means another entity claims this transform.
  if (transform_->owner()) sys_error(ApiError::kFileCorrupt);
  transform_->set_owner(this);
}

void TAVIK_OCC::debug_ent(std::FILE* file) const {
  ENTITY_TAVIK::debug_ent(file);
  if (get_restore_version_number() < kFirstSaveVersion) return;
  debug_pointer("Body", body_, file);
  debug_pointer("Transform", transform_, file);
}
