#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "host/entity/entity_type.h"
#include "host/services/lists.h"
#include "host/services/outcome.h"

class ATTRIB;
class EntityFields;
class SaveWriter;

/// Base of everything that lives on the kernel's heap, whichever library makes or frees it.
class TOLM_OBJECT {
 public:
  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;
};

/// Which pointers of an entity lead to what is copied with it.
enum class ScanType {
  kAll = 1,
  kWithoutReferences = 2,  ///< Not those listed with `EntityFields::reference`: in the copy they are null.
};

/// Anything that belongs to the model: it is saved, copied, and put back when an API frame fails.
/// Make entities with `new` and end them with `lose`; the kernel owns and frees them. "entity_type.h" shows how to
/// derive a class. Destructors must leave other entities alone.
class ENTITY : public TOLM_OBJECT {
 public:
  static constexpr int kLevel = 0;
  static restore_def definition;

  ENTITY() noexcept;
  /// A new entity: attributes, uses and id are not taken over.
  ENTITY(const ENTITY&) noexcept : ENTITY() {}
  ENTITY& operator=(const ENTITY& other) noexcept;
  virtual ~ENTITY();

  virtual const restore_def& type() const { return definition; }
  virtual std::size_t size() const { return sizeof(ENTITY); }
  const char* type_name() const { return type().name(); }
  /// The type number of the entity's class (level 0), of its ancestor at a positive level, or of the ancestor so many
  /// steps up for a negative one. -1 when there is none.
  int identity(int level = 0) const;
  /// Positive, and the same for all of the entity's life. It is not saved.
  int id() const;

  /// The entity above this one in the model, or null.
  virtual ENTITY* owner() const { return nullptr; }
  /// The first of the entity's attributes.
  ATTRIB* attrib() const { return attrib_; }

  /// Call before changing a field: backs the entity up, once in each API frame.
  void check_valid();
  /// Takes the entity and its attributes out of the model; a second time does nothing. Overriders end by calling their
  /// parent's. The memory stays until an outermost API frame closes.
  virtual void lose();
  bool is_lost() const { return history_.lost; }
  /// Told after a failed frame has put the fields back. Must not fail.
  virtual void roll_notify() noexcept {}

  /// A use-counted entity is shared by those who have called `add`; on others these operations do nothing.
  virtual bool is_use_counted() const { return false; }
  int use_count() const { return uses_; }
  void set_use_count(int count) { change(uses_, count); }
  void add();
  void remove(bool loseIfUnused = true);
  bool deletable() const { return uses_ == 0; }

  /// An entity that is not savable is left out of a file, and pointers to it are written as null.
  virtual bool savable() const { return true; }
  /// Whether a copy is independent of the model that it came from.
  virtual bool is_deepcopyable() const { return true; }

  /// Writes the entity's record; what it points to joins the writer's list.
  void save(SaveWriter& writer) const;
  /// Adds the entities that this one points to.
  void copy_scan(ENTITY_LIST& list, ScanType scan = ScanType::kAll) const;
  /// A new, unused entity of the model with these fields. It points where this one does until `fix_pointers`.
  ENTITY* copy_data() const;
  /// Replaces each pointer to a member of `originals` by the member of `copies` at its index, and any other by null.
  void fix_pointers(const ENTITY_LIST& originals, const ENTITY_LIST& copies);
  /// Every field as it is, in an object that is no part of the model.
  std::unique_ptr<ENTITY> make_copy() const;

  /// Lists the saved fields, the parent's first. Saving, restoring, scanning and fixing all go through it.
  virtual void visit_fields(EntityFields& fields);
  /// Told when a copied or restored entity and all around it have their pointers: takes up uses and ownership.
  virtual void fix_common() {}
  /// False when restored fields contradict each other or their neighbours', which fails the restore.
  virtual bool is_consistent() const;

  /// False when the arguments are of another type or no class of the entity has the method; else the method's answer.
  bool call_method(const METHOD_ID& id, const METHOD_ARGS& arguments);
  /// Writes the fields for a person to read, the parent's first. See "debug.h".
  virtual void debug_ent(std::FILE* file) const;

 protected:
  /// Told to a new copy: resets the fields that a copy does not take over.
  virtual void copy_common() {}

  /// Stores a value, after `check_valid`, unless the field has it already.
  template <class Field, class Value>
  void change(Field& field, const Value& value) {
    if (field == value) return;
    check_valid();
    field = value;
  }

  /// Points a field at another use-counted entity, or at none, and moves the use with it.
  template <class Used>
  void change_use(Used*& field, Used* used, bool loseIfUnused = true) {
    Used* const before = field;
    if (used == before) return;
    change(field, used);
    if (used) used->add();
    if (before) before->remove(loseIfUnused);
  }

 private:
  friend class ATTRIB;
  friend class ChangeRecord;

  /// What the change record keeps in the entity; neither copied nor put back.
  struct History {
    ENTITY* older = nullptr;
    ENTITY* newer = nullptr;
    std::uint64_t madeIn = 0;
    std::uint64_t backedUpIn = 0;
    mutable int id = 0;
    bool owned = false;
    bool lost = false;
  };

  virtual void copy_fields(const ENTITY& from) { *this = from; }
  virtual void take_fields(ENTITY& from) noexcept { *this = from; }

  History history_;
  ATTRIB* attrib_ = nullptr;
  int uses_ = 0;
};

extern restore_def* ENTITY_subclasses;

/// The entity as a `Class`, or null when it is null or of another class.
template <class Class>
Class* entity_cast(ENTITY* entity) {
  return entity && entity->identity(Class::kLevel) == Class::definition.number() ? static_cast<Class*>(entity)
                                                                                 : nullptr;
}

template <>
inline ENTITY* entity_cast<ENTITY>(ENTITY* entity) {
  return entity;
}

/// The last of the entity's chain of owners; the entity itself when it has none, null for null.
ENTITY* get_owner(ENTITY* entity);

/// Raises `kNullEntity` or `kLostEntity`.
void check_entity(const ENTITY* entity);

/// Fails for null. It opens no frame, and is cheap.
outcome api_get_entity_id(const ENTITY* entity, int& id);
