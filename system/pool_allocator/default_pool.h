#pragma once

#include <cstdint>

#include "system/pool_allocator/memory_pool.h"
#include "system/threads/mutex_handle.h"

/// The 16 bytes in front of every block of a default pool.
struct PoolBlockHeader {
  /// Allocated: the owning sub-pool with `kAllocatedBit`, and `kNestedBit` for a nested sub-pool. Free: the next
  /// free block, or null.
  std::uintptr_t first;
  std::uint64_t bytes;  ///< Header included; a multiple of 8.

  static constexpr std::uintptr_t kAllocatedBit = 0x1;
  static constexpr std::uintptr_t kNestedBit = 0x2;

  bool IsAllocated() const { return (first & kAllocatedBit) != 0; }
  NOXMABSubPool* Owner() const { return reinterpret_cast<NOXMABSubPool*>(first & ~std::uintptr_t{3}); }
  PoolBlockHeader* NextFree() const { return reinterpret_cast<PoolBlockHeader*>(first); }
  char* Data() { return reinterpret_cast<char*>(this + 1); }
  PoolBlockHeader* After() { return reinterpret_cast<PoolBlockHeader*>(reinterpret_cast<char*>(this) + bytes); }
  static PoolBlockHeader* Of(void* block) { return static_cast<PoolBlockHeader*>(block) - 1; }
};
static_assert(sizeof(PoolBlockHeader) == 16);

/// A leak counter for all pools: the blocks that a counting flush found still allocated.
std::uint32_t PoolLeakCount();
void CountPoolLeak();

/// The general-purpose pool: a chain of large blocks (sub-pools) from the C run time, each carved by first fit over
/// its own free list. The pool object is the header of its first sub-pool, so it lives inside its own memory: make it
/// with `Create`, end it with `Flush(1)`.
///
/// A block allocated with a reserve becomes a nested sub-pool: the reserve serves later `AllocateNear` calls near the
/// block. With `kLockedPool` every operation holds the pool's lock; without it the pool belongs to one thread.
class NOXMABDefaultMemoryPool final : public NOXMABMemoryPool {
 public:
  /// Bytes of the pool object.
  static constexpr std::uint64_t kObjectBytes = 120;

  /// Null when there is no memory. `bytes` below 32,768 become 32,768; others are rounded down to 1,024.
  static NOXMABDefaultMemoryPool* Create(std::uint64_t bytes, std::uint32_t flags, const char* name);

  int IsEmpty() const override;
  /// The bytes of the block, its header included; 0 for null.
  std::uint64_t GetBlockSize(const void* block) const override;
  /// Null when there is no memory, or when the reserve cannot hold the nested header, the block and one free block.
  void* Allocate(std::uint64_t bytes, std::uint64_t reserve) override;
  void* AllocateNear(std::uint64_t bytes, void* address, NOXMABSubPool* hint) override;
  void Free(void* block, NOXMABSubPool* hint) override;
  int Flush(std::uint32_t mode) override;
  int Optimize(std::uint32_t mode) override;
  std::uint64_t GetObjectSize() const override { return kObjectBytes; }
  void Dump(std::FILE* stream, NOXMABPoolStatistics* record, std::uint32_t flags) override;
  int HasUserData() const override { return -1; }

  /// The statistics-guided search for a block of `need` bytes (its header included) from `start` (the pool when
  /// null), only there when `onlyThis`. Starting from the pool through the whole chain, it tries the sub-pool of the
  /// last success alone first. The block found is taken and marked allocated, so that `Free` releases it; its
  /// sub-pool is answered through `found`. Null when no sub-pool holds such a block; the pool does not grow.
  PoolBlockHeader* SearchWithHint(NOXMABSubPool* start, std::uint64_t need, NOXMABSubPool*& found, bool onlyThis);
  /// -1 when the sub-pool is null or empty or the pool is single-size, else 0 after its free list was reworked.
  int OptimizeSubPool(NOXMABSubPool* subPool);
  std::uint64_t NextSubPoolSize() const;
  /// Bytes that a pool object, a block and a sub-pool header take: 120, 80 and 64.
  static void GetOverheads(std::uint64_t* pool, std::uint64_t* block, std::uint64_t* subPool);
  /// Every block's size is a multiple of this.
  static constexpr std::uint64_t BlockGranularity() { return 8; }
  /// True for a free block's header; false for an allocated one or null.
  static bool IsBlockFree(const PoolBlockHeader* header);
  /// The sub-pool that owns a block; null for null.
  static NOXMABSubPool* OwnerOf(const void* block);
  /// Runs `Dump(stream, record, 0)` on every pool of the process.
  static void DumpAll(std::FILE* stream, NOXMABPoolStatistics* record);
  NOXMABSubPool* Hint() const { return hint_; }

  std::uintptr_t userData = 0;

 private:
  friend class NOXMABSysPoolAllocator;

  NOXMABDefaultMemoryPool(std::uint64_t bytes, std::uint32_t flags, const char* name);
  ~NOXMABDefaultMemoryPool();

  /// Bytes in front of the first block of `subPool`.
  std::uint64_t HeaderBytesOf(const NOXMABSubPool* subPool) const;
  PoolBlockHeader* FirstBlockOf(NOXMABSubPool* subPool) const;
  /// Makes `subPool` one free block.
  void ResetSubPool(NOXMABSubPool* subPool);
  PoolBlockHeader* Search(NOXMABSubPool* start, std::uint64_t need, NOXMABSubPool*& found, bool onlyThis);
  PoolBlockHeader* SearchHintFirst(NOXMABSubPool* start, std::uint64_t need, NOXMABSubPool*& found, bool onlyThis);
  PoolBlockHeader* FirstFit(NOXMABSubPool* start, std::uint64_t need, NOXMABSubPool*& found, bool onlyThis);
  PoolBlockHeader* Find(NOXMABSubPool* start, std::uint64_t need, NOXMABSubPool*& found, bool onlyThis);
  PoolBlockHeader* AddSubPool(std::uint64_t need, NOXMABSubPool*& found);
  void* MakeNested(PoolBlockHeader* block, std::uint64_t bytes, std::uint64_t reserve);
  void ReleaseSubPoolsButOwn();
  void MergeByAddress(NOXMABSubPool* subPool);
  void MergeBySort(NOXMABSubPool* subPool);
  void LockIfShared();
  void UnlockIfShared();

  NOXMABVYXMutexHandle baseMutex_;
  NOXMABSubPool* last_;
  NOXMABSubPool* hint_ = nullptr;
  NOXMABVYXMutexHandle mutex_;
  std::uint64_t padding_ = 0;
};
static_assert(sizeof(NOXMABDefaultMemoryPool) == NOXMABDefaultMemoryPool::kObjectBytes);

/// The address just past the header of `subPool`'s last byte.
inline char* EndOf(NOXMABSubPool* subPool) { return reinterpret_cast<char*>(subPool) + subPool->size; }
