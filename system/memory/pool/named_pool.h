#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "system/memory/pool/locks.h"
#include "system/memory/pool/size_record.h"
#include "system/memory/pools.h"

class NOXMABVYXArrayPool;
class NOXMABVYXPageAllocator;
class PrivateHeap;

/// What class pools and their users ask of a pool.
class NOXMABCGAMEM {
 public:
  /// May raise: see the pool's own.
  virtual ~NOXMABCGAMEM() noexcept(false) = default;

  virtual void Nop() = 0;
  /// Serves a request that the class's own blocks do not suit; null for one that they do.
  virtual void* AllocateOdd(NOXMABVYXNewMetaBloc* classPool, std::size_t bytes) = 0;
  /// False for one of the class's own blocks, which is left for the class pool to release.
  virtual bool FreeOdd(NOXMABVYXNewMetaBloc* classPool, void* block) = 0;
  /// Starts or ends a hold, and answers whether the pool was held.
  virtual bool SetFlag(bool hold) = 0;
  /// Gives memory that holds no live block back to the system.
  virtual void ReleaseUnused() = 0;
};

/// The class pools and the array pool of one group of objects, which can be released in one step.
/// A pool lives from its first use until the memory layer's clean-up.
class NOXMABVYXemoryPOOL final : public NOXMABCGAMEM {
 public:
  /// Takes the current memory settings and joins the list of pools.
  explicit NOXMABVYXemoryPOOL(PoolTag tag);
  NOXMABVYXemoryPOOL(const NOXMABVYXemoryPOOL&) = delete;
  NOXMABVYXemoryPOOL& operator=(const NOXMABVYXemoryPOOL&) = delete;
  /// Leaves the blocks where they are, except in "PERM": static objects may still hold some. Raises the internal
  /// error, once all else is undone, for a pool that is missing from the list of pools.
  ~NOXMABVYXemoryPOOL() noexcept(false) override;

  PoolTag Tag() const { return tag_; }
  PoolType Type() const { return type_; }
  bool IsReleasable() const { return releasable_; }
  /// The pool that was made before this one.
  NOXMABVYXemoryPOOL* Next() const { return next_; }
  /// Oldest first.
  const std::vector<NOXMABVYXPageAllocator*>& Regions() const { return regions_; }
  /// Of the pages in use, or of the chunks.
  std::size_t WordsInUse() const { return wordsInUse_; }
  std::size_t PeakWords() const { return peakWords_; }
  /// All that was taken from the system while statistics were kept.
  std::size_t BytesObtained() const { return bytesObtained_; }

  void Nop() override {}
  void* AllocateOdd(NOXMABVYXNewMetaBloc* classPool, std::size_t bytes) override;
  bool FreeOdd(NOXMABVYXNewMetaBloc* classPool, void* block) override;
  bool SetFlag(bool hold) override;
  void ReleaseUnused() override;
  /// Does nothing for a fixed pool. A held pool keeps its regions.
  void ReleaseAllBlocks();

  NOXMABVYXArrayPool& GetArrayPool();
  static char* NewByteArray(NOXMABVYXemoryPOOL* pool, std::size_t count);

  /// Guards the regions, the array pool and the releases. Null outside a parallel run.
  ServiceLock GetLock() {
    const bool wanted =
        memorySettings.Has(MemoryFlag::kParallelRun) || memorySettings.Has(MemoryFlag::kPoolLocksRequested);
    return wanted ? RequestLock() : nullptr;
  }
  /// The private heap for regions, made on first use; null when regions come from elsewhere.
  PrivateHeap* GetHeap();
  SizeRecord& SizeRecordFor(std::uint32_t words) { return sizeRecords_[words]; }

  /// The run-time blocks of a pool without pages. Raises the internal error when there is no memory.
  std::byte* AllocateChunk(std::size_t bytes);
  void FreeChunk(void* chunk, std::size_t bytes);

  /// Runs the exit functions and the leak checks, then cleans up. Only the first call does.
  static void exit();
  /// Destroys every pool. From then on allocations fail and releases into pools do nothing.
  static void cleanBeforeExit();

 private:
  friend class NOXMABVYXNewMetaBloc;
  friend class NOXMABVYXPageAllocator;

  void ConfigureFixedPool();
  ServiceLock RequestLock();
  AllocationKind RunTimeKind() const;
  void AddWordsInUse(std::size_t words);
  void DestroyHeap(const char* event);
  void DestroyClassPools();

  PoolTag tag_;
  PoolType type_;
  AllocationKind chunkKind_;
  std::size_t regionBytes_;
  bool releasable_ = true;
  bool keepsFreeRegion_ = false;
  bool held_ = false;

  std::size_t bytesObtained_ = 0;
  std::size_t wordsInUse_ = 0;
  std::size_t peakWords_ = 0;

  NOXMABVYXemoryPOOL* next_ = nullptr;
  NOXMABVYXNewMetaBloc* classPools_ = nullptr;
  NOXMABVYXArrayPool* arrayPool_ = nullptr;
  PrivateHeap* heap_ = nullptr;
  ServiceLock lock_ = nullptr;
  std::vector<NOXMABVYXPageAllocator*> regions_;
  std::unordered_set<void*> oddBlocks_;
  std::array<SizeRecord, Page::kWords + 1> sizeRecords_;
};

/// The process's pools.
struct PoolDirectory {
  NOXMABVYXemoryPOOL* newest = nullptr;
  NOXMABVYXArrayPool* geomArrays = nullptr;  ///< Null before its first use and after the clean-up.
  NOXMABVYXArrayPool* tempArrays = nullptr;  ///< Likewise.
};

inline constinit PoolDirectory poolDirectory;

/// Makes the pool "PERM" and, in it, the class pool of the class pools' descriptors.
void NOXMABVYXCreatePermPool();

inline NOXMABVYXArrayPool& CachedArrayPool(NOXMABVYXArrayPool*& cache, PoolTag tag) {
  if (cache == nullptr) [[unlikely]]
    cache = &NOXMABVYXFindOrCreatePool(tag)->GetArrayPool();
  return *cache;
}

inline NOXMABVYXArrayPool& NOXMABVYXGetGeomArrayPool() { return CachedArrayPool(poolDirectory.geomArrays, kGeomPool); }
inline NOXMABVYXArrayPool& NOXMABVYXGetTempArrayPool() { return CachedArrayPool(poolDirectory.tempArrays, kTempPool); }
