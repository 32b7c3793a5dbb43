#include "host/entity/copy.h"

#include "host/entity/entity_fields.h"
#include "host/services/api_frame.h"

namespace {

class Scan final : public EntityFields {
 public:
  Scan(ENTITY_LIST& found, ScanType type) : EntityFields(Pass::kPointers), found_(found), type_(type) {}

 private:
  ENTITY* link(ENTITY* target, Link kind) override {
    if (target && (kind == Link::kPart || type_ == ScanType::kAll)) found_.add(target);
    return target;
  }

  ENTITY_LIST& found_;
  ScanType type_;
};

class PointerFix final : public EntityFields {
 public:
  PointerFix(const ENTITY_LIST& originals, const ENTITY_LIST& copies)
      : EntityFields(Pass::kPointers), originals_(originals), copies_(copies) {}

 private:
  ENTITY* link(ENTITY* target, Link) override { return copies_[originals_.lookup(target)]; }

  const ENTITY_LIST& originals_;
  const ENTITY_LIST& copies_;
};

/// The copies come in the order of `originals`, and those of whatever they lead to after them.
ENTITY_LIST CopyWithAllReached(ENTITY_LIST originals, ScanType scan) {
  for (const ENTITY* entity : originals) check_entity(entity);
  for (int i = 0; i < originals.count(); ++i) originals[i]->copy_scan(originals, scan);
  ENTITY_LIST copies;
  for (const ENTITY* original : originals) copies.add(original->copy_data());
  for (ENTITY* copy : copies) copy->fix_pointers(originals, copies);
  for (ENTITY* copy : copies) copy->fix_common();
  return copies;
}

}  // namespace

void ENTITY::copy_scan(ENTITY_LIST& list, ScanType scan) const {
  Scan fields(list, scan);
  const_cast<ENTITY*>(this)->visit_fields(fields);  // This pass writes nothing.
}

void ENTITY::fix_pointers(const ENTITY_LIST& originals, const ENTITY_LIST& copies) {
  check_valid();
  PointerFix fields(originals, copies);
  visit_fields(fields);
}

outcome api_copy_entity_list(const ENTITY_LIST& entities, ENTITY_LIST& copies, ScanType scan) {
  return AppendInApiFrame(nullptr, copies, [&](ENTITY_LIST& made) {
    const ENTITY_LIST all = CopyWithAllReached(entities, scan);
    for (int i = 0; i < entities.count(); ++i) made.add(all[i]);
  });
}

outcome api_copy_entity(ENTITY* entity, ENTITY*& copy) {
  ENTITY* made = nullptr;
  outcome result = InApiFrame([&] { made = CopyWithAllReached({entity}, ScanType::kAll)[0]; });
  if (result.ok()) copy = made;
  return result;
}
