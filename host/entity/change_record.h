#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ENTITY;

/// Owns every entity, and remembers enough of what the open API frames did to undo it.
///
/// Frames are numbered as they begin, and an entity carries the numbers of the frames that made it and that last backed
/// it up. Making an entity therefore records nothing, and changing it costs one copy in each frame at most.
class ChangeRecord {
 public:
  /// Where a frame began.
  struct Mark {
    std::uint64_t outerFrame;  ///< 0 for the outermost frame.
    std::size_t backups;
    std::size_t losses;
  };

  static ChangeRecord& instance();

  Mark begin_frame() noexcept;
  /// Puts the model back as it was when the innermost frame began.
  void undo(const Mark& mark) noexcept;
  /// A nested frame's changes become the outer frame's. The outermost one frees the backups and the lost entities.
  void end_frame(const Mark& mark) noexcept;

  /// Waits for the outermost frame to end, if one is open.
  void free_all_entities() noexcept;

  /// Entities in memory, lost ones that are not yet freed included.
  std::size_t entity_count() const { return entityCount_; }

 private:
  friend class ENTITY;

  struct Backup {
    ENTITY* entity;
    ENTITY* copy;
    std::uint64_t backedUpBefore;
  };

  void enter(ENTITY& entity) noexcept;
  void leave(ENTITY& entity) noexcept;
  void back_up(ENTITY& entity);
  void note_loss(ENTITY& entity);
  int next_id() noexcept;

  void restore_last_backup() noexcept;
  void forget_history() noexcept;

  ENTITY* newest_ = nullptr;  ///< The end of the chain of all entities, which is in the order of their making.
  std::size_t entityCount_ = 0;
  std::vector<Backup> backups_;
  std::vector<ENTITY*> losses_;
  std::uint64_t frame_ = 0;  ///< The innermost open frame, or 0.
  std::uint64_t framesBegun_ = 0;
  int lastId_ = 0;
  bool freeAllPending_ = false;
};
