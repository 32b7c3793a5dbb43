/*
 * Remembers which entities were split off which, in a doubly linked chain of annotations whose
 * generations encode the tree of splits. Recording inserts into the chain, the queries read runs
 * of it, and losing a piece repairs links and generations so that the runs stay right.
 */
#include "host/entity/annotation.h"

#include "host/entity/chain.h"
#include "host/entity/entity_fields.h"

TOLM_DEFINE_ENTITY(ANNOTATION, ATTRIB_SYS, "annotation");
TOLM_DEFINE_ENTITY(SPLIT_ANNOTATION, ANNOTATION, "split");

void SPLIT_ANNOTATION::record(ENTITY* from, ENTITY* piece) {
  SPLIT_ANNOTATION* parent = find_attrib<SPLIT_ANNOTATION>(from);
  if (!parent) parent = new SPLIT_ANNOTATION(from);
  auto* const child = new SPLIT_ANNOTATION(piece);
  child->generation_ = parent->generation_ + 1;
  child->previousPiece_ = parent;
  // The child goes directly behind its parent, whose old successor must be read before the parent
  // is relinked. Splitting A off O, then B off O, then C off A gives O 0, B 1, A 1, C 2.
  child->nextPiece_ = parent->nextPiece_;
  if (SPLIT_ANNOTATION* const after = parent->nextPiece_) after->change(after->previousPiece_, child);
  parent->change(parent->nextPiece_, child);
}

ENTITY* SPLIT_ANNOTATION::original() const {
  const SPLIT_ANNOTATION* first = this;
  while (first->previousPiece_) first = first->previousPiece_;
  return first->owner();
}

void SPLIT_ANNOTATION::add_pieces(ENTITY_LIST& pieces) const {
  pieces.add(owner());
  const auto cameFromThis = [this](const SPLIT_ANNOTATION* piece) {
    // What came from a piece is the unbroken run of higher generations behind it: in O 0, B 1, A
    // 1, C 2, B has none and A has C. The first piece takes the whole chain, since once O is lost
    // both B and A stand at 0.
    return piece && (!previousPiece_ || piece->generation_ > generation_);
  };
  for (const SPLIT_ANNOTATION* piece = nextPiece_; cameFromThis(piece); piece = piece->nextPiece_) {
    pieces.add(piece->owner());
  }
}

void SPLIT_ANNOTATION::lose() {
  // Whatever came from this piece must not seem to come from the one before it.
  for (SPLIT_ANNOTATION* piece = nextPiece_; piece && piece->generation_ > generation_; piece = piece->nextPiece_) {
    // In O 0, B 1, A 1, C 2, losing A takes C to 1; left at 2, C would follow B and count as split
    // off it.
    piece->change(piece->generation_, piece->generation_ - 1);
  }
  if (previousPiece_) previousPiece_->change(previousPiece_->nextPiece_, nextPiece_);
  if (nextPiece_) nextPiece_->change(nextPiece_->previousPiece_, previousPiece_);
  change(previousPiece_, nullptr);
  change(nextPiece_, nullptr);
  ANNOTATION::lose();
}

void SPLIT_ANNOTATION::visit_fields(EntityFields& fields) {
  ANNOTATION::visit_fields(fields);
  fields.pointer(previousPiece_);
  fields.pointer(nextPiece_);
  fields.integer(generation_);
}

bool SPLIT_ANNOTATION::is_consistent() const {
  constexpr int kMostGenerations = 1 << 30;
  // The upper bound keeps the increment in record from overflowing an int.
  if (!ANNOTATION::is_consistent() || !owner() || generation_ < 0 || generation_ > kMostGenerations) return false;
  if (nextPiece_ && nextPiece_->previousPiece_ != this) return false;
  if (!previousPiece_) return true;
  if (!previousPiece_->owner() || previousPiece_->owner()->identity() != owner()->identity()) return false;
  const auto anyPiece = [](const SPLIT_ANNOTATION*) { return true; };
  return previousPiece_->nextPiece_ == this && ChainEnds(previousPiece_, &SPLIT_ANNOTATION::previous_piece, anyPiece);
}

ANNOTATION* find_annotation(const ENTITY* entity, bool (*test)(const ENTITY*)) {
  ANNOTATION* annotation = find_attrib<ANNOTATION>(entity);
  while (annotation && !test(annotation)) annotation = find_next_attrib(annotation);
  return annotation;
}

ENTITY* get_original_old_entity_from_splits(const ENTITY* entity) {
  const SPLIT_ANNOTATION* const annotation = find_attrib<SPLIT_ANNOTATION>(entity);
  return annotation ? annotation->original() : nullptr;
}

void get_split_pieces(ENTITY* entity, ENTITY_LIST& pieces) {
  // Added before the lookup, so an entity that was never split still yields itself.
  pieces.add(entity);
  if (const SPLIT_ANNOTATION* annotation = find_attrib<SPLIT_ANNOTATION>(entity)) annotation->add_pieces(pieces);
}
