#pragma once

#include "host/entity/entity.h"

class NOXtransf;

/// What becomes of an attribute when a piece is split off its owner.
enum class SplitAction { kLose = 0, kKeep = 1, kCopy = 2 };

/// Data that hangs on another entity, and is saved, copied and lost with it.
class ATTRIB : public ENTITY {
  TOLM_ENTITY_PROTOCOL(ATTRIB, ENTITY)

 public:
  /// Becomes the owner's last attribute.
  explicit ATTRIB(ENTITY* owner = nullptr);

  ENTITY* owner() const override { return owner_; }
  ATTRIB* next() const { return next_; }

  SplitAction split_owner_action() const { return splitAction_; }
  /// It is not saved: a class sets it in its constructors.
  void set_split_owner_action(SplitAction action) { change(splitAction_, action); }

  /// `piece` has been split off the owner. Follows the split action, which is at first to stay with the owner.
  virtual void split_owner(ENTITY* piece);
  /// The owner's geometry has been transformed.
  virtual void trans_owner(const NOXtransf& /*transform*/) {}
  /// The owner's direction is being reversed.
  virtual void reverse_owner() {}
  /// The owner still has its old geometry, and is about to get this one, which may be null.
  virtual void replace_owner_geometry(ENTITY* /*geometry*/) {}

  void lose() override;
  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;
  void debug_ent(std::FILE* file) const override;

 private:
  friend class ENTITY;

  static void visit_chain(EntityFields& fields, ATTRIB*& first);
  void hook(ENTITY* owner);
  void unhook();

  ENTITY* owner_ = nullptr;
  ATTRIB* next_ = nullptr;
  SplitAction splitAction_ = SplitAction::kKeep;
};
TOLM_DECLARE_ENTITY(ATTRIB);

/// Base of the attributes that the kernel and its components use for their own bookkeeping.
class ATTRIB_SYS : public ATTRIB {
  TOLM_ENTITY_PROTOCOL(ATTRIB_SYS, ATTRIB)

 public:
  explicit ATTRIB_SYS(ENTITY* owner = nullptr) : ATTRIB(owner) {}
};
TOLM_DECLARE_ENTITY(ATTRIB_SYS);

/// The first attribute of a class, or of one derived from it, from `attribute` on. Null when there is none.
template <class Class>
Class* find_attrib_from(ATTRIB* attribute) {
  while (attribute && !entity_cast<Class>(attribute)) attribute = attribute->next();
  return static_cast<Class*>(attribute);
}

/// Null also for a null owner.
template <class Class>
Class* find_attrib(const ENTITY* owner) {
  return owner ? find_attrib_from<Class>(owner->attrib()) : nullptr;
}

template <class Class>
Class* find_next_attrib(const Class* attribute) {
  return find_attrib_from<Class>(attribute->next());
}

/// Every operation that splits a face or an edge calls this once for each new piece. It tells the attributes of
/// `original` and, while the option "annotations" is on, leaves split annotations on both.
void split_attrib(ENTITY* original, ENTITY* piece);

/// Tell every attribute of the owner.
void trans_attrib(ENTITY* owner, const NOXtransf& transform);
void reverse_attrib(ENTITY* owner);
void replace_geometry_attrib(ENTITY* owner, ENTITY* geometry);
