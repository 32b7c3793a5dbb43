/*
 * Keeps the results of one view on an entity: a camera, a list of edge records and a token. An
 * owner may carry several such attributes, so the lookup walks them until the token matches, and
 * gives null if none does.
 */
#include "PublicInterfaces/attrib_tavik_vw.h"

#include "host/entity/debug.h"
#include "host/entity/entity_fields.h"
#include "host/services/versions.h"

TOLM_DEFINE_ENTITY(ATTRIB_TAVIK_VW, ATTRIB_TAVIK, "tavik_vw");

ATTRIB_TAVIK_VW::ATTRIB_TAVIK_VW(ENTITY* owner, TAVIK_CAMERA* camera, TAVIK_EDGE* edges, int token, bool ofOccurrences,
                                 bool savable)
    : ATTRIB_TAVIK(owner),
      camera_(camera),
      edges_(edges),
      token_(token),
      ofOccurrences_(ofOccurrences),
      savable_(savable) {}

ATTRIB_TAVIK_VW* ATTRIB_TAVIK_VW::attrib(const ENTITY* owner, int token) {
  auto* attribute = find_attrib<ATTRIB_TAVIK_VW>(owner);
  while (attribute && attribute->view() != token) attribute = find_next_attrib(attribute);
  return attribute;
}

void ATTRIB_TAVIK_VW::clean() {
  while (TAVIK_EDGE* const head = edges_) {
    // The list moves on before the head is lost, so that edges_ does not point to a lost record.
    set_edge_list(head->unhook());
    head->lose();
  }
}

bool ATTRIB_TAVIK_VW::savable() const {
  return savable_ && (!ofOccurrences_ || get_save_version_number() >= TAVIK_OCC::kFirstSaveVersion);
}

void ATTRIB_TAVIK_VW::visit_fields(EntityFields& fields) {
  // Saving and restoring share this one sequence, so a change in the order of the fields changes
  // the file format.
  ATTRIB_TAVIK::visit_fields(fields);
  fields.pointer(camera_);
  fields.pointer(edges_);
  if (fields.restoring() && edges_) fields.require(edges_->claim_as_head());
  fields.integer(token_);
}

void ATTRIB_TAVIK_VW::copy_common() {
  // A copy starts with these two values, whatever the original had.
  ofOccurrences_ = false;
  savable_ = true;
}

bool ATTRIB_TAVIK_VW::is_consistent() const {
  return camera_ && !(edges_ && edges_->previous()) && ATTRIB_TAVIK::is_consistent();
}

void ATTRIB_TAVIK_VW::debug_ent(std::FILE* file) const {
  ATTRIB_TAVIK::debug_ent(file);
  debug_pointer("Camera", camera_, file);
  debug_pointer("TAVIK_Edge", edges_, file);
  debug_int("View_Token", token_, file);
}
