/*
 * Hangs named marks on entities, finds them by name and takes them off again. Adding never checks
 * for an attribute of the same name, so duplicates can pile up; lookup returns the first match,
 * and removal repeats the lookup until nothing is found.
 */
#include "host/entity/named_attrib.h"

#include "host/entity/debug.h"
#include "host/entity/entity_fields.h"
#include "host/services/api_frame.h"

TOLM_DEFINE_ENTITY(NAMED_ATTRIB, ATTRIB, "named_attrib");

NAMED_ATTRIB::NAMED_ATTRIB(ENTITY* owner, std::string_view name, SplitAction split, MergeAction merge,
                           TransformAction transform, CopyAction copy)
    : ATTRIB(owner), name_(name), mergeAction_(merge), transformAction_(transform), copyAction_(copy) {
  // This class has no field for the split action, so it goes through the inherited setter.
  set_split_owner_action(split);
}

void NAMED_ATTRIB::trans_owner(const NOXtransf&) {
  if (transformAction_ == TransformAction::kLose) lose();
}

void NAMED_ATTRIB::visit_fields(EntityFields& fields) {
  ATTRIB::visit_fields(fields);
  fields.word(name_);
  fields.enumerator(mergeAction_, MergeAction::kKeepLost);
  fields.enumerator(transformAction_, TransformAction::kKeep);
  fields.enumerator(copyAction_, CopyAction::kCopy);
}

void NAMED_ATTRIB::debug_ent(std::FILE* file) const {
  ATTRIB::debug_ent(file);
  debug_string("Name", name_.c_str(), file);
}

NAMED_ATTRIB* add_generic_named_attribute(ENTITY* owner, std::string_view name, SplitAction split, MergeAction merge,
                                          TransformAction transform, CopyAction copy) {
  check_entity(owner);
  return new NAMED_ATTRIB(owner, name, split, merge, transform, copy);
}

NAMED_ATTRIB* find_named_attribute(const ENTITY* owner, std::string_view name) {
  for (auto* found = find_attrib<NAMED_ATTRIB>(owner); found; found = find_next_attrib(found)) {
    if (found->name() == name) return found;
  }
  return nullptr;
}

// A name that isn't there is no failure: `found` is then null.
outcome api_find_named_attribute(const ENTITY* owner, std::string_view name, NAMED_ATTRIB*& found) {
  return InApiFrame([&] {
    check_entity(owner);
    found = find_named_attribute(owner, name);
  });
}

// Each pass searches again from the owner, since the attribute just found is lost and can't be
// stepped on from. The loop ends only because lose() makes that attribute unfindable.
void remove_generic_named_attribute(ENTITY* owner, std::string_view name) {
  while (NAMED_ATTRIB* found = find_named_attribute(owner, name)) found->lose();
}
