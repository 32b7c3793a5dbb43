/*
 * Lets a segment take part in the handling of entities, with each override adding its own step to
 * that of ENTITY_TAVIK.
 */
#include "PublicInterfaces/tavik_segment.h"

#include "host/entity/debug.h"
#include "host/entity/entity_fields.h"

TOLM_DEFINE_ENTITY(TAVIK_SEGMENT, ENTITY_TAVIK, "tavik_segment");

void TAVIK_SEGMENT::lose() {
  // Must come before the base class's lose(), so that the segment unhooks while it is not yet
  // lost.
  unhook();
  ENTITY_TAVIK::lose();
}

void TAVIK_SEGMENT::visit_fields(EntityFields& fields) {
  ENTITY_TAVIK::visit_fields(fields);
  fields.interval(values_.interval);
  fields.enumerator(values_.state, TavikSegSta::kEdge);
  fields.enumerator(values_.visibility, TavikSegVis::kHiddenSmooth);
  fields.pointer(previous_);
  fields.pointer(next_);
}

// When the links disagree, the base class's check is not run.
bool TAVIK_SEGMENT::is_consistent() const { return links_agree() && ENTITY_TAVIK::is_consistent(); }

void TAVIK_SEGMENT::debug_ent(std::FILE* file) const {
  ENTITY_TAVIK::debug_ent(file);
  debug_real("From", start_pt(), file);
  debug_real("To", end_pt(), file);
  debug_int("State", static_cast<int>(state()), file);
  debug_int("Visibility", static_cast<int>(visibility()), file);
  debug_pointer("Next", next_, file);
}
