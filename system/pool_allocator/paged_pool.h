#pragma once

#include <cstdint>

#include "system/pool_allocator/memory_pool.h"
#include "system/threads/mutex_handle.h"

class NOXMABSysPagedMemoryPool;
class NOXMABSysPageAllocator;
struct NOXMABSysPageRegion;

inline constexpr std::uint64_t kPoolPageBytes = 4096;
/// Pages of a region.
inline constexpr std::uint16_t kRegionPages = 128;
/// The page index that means "none" in the free-page chains, and "in use" in a trailer.
inline constexpr std::uint16_t kNoPage = 129;

/// The last 48 bytes of a 4 KB page, which holds elements of one size only.
struct NOXMABSysPageTrailer {
  static constexpr std::uint64_t kOffset = 4048;

  NOXMABSysPagedMemoryPool* owner;
  NOXMABSysPageTrailer* next;
  NOXMABSysPageTrailer* previous;
  char* freeList;
  std::uint16_t pageIndex;
  std::uint16_t elementSize;
  std::uint16_t nextFreePage;
  std::uint16_t freeCount;
  std::uint16_t bump;  ///< Slots handed out from the page start, the region header's included.
  std::uint16_t inRecycleList;
  std::uint32_t unused;

  static NOXMABSysPageTrailer* Of(const void* address);
  char* PageStart() { return reinterpret_cast<char*>(this) - kOffset; }
  NOXMABSysPageRegion* Region();
  /// Slots of the page, the region header's included.
  std::uint32_t Capacity() const;
  std::uint32_t HeaderSlots() const;
  std::uint32_t LiveCount() const { return bump - freeCount; }
  bool IsEmpty() const { return bump == freeCount + HeaderSlots(); }
  void* BumpAllocate();
  /// What `PushFree` made of an element. An element that is refused is left alone.
  enum class FreeCheck {
    kAccepted = 0,
    kNotAnElement = 1,  ///< Null, or off the grid of elements.
    kMisalignedFor2 = 8,
    kMisalignedFor4 = 9,
    kMisalignedFor8 = 10,
  };
  FreeCheck PushFree(char* element);
  void* PopFree();

  /// Slots of a page for elements of `size` bytes, on page 0 of a region or on another page.
  static std::uint32_t CapacityFor(std::uint32_t size, bool firstPage);
};
static_assert(sizeof(NOXMABSysPageTrailer) == 48);

/// Why a page was neither taken nor given back.
enum class PageRefusal {
  kNone = 0,
  kNotThisRegions = 2,  ///< Given back to a region that never handed it out.
  kNotEmpty = 3,        ///< Given back with elements still on it.
  kOtherPools = 4,      ///< Asked of a provider that belongs to another pool.
  kTooLarge = 5,        ///< For elements larger than a page's record of their size can hold.
};

/// A 512 KB block of 128 pages, aligned on 4 KB; its header takes the first slots of page 0.
struct NOXMABSysPageRegion {
  static constexpr std::uint64_t kBytes = kRegionPages * kPoolPageBytes;

  NOXMABSysPageAllocator* provider;
  NOXMABSysPageRegion* next;
  NOXMABSysPageRegion* previous;
  std::uint16_t delta;  ///< 0: regions are always aligned.
  std::uint16_t firstFreePage;
  std::uint16_t freshPages;
  std::uint16_t freePages;

  /// Null when the region has no page left, or refuses one.
  NOXMABSysPageTrailer* TakePage(std::uint32_t size, NOXMABSysPagedMemoryPool* pool, PageRefusal& refusal);
  PageRefusal ReturnPage(NOXMABSysPageTrailer* trailer);
  bool IsEmpty() const { return freePages == kRegionPages; }
  NOXMABSysPageTrailer* TrailerOf(std::uint16_t index) {
    return NOXMABSysPageTrailer::Of(reinterpret_cast<char*>(this) + index * kPoolPageBytes);
  }
};
static_assert(sizeof(NOXMABSysPageRegion) == 32);

/// Hands out pages from its regions. A shared provider serves many pools and belongs to none; a private one serves
/// its pool only. Volatile providers give a region back as soon as all its pages are free. No lock of its own.
class NOXMABSysPageAllocator {
 public:
  enum Mode : std::uint32_t { kShared = 0, kSharedVolatile = 1, kPrivate = 2, kPrivateVolatile = 3 };

  NOXMABSysPageAllocator(NOXMABSysPagedMemoryPool* owner, Mode mode) : owner_(owner), mode_(mode) {}
  NOXMABSysPageAllocator(const NOXMABSysPageAllocator&) = delete;
  NOXMABSysPageAllocator& operator=(const NOXMABSysPageAllocator&) = delete;
  ~NOXMABSysPageAllocator() { ReleaseAllRegions(); }

  /// The shared provider for volatile pools or for the others, made on first use.
  static NOXMABSysPageAllocator& Shared(bool forVolatile);
  /// Releases both shared providers and their regions.
  static void ReleaseShared();

  NOXMABSysPageTrailer* TakePage(std::uint32_t size, NOXMABSysPagedMemoryPool* pool, PageRefusal& refusal);
  NOXMABSysPagedMemoryPool* Owner() const { return owner_; }
  bool IsVolatile() const { return mode_ == kSharedVolatile || mode_ == kPrivateVolatile; }
  /// Gives back every region. The provider then serves any pool, and a shared one leaves its slot, so that the pools
  /// that used it take another: whoever called this then owns it.
  void ReleaseAllRegions();
  /// Gives back the regions whose pages are all free. A provider left without regions deletes itself, and its pool
  /// or the shared slot forgets it: answers whether the provider is still there.
  bool ReleaseEmptyRegions();
  /// A region that just got its first or its last free page moves after the current one.
  void OnPageReturned(NOXMABSysPageRegion& region);
  std::uint32_t RegionCount() const;
  /// Regions of all providers of the process.
  static std::uint32_t LiveRegions();

 private:
  /// Belongs to no pool, and the shared slots no longer name it.
  void ForgetSelf();
  NOXMABSysPageRegion* NewRegion();
  void Append(NOXMABSysPageRegion& region);
  void Unlink(NOXMABSysPageRegion& region);
  void MoveAfterCurrent(NOXMABSysPageRegion& region);

  NOXMABSysPagedMemoryPool* owner_;
  NOXMABSysPageRegion* first_ = nullptr;
  NOXMABSysPageRegion* last_ = nullptr;
  NOXMABSysPageRegion* current_ = nullptr;
  Mode mode_;
};

/// The pool of small elements without headers: each 4 KB page holds elements of one size class (2, 4 or a multiple
/// of 8 bytes, at most 4,040), and its trailer names the pool. With `kLockedPool` or `kFlushable` the pool has a
/// provider of its own, which goes with it.
class NOXMABSysPagedMemoryPool final : public NOXMABMemoryPool {
 public:
  /// Null without memory.
  static NOXMABSysPagedMemoryPool* Create(std::uint32_t flags, const char* name);
  /// Stops the process when the pool still has elements and is not flushable.
  static void Destroy(NOXMABSysPagedMemoryPool* pool);
  /// The owner named by the trailer of the page that holds `address`.
  static std::uintptr_t PageOwnerOf(const void* address);
  /// The size class of a request of `bytes`; 0 when it cannot be served.
  static std::uint32_t SizeClass(std::uint64_t bytes);

  int IsEmpty() const override;
  std::uint64_t GetBlockSize(const void* block) const override;
  void* Allocate(std::uint64_t bytes, std::uint64_t reserve) override;
  void* AllocateNear(std::uint64_t, void*, NOXMABSubPool*) override { return nullptr; }
  void Free(void* block, NOXMABSubPool* hint) override;
  /// 0 when the pool is empty, else -1; an empty pool is destroyed by mode bit 1.
  int Flush(std::uint32_t mode) override;
  int Optimize(std::uint32_t mode) override;
  std::uint64_t GetObjectSize() const override { return sizeof(NOXMABSysPagedMemoryPool); }
  void Dump(std::FILE* stream, NOXMABPoolStatistics* record, std::uint32_t flags) override;

  /// -1 when the size has no entry.
  int IndexOfSize(std::uint32_t size) const;
  std::uint16_t Step() const { return step_; }
  /// The pool's own provider, made again when it went with its last region, or the shared one.
  NOXMABSysPageAllocator& Provider();
  /// A paged block carries no header.
  static constexpr std::uint64_t BlockHeaderBytes() { return 0; }
  std::uint32_t Objects() const { return objects_; }
  /// Takes every page out of the pool's lists and gives it back to its region, which refuses a page that is not
  /// empty: its elements are then lost to the pool. 0.
  int ReleaseAllPages();

 private:
  struct SizeEntry {
    std::uint32_t size;
    NOXMABSysPageTrailer* mainList;
    NOXMABSysPageTrailer* recycleList;
    NOXMABSysPageTrailer* current;
  };

  NOXMABSysPagedMemoryPool(std::uint32_t flags, const char* name);
  ~NOXMABSysPagedMemoryPool();

  std::uint32_t EntryCount() const;
  std::uint32_t ComputedIndex(std::uint32_t size) const;
  /// The entry of `size`, claimed or made; null when the table cannot grow.
  SizeEntry* GetSizeEntry(std::uint32_t size);
  /// Lays the table out again for the registered sizes and `size`; -1 without memory.
  int ResizeSizesTable(std::uint32_t size);
  void* FindFreeObject(SizeEntry& entry);
  void* AllocateOnNewPage(SizeEntry& entry);
  void Link(NOXMABSysPageTrailer*& list, NOXMABSysPageTrailer* after, NOXMABSysPageTrailer* page);
  void RemovePage(SizeEntry& entry, NOXMABSysPageTrailer* page);
  void PushRecycled(SizeEntry& entry, NOXMABSysPageTrailer* page);
  SizeEntry& EntryOf(std::uint32_t size);
  void Count(std::uint32_t size, int objects);
  friend class NOXMABSysPageAllocator;
  bool HasOwnProvider() const { return (flags & (kLockedPool | kFlushable)) != 0; }
  void LockIfShared() const;
  void UnlockIfShared() const;

  NOXMABSysPageAllocator* provider_ = nullptr;  ///< Only the pool's own.
  std::uint64_t pageBytes_ = 0;
  std::uint64_t freeBytes_ = 0;
  SizeEntry* table_ = nullptr;
  std::uint32_t objects_ = 0;
  std::uint64_t usedBytes_ = 0;
  mutable NOXMABVYXMutexHandle mutex_;
  std::uint16_t smallest_ = 0;
  std::uint16_t largest_ = 0;
  std::uint16_t step_ = 0;
};
