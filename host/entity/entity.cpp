#include "host/entity/entity.h"

#include "host/entity/attrib.h"
#include "host/entity/chain.h"
#include "host/entity/change_record.h"
#include "host/entity/debug.h"

namespace {

constexpr int kNoType = -1;

constinit int entityType = 0;
constinit restore_def* rootTypes = nullptr;

ENTITY* MakeEntity() { return new ENTITY; }

}  // namespace

constinit restore_def* ENTITY_subclasses = nullptr;
restore_def ENTITY::definition("entity", kLevel, nullptr, rootTypes, entityType, &MakeEntity, ENTITY_subclasses);

void* TOLM_OBJECT::operator new(std::size_t size) { return ::operator new(size); }
void TOLM_OBJECT::operator delete(void* memory) noexcept { ::operator delete(memory); }

ENTITY::ENTITY() noexcept { ChangeRecord::instance().enter(*this); }
ENTITY::~ENTITY() { ChangeRecord::instance().leave(*this); }

ENTITY& ENTITY::operator=(const ENTITY& other) noexcept {
  if (this == &other) return *this;
  attrib_ = other.attrib_;
  uses_ = other.uses_;
  return *this;
}

int ENTITY::identity(int level) const {
  const restore_def* ancestor = &type();
  const int wanted = level > 0 ? level : ancestor->level() + level;
  if (wanted < 0 || wanted > ancestor->level()) return kNoType;
  while (ancestor->level() > wanted) ancestor = ancestor->parent();
  return ancestor->number();
}

int ENTITY::id() const {
  if (history_.id == 0) history_.id = ChangeRecord::instance().next_id();
  return history_.id;
}

void ENTITY::check_valid() { ChangeRecord::instance().back_up(*this); }

void ENTITY::lose() {
  while (attrib_) attrib_->lose();
  ChangeRecord::instance().note_loss(*this);
}

void ENTITY::add() {
  if (is_use_counted()) set_use_count(uses_ + 1);
}

void ENTITY::remove(bool loseIfUnused) {
  if (uses_ == 0) return;
  set_use_count(uses_ - 1);
  if (uses_ == 0 && loseIfUnused) lose();
}

ENTITY* ENTITY::copy_data() const {
  ENTITY* const copy = type().make();
  copy->copy_fields(*this);
  copy->uses_ = 0;
  copy->copy_common();
  return copy;
}

std::unique_ptr<ENTITY> ENTITY::make_copy() const {
  std::unique_ptr<ENTITY> copy(type().make());
  ChangeRecord::instance().leave(*copy);
  copy->copy_fields(*this);
  return copy;
}

void ENTITY::visit_fields(EntityFields& fields) { ATTRIB::visit_chain(fields, attrib_); }

bool ENTITY::is_consistent() const {
  return ChainEnds(attrib_, &ATTRIB::next, [this](const ATTRIB* attribute) { return attribute->owner() == this; });
}

bool ENTITY::call_method(const METHOD_ID& id, const METHOD_ARGS& arguments) {
  if (id.argumentTypeName != arguments.type_name()) return false;
  const MethodFunction method = type().find_method(id);
  return method && method(*this, arguments);
}

void ENTITY::debug_ent(std::FILE* file) const {
  debug_pointer("Entity", this, file);
  debug_pointer("Attribute list", attrib_, file);
}

ENTITY* get_owner(ENTITY* entity) {
  while (entity && entity->owner()) entity = entity->owner();
  return entity;
}

void check_entity(const ENTITY* entity) {
  if (!entity) sys_error(ApiError::kNullEntity);
  if (entity->is_lost()) sys_error(ApiError::kLostEntity);
}

outcome api_get_entity_id(const ENTITY* entity, int& id) {
  id = entity ? entity->id() : 0;
  return entity ? outcome() : outcome(ApiError::kNullEntity);
}
