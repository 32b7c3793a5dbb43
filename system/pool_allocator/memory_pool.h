#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

/// The flags of a pool of the pool allocator.
enum PoolFlag : std::uint32_t {
  kHeaderInUse = 0x1,  ///< On every sub-pool and pool.
  kLockedPool = 0x8,   ///< Every operation takes the pool's lock: the pool may be shared between threads.
  kPoolObject = 0x10,
  kFlushable = 0x20,
  kVolatile = 0x40,
  kSingleSize = 0x80,            ///< The free-list rework of `Optimize` skips the pool.
  kConstantSubPoolSize = 0x100,  ///< A new sub-pool keeps the last one's size instead of doubling it.
  kNoGrowth = 0x200,             ///< An allocation that finds no block fails instead of adding a sub-pool.
  kGuidedSearch = 0x100000,      ///< Holes, blocks and the largest hole are kept up to date and guide the search.
  kHintFirst = 0x200000,         ///< Search the sub-pool of the last success first.
  kPagedPool = 0x400000,
};

/// The flags that reports show.
inline constexpr std::uint32_t kReportedFlags = 0x3E0;

/// What every pool's `Dump` fills in. Percentages are truncated; occupation is (size - free) x 100 / size.
struct NOXMABPoolStatistics {
  std::uint32_t flags;
  std::uint64_t totalBytes;
  std::uint64_t freeBytes;
  std::uint32_t subPoolCount;
  std::uint64_t largestFree;
  std::uint64_t smallestFree;
  std::uint32_t smallestOccupation;
  std::uint32_t largestOccupation;
  std::uint32_t occupation;
  std::uint64_t holes;
  std::uint64_t blocks;
  std::uint64_t largestHole;
  std::int64_t holeUnknown;  ///< -1 when some sub-pool does not know its largest hole.
};

class NOXMABMemoryPool;
struct PoolBlockHeader;

/// A nested sub-pool's header has the fields of a sub-pool but no class word of its own, so that a sanitizer that
/// checks classes must not check the functions that read it.
#if defined(__clang__) || defined(__GNUC__)
#define TAVIK_READS_NESTED_SUB_POOLS __attribute__((no_sanitize("vptr")))
#else
#define TAVIK_READS_NESTED_SUB_POOLS
#endif

/// A large block carved into smaller ones, each with a 16-byte header that names its sub-pool. The header of every
/// sub-pool after a pool's first; a pool object begins with the same fields. Block sizes count their header.
class NOXMABSubPool {
 public:
  /// Bytes of a sub-pool's header.
  static constexpr std::uint64_t kHeaderBytes = 64;

  NOXMABSubPool() = default;
  virtual int IsPool() const { return 0; }
  /// -1 when every block is free, else 0.
  virtual int IsEmpty() const { return free + kHeaderBytes >= size ? -1 : 0; }
  virtual std::uint64_t GetBlockSize(const void*) const { return 0; }

  NOXMABSubPool* next;
  std::uint64_t size;  ///< Header included.
  std::uint64_t free;  ///< Headers of free blocks included.
  PoolBlockHeader* freeList;
  NOXMABMemoryPool* owner;
  std::uint32_t holes;
  std::uint32_t blocks;
  std::uint32_t largestHole;  ///< 1 when not known.
  std::uint32_t flags;

 protected:
  ~NOXMABSubPool() = default;
};

/// The base of the pool allocator's pools.
class NOXMABMemoryPool : public NOXMABSubPool {
 public:
  int IsPool() const override { return -1; }
  virtual void* Allocate(std::uint64_t bytes, std::uint64_t reserve) = 0;
  /// A block in `hint` (the pool's own sub-pool when null) if one fits, else anywhere.
  virtual void* AllocateNear(std::uint64_t bytes, void* address, NOXMABSubPool* hint) = 0;
  /// `hint`: the sub-pool that owns the block, or null.
  virtual void Free(void* block, NOXMABSubPool* hint) = 0;
  /// Mode bits: 1 destroys, 2 counts the blocks still allocated as leaks, 4 only when the pool is empty. 0, or -1.
  virtual int Flush(std::uint32_t mode) = 0;
  /// Mode bits: 1 releases empty sub-pools, 0x100 reworks the free lists.
  virtual int Optimize(std::uint32_t mode) = 0;
  virtual std::uint64_t GetObjectSize() const = 0;
  /// `stream` or `record` may be null. Flag bits: 1 lists the sub-pools, 2 writes one line.
  virtual void Dump(std::FILE* stream, NOXMABPoolStatistics* record, std::uint32_t flags) = 0;
  virtual int HasUserData() const { return 0; }

  /// The next pool of the process-wide list.
  NOXMABMemoryPool* registryNext = nullptr;

 protected:
  NOXMABMemoryPool() = default;
  ~NOXMABMemoryPool() = default;
};

/// 0, or -1 when the pool is null or keeps no user data.
int SetPoolUserData(NOXMABMemoryPool* pool, std::uintptr_t value);
std::uintptr_t GetPoolUserData(NOXMABMemoryPool* pool);

/// The pool allocator's pools, newest first. Guarded by a lock of its own.
namespace PoolRegistry {
void Add(NOXMABMemoryPool& pool);
void Remove(NOXMABMemoryPool& pool);
/// Calls `visit` for each pool; `visit` must not make or destroy pools.
void ForEach(const std::function<void(NOXMABMemoryPool& pool)>& visit);
/// The pools for which `select` holds, for operations that destroy pools.
std::vector<NOXMABMemoryPool*> Select(const std::function<bool(NOXMABMemoryPool& pool)>& select);
}  // namespace PoolRegistry
