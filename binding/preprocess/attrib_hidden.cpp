/*
 * Implements an attribute that holds an integer flag, is copied when its owner is split, and has
 * the flag reset to 0 by copy_common.
 */
#include "PublicInterfaces/attrib_hidden.h"

#include "host/entity/debug.h"

TOLM_DEFINE_ENTITY(ATTRIB_HIDDEN, ATTRIB_SYS, "hidden");

ATTRIB_HIDDEN::ATTRIB_HIDDEN(ENTITY* owner, int flag) : ATTRIB_SYS(owner), flag_(flag) {
  set_split_owner_action(SplitAction::kCopy);
}

void ATTRIB_HIDDEN::copy_common() {
  ATTRIB_SYS::copy_common();
  flag_ = 0;
}

void ATTRIB_HIDDEN::debug_ent(std::FILE* file) const {
  ATTRIB_SYS::debug_ent(file);
  debug_int("Hidden flag", flag_, file);
}
