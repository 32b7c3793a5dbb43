/*
 * Maintains the singly linked chain of attributes that hangs on an entity, and tells the
 * attributes what happens to their owner. Hooking appends at the end and unhooking closes the gap.
 * An attribute without an owner has no successor either, which is_consistent checks.
 */
#include "host/entity/attrib.h"

#include "host/entity/annotation.h"
#include "host/entity/chain.h"
#include "host/entity/debug.h"
#include "host/entity/entity_fields.h"
#include "host/services/options.h"

TOLM_DEFINE_ENTITY(ATTRIB, ENTITY, "attrib");
TOLM_DEFINE_ENTITY(ATTRIB_SYS, ATTRIB, "sys");

namespace {

/// An attribute may lose itself when it is told.
template <class Tell>
void TellAttributes(const ENTITY* owner, Tell tell) {
  // The step to the next attribute comes before the call, since unhook clears next_ and the walk
  // would end there.
  for (ATTRIB* attribute = owner->attrib(); attribute;) tell(*std::exchange(attribute, attribute->next()));
}

}  // namespace

ATTRIB::ATTRIB(ENTITY* owner) {
  if (owner) hook(owner);
}

void ATTRIB::hook(ENTITY* owner) {
  ATTRIB* last = owner->attrib_;
  while (last && last->next_) last = last->next_;
  if (last) {
    last->change(last->next_, this);
  } else {
    owner->change(owner->attrib_, this);
  }
  owner_ = owner;
}

void ATTRIB::unhook() {
  if (!owner_) return;
  check_valid();
  if (owner_->attrib_ == this) {
    owner_->change(owner_->attrib_, next_);
  } else {
    // The search has no test for the end of the chain, so this attribute must be in the chain of
    // its owner.
    ATTRIB* before = owner_->attrib_;
    while (before->next_ != this) before = before->next_;
    before->change(before->next_, next_);
  }
  owner_ = next_ = nullptr;
}

void ATTRIB::lose() {
  unhook();
  ENTITY::lose();
}

void ATTRIB::split_owner(ENTITY* piece) {
  if (splitAction_ == SplitAction::kLose) lose();
  if (splitAction_ != SplitAction::kCopy) return;
  auto* const copy = static_cast<ATTRIB*>(copy_data());
  // The copy must not keep links into the original's chain, and hook needs next_ to be null
  // because it appends without setting it.
  copy->attrib_ = copy->next_ = nullptr;
  copy->hook(piece);
  copy->fix_common();
}

void ATTRIB::visit_chain(EntityFields& fields, ATTRIB*& first) {
  if (!fields.saving()) return fields.pointer(first);
  // Passes over attributes that are not savable and leaves the chain itself alone: with A, B, C
  // and only B not savable, A is saved with C as its next.
  ATTRIB* firstSaved = first;
  while (firstSaved && !firstSaved->savable()) firstSaved = firstSaved->next_;
  fields.pointer(firstSaved);
}

void ATTRIB::debug_ent(std::FILE* file) const {
  ENTITY::debug_ent(file);
  debug_pointer("Owner", owner_, file);
  debug_pointer("Next attribute", next_, file);
}

void ATTRIB::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  visit_chain(fields, next_);
  fields.pointer(owner_);
}

bool ATTRIB::is_consistent() const {
  if (!ENTITY::is_consistent()) return false;
  if (!owner_) return !next_;
  bool hooked = false;
  const auto notice = [&](const ATTRIB* attribute) {
    hooked |= attribute == this;
    return true;
  };
  const auto anyOwner = [](const ENTITY*) { return true; };
  // The order matters: hooked is set while ChainEnds walks the attributes, so it can be read only
  // afterwards.
  return ChainEnds(owner_->attrib_, &ATTRIB::next, notice) && hooked && ChainEnds(owner_, &ENTITY::owner, anyOwner);
}

void split_attrib(ENTITY* original, ENTITY* piece) {
  TellAttributes(original, [&](ATTRIB& attribute) { attribute.split_owner(piece); });
  // Recorded last, so annotations that are made here for this split are not themselves told of it.
  if (option_on("annotations")) SPLIT_ANNOTATION::record(original, piece);
}

void trans_attrib(ENTITY* owner, const NOXtransf& transform) {
  TellAttributes(owner, [&](ATTRIB& attribute) { attribute.trans_owner(transform); });
}

void reverse_attrib(ENTITY* owner) {
  TellAttributes(owner, [](ATTRIB& attribute) { attribute.reverse_owner(); });
}

void replace_geometry_attrib(ENTITY* owner, ENTITY* geometry) {
  TellAttributes(owner, [&](ATTRIB& attribute) { attribute.replace_owner_geometry(geometry); });
}
