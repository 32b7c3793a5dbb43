#pragma once

#include <string>

#include "host/entity/entity.h"
#include "host/math/interval.h"
#include "host/math/vector.h"

/// One pass over the fields of an entity. A class lists its fields once, in `visit_fields`, in the order of its record:
///
///     void CAMERA::visit_fields(EntityFields& fields) {
///       ENTITY::visit_fields(fields);
///       fields.position(eye_);
///       if (fields.version() >= 1700) fields.pointer(next_);
///     }
///
/// Saving writes each, restoring reads it, and scanning and copying look at the pointers. A restore passes over
/// whatever is left of a record, and raises `kFileCorrupt` for a value or a pointer of the wrong kind.
class EntityFields {
 public:
  enum class Pass { kSave, kRestore, kPointers };

  virtual ~EntityFields() = default;

  bool saving() const { return pass_ == Pass::kSave; }
  bool restoring() const { return pass_ == Pass::kRestore; }
  /// The save version when saving, else the restore version.
  int version() const;

  virtual void integer(int& /*value*/) {}
  /// A finite number.
  virtual void real(double& /*value*/) {}
  /// Not empty, and without white space.
  virtual void word(std::string& /*value*/) {}
  /// The number of the items that follow, each of `valuesPerItem` values. Restoring refuses a count that is negative or
  /// more than the record can hold, so it is safe to allocate by.
  virtual void count(int& value, int /*valuesPerItem*/) { integer(value); }

  void position(NOXposition& value);
  void vector(NOXvector& value);
  /// Start and end: empty, or bounded at both ends.
  void interval(NOXinterval& value);

  /// An enumerator from 0 to `last`.
  template <class Enum>
  void enumerator(Enum& value, Enum last) {
    int number = static_cast<int>(value);
    integer(number);
    if (!restoring()) return;
    require(number >= 0 && number <= static_cast<int>(last));
    value = static_cast<Enum>(number);
  }

  /// A pointer, possibly null, to something that goes wherever the entity goes. While restoring, the entity pointed to
  /// exists but may not have its fields yet.
  template <class Class>
  void pointer(Class*& field) {
    visit(field, Link::kPart);
  }

  /// A pointer to something that the entity only refers to. Unless `saved`, a file gets null in its place.
  template <class Class>
  void reference(Class*& field, bool saved = true) {
    visit(field, saved ? Link::kReference : Link::kUnsavedReference);
  }

  /// Raises `kFileCorrupt` when a restore finds the condition false.
  void require(bool condition) const;

 protected:
  enum class Link { kPart, kReference, kUnsavedReference };

  explicit EntityFields(Pass pass) : pass_(pass) {}

  /// Answers what the field is to point to from now on.
  virtual ENTITY* link(ENTITY* target, Link kind) = 0;

 private:
  template <class Class>
  void visit(Class*& field, Link kind) {
    ENTITY* const target = link(field, kind);
    if (target == field) return;
    field = entity_cast<Class>(target);
    require(field == target);
  }

  Pass pass_;
};
