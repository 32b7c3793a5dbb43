#pragma once

#include <string>
#include <string_view>

#include "host/entity/attrib.h"

/// What becomes of a named attribute when its owner is merged with another entity. The kernel merges nothing yet, so
/// the action is kept and saved for the operations that will.
enum class MergeAction { kKeepOne = 0, kKeepKept = 1, kLose = 2, kKeepAll = 3, kKeepLost = 4 };
/// What becomes of a named attribute when its owner's geometry is transformed.
enum class TransformAction { kLose = 0, kKeep = 1 };
/// What a copy of the owner gets: no attribute, or a copy of it.
enum class CopyAction { kLose = 0, kKeep = 1, kCopy = 2 };

/// A mark with a name that anyone may hang on an entity: one party marks entities, another finds them by the name.
class NAMED_ATTRIB : public ATTRIB {
  TOLM_ENTITY_PROTOCOL(NAMED_ATTRIB, ATTRIB)

 public:
  NAMED_ATTRIB() = default;
  NAMED_ATTRIB(ENTITY* owner, std::string_view name, SplitAction split, MergeAction merge, TransformAction transform,
               CopyAction copy);

  const std::string& name() const { return name_; }
  MergeAction merge_owner_action() const { return mergeAction_; }
  TransformAction trans_owner_action() const { return transformAction_; }
  CopyAction copy_owner_action() const { return copyAction_; }

  void trans_owner(const NOXtransf& transform) override;
  bool is_deepcopyable() const override { return copyAction_ != CopyAction::kLose; }
  void visit_fields(EntityFields& fields) override;
  void debug_ent(std::FILE* file) const override;

 private:
  std::string name_;
  MergeAction mergeAction_ = MergeAction::kKeepOne;
  TransformAction transformAction_ = TransformAction::kKeep;
  CopyAction copyAction_ = CopyAction::kCopy;
};
TOLM_DECLARE_ENTITY(NAMED_ATTRIB);

/// Hangs a new attribute of that name on the entity, beside any that it has already.
NAMED_ATTRIB* add_generic_named_attribute(ENTITY* owner, std::string_view name, SplitAction split = SplitAction::kKeep,
                                          MergeAction merge = MergeAction::kKeepOne,
                                          TransformAction transform = TransformAction::kKeep,
                                          CopyAction copy = CopyAction::kCopy);
/// The owner's first attribute of that name, or null (also for a null owner).
NAMED_ATTRIB* find_named_attribute(const ENTITY* owner, std::string_view name);
outcome api_find_named_attribute(const ENTITY* owner, std::string_view name, NAMED_ATTRIB*& found);
/// Loses every attribute of that name on the entity.
void remove_generic_named_attribute(ENTITY* owner, std::string_view name);
