#pragma once

#include <string_view>
#include <utility>
#include <vector>

class ENTITY;

/// The arguments of a method that is added to a type of entity at run time.
class METHOD_ARGS {
 public:
  virtual ~METHOD_ARGS() = default;
  virtual std::string_view type_name() const = 0;
};

/// Names such a method. The texts must outlive the type's table.
struct METHOD_ID {
  std::string_view name;
  std::string_view argumentTypeName;

  bool operator==(const METHOD_ID&) const = default;
};

using MethodFunction = bool (*)(ENTITY& entity, const METHOD_ARGS& arguments);

/// One type of entity: its name, number and place in the class tree, and how to make one for restoring.
/// `TOLM_DEFINE_ENTITY` makes it. It only takes the parent's address, so that the order of loading does not matter.
class restore_def {
 public:
  using Factory = ENTITY* (*)();

  /// Joins `siblings`, the parent's list of subclasses, and writes a new type number to `number`.
  restore_def(const char* name, int level, const restore_def* parent, restore_def*& siblings, int& number, Factory make,
              restore_def*& subclasses);
  restore_def(const restore_def&) = delete;
  restore_def& operator=(const restore_def&) = delete;
  ~restore_def();

  const char* name() const { return name_; }
  int number() const { return number_; }
  int level() const { return level_; }
  const restore_def* parent() const { return parent_; }
  /// A new entity with default fields.
  ENTITY* make() const { return make_(); }

  /// The direct subclass of that name, or null.
  const restore_def* find_subclass(std::string_view name) const;

  /// Answers the function that this one replaces, or null.
  MethodFunction add_method(const METHOD_ID& id, MethodFunction function);
  /// The type's own method, else that of its nearest ancestor, else null.
  MethodFunction find_method(const METHOD_ID& id) const;

 private:
  const char* name_;
  int level_;
  int number_;
  const restore_def* parent_;
  Factory make_;
  restore_def*& siblings_;
  restore_def*& subclasses_;
  restore_def* next_;
  std::vector<std::pair<METHOD_ID, MethodFunction>> methods_;
};

// The entity protocol of a class takes three lines:
//
//     class CAMERA : public ENTITY {
//       TOLM_ENTITY_PROTOCOL(CAMERA, ENTITY)
//      public:
//       CAMERA() = default;
//      protected:
//       void visit_fields(EntityFields& fields) override;
//     };
//     TOLM_DECLARE_ENTITY(CAMERA);                    // after the class
//     TOLM_DEFINE_ENTITY(CAMERA, ENTITY, "camera");   // in its source file
//
// The class needs a default constructor that makes no other entity, a copy assignment that copies every field as it is,
// and a move assignment that cannot fail: an entity is backed up and put back with these. The implicit ones will do;
// the copy constructor is never used, and is free to mean something else.

#define TOLM_EXPORT __attribute__((visibility("default")))

#define TOLM_ENTITY_PROTOCOL(CLASS, PARENT)                                                  \
 public:                                                                                     \
  static constexpr int kLevel = PARENT::kLevel + 1;                                          \
  static restore_def definition;                                                             \
  static MethodFunction add_method(const METHOD_ID& id, MethodFunction function) {           \
    return definition.add_method(id, function);                                              \
  }                                                                                          \
  const restore_def& type() const override { return definition; }                            \
  std::size_t size() const override { return sizeof(CLASS); }                                \
                                                                                             \
 private:                                                                                    \
  using self_type = CLASS;                                                                   \
  static ENTITY* make_default() { return new self_type; }                                    \
  void copy_fields(const ENTITY& from) override { *this = static_cast<const CLASS&>(from); } \
  void take_fields(ENTITY& from) noexcept override { *this = static_cast<self_type&&>(from); }

/// Declares `CLASS_TYPE`, `CLASS_subclasses` and `is_CLASS`, which is false for null.
#define TOLM_DECLARE_ENTITY(CLASS)                   \
  TOLM_EXPORT bool is_##CLASS(const ENTITY* entity); \
  extern TOLM_EXPORT int CLASS##_TYPE;               \
  extern TOLM_EXPORT restore_def* CLASS##_subclasses

#define TOLM_DEFINE_ENTITY(CLASS, PARENT, NAME)                                                               \
  constinit int CLASS##_TYPE = 0;                                                                             \
  constinit restore_def* CLASS##_subclasses = nullptr;                                                        \
  bool is_##CLASS(const ENTITY* entity) { return entity && entity->identity(CLASS::kLevel) == CLASS##_TYPE; } \
  restore_def CLASS::definition(NAME, CLASS::kLevel, &PARENT::definition, PARENT##_subclasses, CLASS##_TYPE,  \
                                &CLASS::make_default, CLASS##_subclasses)
