#pragma once

#include <cstddef>
#include <cstdint>

#include "system/memory/pool/page.h"

class NOXMABVYXemoryPOOL;
class NOXMABVYXPageAllocator;

struct PageLocation {
  NOXMABVYXPageAllocator* region = nullptr;  ///< Null when the address lies in none.
  int index = -1;
  std::uint32_t elementWords = 0;  ///< 0 for a free page.
};

/// One region of a paged pool: a large block from the system that is cut into pages. This record and its tables lie
/// inside the region, in the scraps before and after the whole pages if they fit there.
/// Apart from `GetPage`, which takes it, every operation expects the pool's lock to be held.
class NOXMABVYXPageAllocator {
 public:
  /// A page for blocks of `elementWords`, from a new region if need be. Null when a new region cannot be set up;
  /// raises the internal error when the system has no memory.
  static Page* GetPage(std::uint32_t elementWords, NOXMABVYXemoryPOOL& pool);
  /// Sets a region up in the given memory and adds it to the pool, or answers null.
  static NOXMABVYXPageAllocator* newAllocator(void* start, std::size_t bytes, NOXMABVYXemoryPOOL& pool,
                                              AllocationKind kind);
  static PageLocation FindRegion(const NOXMABVYXemoryPOOL& pool, const void* address);

  static void DeleteAllocator(NOXMABVYXPageAllocator* region, NOXMABVYXemoryPOOL& pool);
  static void DeleteAllObjects(NOXMABVYXemoryPOOL& pool);
  /// Makes every page free and keeps the regions.
  static void ResetAll(NOXMABVYXemoryPOOL& pool);
  static void ReleaseFreeRegions(NOXMABVYXemoryPOOL& pool);

  /// The lowest free page, or null.
  Page* TakePage(std::uint32_t elementWords);
  /// Takes an empty page back. The region is deleted with its last page, unless its pool wants to keep it.
  void ReleasePage(int index, std::uint32_t elementWords);

  std::size_t Bytes() const { return bytes_; }
  std::size_t PagesInUse() const { return usablePages_ - freePages_; }

 private:
  NOXMABVYXPageAllocator() = default;

  static NOXMABVYXPageAllocator* AddRegion(NOXMABVYXemoryPOOL& pool);
  void MarkReservedBits();
  void Reset();
  bool ShouldStayWhenEmpty(std::uint32_t elementWords) const;
  void FreeMemory();

  Page* pages_ = nullptr;
  std::uint32_t pageCount_ = 0;
  std::uint32_t usablePages_ = 0;  ///< The last page is reserved when the tables need it.
  std::uint32_t freePages_ = 0;
  AllocationKind kind_ = AllocationKind::kMalloc;
  bool reported_ = false;  ///< The memory report has seen the region come, and so must see it go.
  NOXMABVYXemoryPOOL* pool_ = nullptr;
  void* start_ = nullptr;
  std::size_t bytes_ = 0;
  std::uint32_t* usedBits_ = nullptr;
  std::uint32_t* reservedBits_ = nullptr;  ///< The bits that stand for no usable page; they always count as used.
  std::uint16_t* sizeClasses_ = nullptr;   ///< The element words of each page; 0 while it is free.
};
