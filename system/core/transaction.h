#pragma once

#include <cstdint>

#include "system/core/virtual_root.h"
#include "system/memory/pool_tag.h"
#include "system/memory/pooled.h"

/// Blocks that the class pool of transactions carves at once: a few are open at a time.
inline constexpr int kTransactionsPerChunk = 5;

/// A group of deferred actions of one kind. Closing a transaction hands its actions to the innermost open
/// transaction of the same kind, or, when none is open, runs them, the last added first. Open transactions form one
/// process-wide stack, guarded by the memory layer's global lock when there is one; otherwise they belong to one
/// thread. Actions run on the closing thread, under that lock.
class NOXMABVYXTransaction : public NOXMABVYXVirtual,
                             public Pooled<NOXMABVYXTransaction, kTempPool, kTransactionsPerChunk> {
 public:
  using Action = void (*)();
  using Pooled::operator delete;
  using Pooled::operator new;

  /// The kinds, which are bits of the mask of kinds opened.
  static constexpr std::uint32_t kKinds[] = {1, 32, 512, 1024, 2048, 4096, 8192};

  /// Opens a transaction on top of the stack. Raises the internal error for an unknown kind, and for an exclusive
  /// one while another of its kind is open.
  static NOXMABVYXTransaction* Create(std::uint32_t kind, bool exclusive);
  /// The open transaction of `kind` nearest the top of the stack, or the bottom when `oldest`; null when none.
  static NOXMABVYXTransaction* FindOpen(std::uint32_t kind, bool oldest);
  /// Open transactions, and the room for them.
  static std::uint32_t OpenCount();
  static std::uint32_t StackCapacity();

  NOXMABVYXTransaction(const NOXMABVYXTransaction&) = delete;
  NOXMABVYXTransaction& operator=(const NOXMABVYXTransaction&) = delete;
  /// Closes the transaction when it is still open.
  ~NOXMABVYXTransaction() override;

  /// An action already in the list is not added again.
  void AddAction(Action action);
  /// Hands the actions over or runs them; later closes do nothing.
  virtual void Close();

  std::uint32_t Kind() const { return kind_; }
  std::uint32_t Serial() const { return serial_; }
  std::uint32_t ActionCount() const { return count_; }
  bool IsClosed() const { return closed_; }
  std::size_t StaticByteCount() const override { return sizeof(NOXMABVYXTransaction); }

 private:
  static constexpr std::uint32_t kInlineActions = 2;

  explicit NOXMABVYXTransaction(std::uint32_t kind);

  void ReleaseActions();

  std::uint32_t capacity_ = kInlineActions;
  std::uint32_t count_ = 0;
  Action* actions_ = inline_;
  Action inline_[kInlineActions] = {};
  std::uint32_t serial_;
  std::uint32_t kind_;
  bool closed_ = false;
};
