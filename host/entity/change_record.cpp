#include "host/entity/change_record.h"

#include <limits>
#include <utility>

#include "host/entity/debug.h"
#include "host/entity/entity.h"

namespace {

constinit ChangeRecord record;

}  // namespace

ChangeRecord& ChangeRecord::instance() { return record; }

ChangeRecord::Mark ChangeRecord::begin_frame() noexcept {
  return {std::exchange(frame_, ++framesBegun_), backups_.size(), losses_.size()};
}

void ChangeRecord::undo(const Mark& mark) noexcept {
  while (backups_.size() > mark.backups) restore_last_backup();
  for (; losses_.size() > mark.losses; losses_.pop_back()) losses_.back()->history_.lost = false;
  while (newest_ && newest_->history_.madeIn >= frame_) delete newest_;
}

void ChangeRecord::restore_last_backup() noexcept {
  const auto [entity, copy, backedUpBefore] = backups_.back();
  backups_.pop_back();
  entity->take_fields(*copy);
  entity->history_.backedUpIn = backedUpBefore;
  entity->roll_notify();
  delete copy;
}

void ChangeRecord::end_frame(const Mark& mark) noexcept {
  frame_ = mark.outerFrame;
  if (frame_ != 0) return;
  forget_history();
  if (freeAllPending_) free_all_entities();
}

void ChangeRecord::forget_history() noexcept {
  for (const Backup& backup : std::exchange(backups_, {})) delete backup.copy;
  for (ENTITY* entity : std::exchange(losses_, {})) delete entity;
}

void ChangeRecord::free_all_entities() noexcept {
  freeAllPending_ = frame_ != 0;
  if (freeAllPending_) return;
  forget_history();
  clear_debug_lists();
  while (newest_) delete newest_;
}

void ChangeRecord::enter(ENTITY& entity) noexcept {
  entity.history_.madeIn = entity.history_.backedUpIn = framesBegun_;
  entity.history_.owned = true;
  entity.history_.older = newest_;
  if (newest_) newest_->history_.newer = &entity;
  newest_ = &entity;
  ++entityCount_;
}

void ChangeRecord::leave(ENTITY& entity) noexcept {
  ENTITY::History& history = entity.history_;
  if (!std::exchange(history.owned, false)) return;
  if (history.older) history.older->history_.newer = history.newer;
  (history.newer ? history.newer->history_.older : newest_) = history.older;
  --entityCount_;
}

void ChangeRecord::back_up(ENTITY& entity) {
  if (entity.history_.backedUpIn >= frame_ || !entity.history_.owned) return;
  std::unique_ptr<ENTITY> copy = entity.make_copy();
  backups_.push_back({&entity, nullptr, entity.history_.backedUpIn});
  backups_.back().copy = copy.release();
  entity.history_.backedUpIn = frame_;
}

void ChangeRecord::note_loss(ENTITY& entity) {
  if (entity.history_.lost || !entity.history_.owned) return;
  losses_.push_back(&entity);
  entity.history_.lost = true;
}

int ChangeRecord::next_id() noexcept {
  if (lastId_ == std::numeric_limits<int>::max()) lastId_ = 0;
  return ++lastId_;
}
