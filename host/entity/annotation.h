#pragma once

#include "host/entity/attrib.h"

/// Says how its owner came to be.
class ANNOTATION : public ATTRIB_SYS {
  TOLM_ENTITY_PROTOCOL(ANNOTATION, ATTRIB_SYS)

 public:
  explicit ANNOTATION(ENTITY* owner = nullptr) : ATTRIB_SYS(owner) {}
};
TOLM_DECLARE_ENTITY(ANNOTATION);

/// Hangs on every piece of a face or edge that was split, the original included. The pieces form a chain that begins
/// with the original, in which each is directly followed by all that came from it, the latest split first.
/// A piece that is lost leaves the chain; if it was the first, the next takes its place as the original.
class SPLIT_ANNOTATION : public ANNOTATION {
  TOLM_ENTITY_PROTOCOL(SPLIT_ANNOTATION, ANNOTATION)

 public:
  explicit SPLIT_ANNOTATION(ENTITY* owner = nullptr) : ANNOTATION(owner) {}

  /// Notes that `piece`, which is new, was split off `from`.
  static void record(ENTITY* from, ENTITY* piece);

  /// The entity that the owner was part of before any split.
  ENTITY* original() const;
  /// Adds the owner and everything that was split off it, directly or not.
  void add_pieces(ENTITY_LIST& pieces) const;

  void lose() override;
  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;

 private:
  SPLIT_ANNOTATION* previous_piece() const { return previousPiece_; }

  SPLIT_ANNOTATION* previousPiece_ = nullptr;
  SPLIT_ANNOTATION* nextPiece_ = nullptr;
  int generation_ = 0;  ///< How many splits lie between the original and the owner.
};
TOLM_DECLARE_ENTITY(SPLIT_ANNOTATION);

/// The entity's first annotation that passes the test, such as `is_SPLIT_ANNOTATION`, or null.
ANNOTATION* find_annotation(const ENTITY* entity, bool (*test)(const ENTITY*));

/// What the entity was part of before any split: itself for the piece that kept the object, null if it was never split.
ENTITY* get_original_old_entity_from_splits(const ENTITY* entity);

/// Adds the entity and then everything that was ever split off it, directly or not, the latest split first.
void get_split_pieces(ENTITY* entity, ENTITY_LIST& pieces);
