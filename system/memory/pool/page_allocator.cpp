/*
 * Hands out aligned 4096-byte pages from larger regions of system memory. GetPage takes the newest
 * region with a free page or adds one, and TakePage then marks the page as used and records its
 * element size; ReleasePage undoes this and may give the whole region back. A region's record,
 * size table and bitmaps lie inside the memory that they describe, so they vanish with it. GetPage
 * takes the pool lock itself, while the other functions change the pool's list and counters
 * without taking it.
 */
#include "system/memory/pool/page_allocator.h"

#include <algorithm>
#include <bit>
#include <new>
#include <ostream>

#include "system/core/internal_error.h"
#include "system/memory/diagnostics/report.h"
#include "system/memory/diagnostics/statistics.h"
#include "system/memory/pool/named_pool.h"
#include "system/memory/system_memory.h"

namespace {

using Region = NOXMABVYXPageAllocator;

constexpr std::size_t kRecordBytes = 96;
static_assert(sizeof(Region) <= kRecordBytes);

// Wherever 8192 bytes start, they hold either two full pages, or one full page and 4096 bytes
// split between the space before and after it.
constexpr std::size_t kMinRegionBytes = 2 * Page::kBytes;
constexpr std::size_t kMaxRegions = INT16_MAX;
constexpr std::uint32_t kBitsPerWord = 32;
constexpr std::uint32_t kAllBits = ~std::uint32_t{0};

constexpr std::size_t BitmapWords(std::size_t pages) { return (pages + kBitsPerWord - 1) / kBitsPerWord; }
// Page 35 has bit 3 of word 1, since 35 / 32 is 1 and 35 % 32 is 3.
constexpr std::uint32_t BitOf(std::size_t page) { return std::uint32_t{1} << (page % kBitsPerWord); }
constexpr std::uintptr_t AlignUp(std::uintptr_t address, std::size_t unit) {
  return (address + unit - 1) / unit * unit;
}

/// Finds room for a region's record and tables: before its pages, after them, or else in the last page.
class RegionLayout {
 public:
  RegionLayout(void* memory, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    first_ = AlignUp(start, Page::kBytes);
    // Memory that lies within one page has its rounded-down end below first_. Without the maximum,
    // PageCount() would wrap to a huge number instead of giving 0.
    end_ = std::max(first_, (start + bytes) / Page::kBytes * Page::kBytes);
    if (PageCount() == 0) return;
    spaces_[0] = {start, first_};
    spaces_[1] = {end_, start + bytes};
    // A lone page is not offered for tables, since no page would be left for blocks.
    if (PageCount() > 1) spaces_[2] = {end_ - Page::kBytes, end_};
  }

  Page* FirstPage() const { return reinterpret_cast<Page*>(first_); }
  std::size_t PageCount() const { return (end_ - first_) / Page::kBytes; }
  std::size_t UsablePages() const { return PageCount() - (lastPageTaken_ ? 1 : 0); }

  /// Null when there is no room.
  void* Place(std::size_t bytes) {
    // The first space with room wins, so the pieces of one region may lie in different spaces. For
    // 65543 bytes that start on a page boundary, the 7 bytes after the 16 pages are too few, so
    // the tables go into the last page and 15 pages remain usable.
    for (Space& space : spaces_) {
      const std::uintptr_t place = AlignUp(space.next, kWordBytes);
      if (place + bytes > space.end) continue;
      space.next = place + bytes;
      if (place >= first_ && place < end_) lastPageTaken_ = true;
      return reinterpret_cast<void*>(place);
    }
    return nullptr;
  }

 private:
  struct Space {
    std::uintptr_t next = 0;
    std::uintptr_t end = 0;
  };

  std::uintptr_t first_;
  std::uintptr_t end_;
  Space spaces_[3];
  bool lastPageTaken_ = false;
};

// Always answers null, so that newAllocator can return it directly; AddRegion then gives the
// memory back.
Region* RefuseRegion(const char* message) {
  if (std::ostream* messages = CallInstrumentation(&NOXMABMathODT::GetMessageStream)) *messages << message << '\n';
  NOXMABVYXBreakHook();
  return nullptr;
}

struct RawRegion {
  void* start;
  std::size_t bytes;
  AllocationKind kind;
};

/// Settles for less and less, and in the end tries `malloc`.
RawRegion ObtainMemory(std::size_t wanted, AllocationKind kind, PrivateHeap* heap) {
  std::size_t bytes = kind == AllocationKind::kOperatorNew ? wanted / kWordBytes * kWordBytes : wanted;
  // A wish for 65543 bytes is tried as 65543, 32771, 16385 and 8192. The first size is tried even
  // if it is below the minimum.
  do {
    if (void* start = TakeSystemMemory(bytes, kind, heap)) return {start, bytes, kind};
    bytes /= 2;
  } while (bytes >= kMinRegionBytes);
  // Failure of malloc itself ends in the internal error, so the recursion goes one level deep at
  // most and a null start is not returned.
  Require(kind != AllocationKind::kMalloc);
  return ObtainMemory(wanted, AllocationKind::kMalloc, nullptr);
}

}  // namespace

Page* NOXMABVYXPageAllocator::GetPage(std::uint32_t elementWords, NOXMABVYXemoryPOOL& pool) {
  const HeldLock lock(pool.GetLock());
  // The search runs from the newest region to the oldest.
  const auto roomy = std::find_if(pool.regions_.rbegin(), pool.regions_.rend(),
                                  [](const Region* region) { return region->freePages_ != 0; });
  Region* region = roomy != pool.regions_.rend() ? *roomy : AddRegion(pool);
  return region != nullptr ? region->TakePage(elementWords) : nullptr;
}

Region* NOXMABVYXPageAllocator::AddRegion(NOXMABVYXemoryPOOL& pool) {
  // The kind that comes back may differ from the pool's. It is kept in the record because the
  // memory must be returned by the same means.
  const auto [start, bytes, kind] = ObtainMemory(pool.regionBytes_, pool.chunkKind_, pool.GetHeap());
  Region* region = newAllocator(start, bytes, pool, kind);
  if (region == nullptr) {
    ReturnSystemMemory(start, kind, pool.heap_);
  } else if (memorySettings.Has(MemoryFlag::kKeepStatistics)) {
    NOXMABVYXCountObtainedRegion();
    pool.bytesObtained_ += bytes;
    // FreeMemory reports the release only if this is set, so that reported gains and losses match.
    region->reported_ = IsMemoryReportOn();
    NOXMABVYXReportAllocation(bytes, pool.tag_.text);
  }
  return region;
}

Region* NOXMABVYXPageAllocator::newAllocator(void* start, std::size_t bytes, NOXMABVYXemoryPOOL& pool,
                                             AllocationKind kind) {
  if (pool.regions_.size() == kMaxRegions) {
    return RefuseRegion("<**Mathematics/MABVYXKernel.m**  allocation failed MaxPageAllocators");
  }
  RegionLayout layout(start, bytes);
  const std::size_t words = BitmapWords(layout.PageCount());
  const std::size_t classBytes = layout.PageCount() * sizeof(std::uint16_t);
  const std::size_t bitmapBytes = 2 * words * sizeof(std::uint32_t);
  // The tables must fit into a single page, because the last page may be the only room for them. A
  // region of 1771 pages gives 4094 and passes; 1772 pages give 4096 and are refused.
  if (kRecordBytes + classBytes + bitmapBytes + kWordBytes >= Page::kBytes) {
    return RefuseRegion("<** NOT YET IMPLEMENTED ** NOXMABVYXPageAllocator::newAllocator");
  }
  void* record = layout.Place(kRecordBytes);
  auto* sizeClasses = static_cast<std::uint16_t*>(layout.Place(classBytes));
  auto* bitmaps = static_cast<std::uint32_t*>(layout.Place(bitmapBytes));
  if (record == nullptr || sizeClasses == nullptr || bitmaps == nullptr) {
    return RefuseRegion("<** NOXMABVYXPageAllocator::newAllocator() *** INTERNAL ERROR ***");
  }

  auto* region = new (record) Region;
  region->pages_ = layout.FirstPage();
  region->pageCount_ = static_cast<std::uint32_t>(layout.PageCount());
  region->usablePages_ = static_cast<std::uint32_t>(layout.UsablePages());
  region->kind_ = kind;
  region->pool_ = &pool;
  region->start_ = start;
  region->bytes_ = bytes;
  region->usedBits_ = bitmaps;
  region->reservedBits_ = bitmaps + words;
  region->sizeClasses_ = sizeClasses;
  // Reset copies the reserved bits into the used ones, so they have to be marked first.
  region->MarkReservedBits();
  region->Reset();
  pool.regions_.push_back(region);
  return region;
}

void NOXMABVYXPageAllocator::MarkReservedBits() {
  const std::size_t words = BitmapWords(pageCount_);
  std::fill_n(reservedBits_, words, 0);
  // The reserved bits cover a page taken by tables and the bits past the last page, so TakePage
  // cannot choose them. With 16 pages, 15 of them usable, bits 15 to 31 are set.
  for (std::size_t page = usablePages_; page < words * kBitsPerWord; ++page) {
    reservedBits_[page / kBitsPerWord] |= BitOf(page);
  }
}

void NOXMABVYXPageAllocator::Reset() {
  std::copy_n(reservedBits_, BitmapWords(pageCount_), usedBits_);
  std::fill_n(sizeClasses_, pageCount_, 0);
  freePages_ = usablePages_;
  // The poison stops at the usable pages, because the tables may lie in the page after them.
  Poison(pages_, usablePages_ * Page::kBytes);
}

PageLocation NOXMABVYXPageAllocator::FindRegion(const NOXMABVYXemoryPOOL& pool, const void* address) {
  for (auto region = pool.regions_.rbegin(); region != pool.regions_.rend(); ++region) {
    // For an address below the region the unsigned subtraction wraps to a huge index, so one
    // comparison checks both ends. A page that is not in use is still found, with size class 0.
    const std::uintptr_t index = Page::Number(address) - Page::Number((*region)->pages_);
    if (index < (*region)->pageCount_) return {*region, static_cast<int>(index), (*region)->sizeClasses_[index]};
  }
  return {};
}

Page* NOXMABVYXPageAllocator::TakePage(std::uint32_t elementWords) {
  // This check also bounds the search below, which would run past the bitmap if every bit were
  // set.
  if (freePages_ == 0) return nullptr;
  std::size_t word = 0;
  while (usedBits_[word] == kAllBits) ++word;
  // If word 0 is full and word 1 ends in binary 0111, the index is 32 + 3 = 35.
  const std::size_t index = word * kBitsPerWord + std::countr_one(usedBits_[word]);
  usedBits_[word] |= BitOf(index);
  sizeClasses_[index] = static_cast<std::uint16_t>(elementWords);
  --freePages_;
  pool_->AddWordsInUse(Page::kBytes / kWordBytes);

  Page& page = pages_[index];
  // Only the footer becomes accessible here; the blocks stay poisoned.
  Unpoison(std::end(page.blocks), Page::kBytes - sizeof page.blocks);
  page.ResetFooter();
  return &page;
}

void NOXMABVYXPageAllocator::ReleasePage(int index, std::uint32_t elementWords) {
  Require(static_cast<std::uint32_t>(index) < usablePages_);
  std::uint32_t& usedWord = usedBits_[index / kBitsPerWord];
  // The used bit catches a page released twice, and the other two tests a wrong size or a page
  // with live blocks.
  Require((usedWord & BitOf(index)) != 0 && sizeClasses_[index] == elementWords && pages_[index].blocksInUse == 0);

  // The size record must drop the page before it is marked free, or it could still offer blocks
  // from it.
  pool_->SizeRecordFor(elementWords).Forget(pages_[index]);
  usedWord &= ~BitOf(index);
  sizeClasses_[index] = 0;
  ++freePages_;
  pool_->wordsInUse_ -= Page::kBytes / kWordBytes;
  // This comes last because it may free the region, and this object with it.
  if (PagesInUse() == 0 && !ShouldStayWhenEmpty(elementWords)) DeleteAllocator(this, *pool_);
}

// A pool of short-lived objects would otherwise have to get the region back for the very next one.
bool NOXMABVYXPageAllocator::ShouldStayWhenEmpty(std::uint32_t elementWords) const {
  if (pool_->held_) return true;
  if (!pool_->keepsFreeRegion_ || pool_->SizeRecordFor(elementWords).HasCurrentPage()) return false;
  // An empty region stays only if no other region of the pool has a free page, so spare regions do
  // not pile up.
  return std::none_of(pool_->regions_.begin(), pool_->regions_.end(),
                      [this](const Region* other) { return other != this && other->freePages_ != 0; });
}

void NOXMABVYXPageAllocator::FreeMemory() {
  const Region record = *this;  // It is about to go with the memory that it lies in.
  // The whole range is unpoisoned first, since its next user knows nothing of the old poison.
  Unpoison(record.start_, record.bytes_);
  ReturnSystemMemory(record.start_, record.kind_, record.pool_->heap_);
  if (record.reported_) NOXMABVYXReportRelease(record.bytes_, record.pool_->tag_.text);
}

void NOXMABVYXPageAllocator::DeleteAllocator(Region* region, NOXMABVYXemoryPOOL& pool) {
  Require(std::erase(pool.regions_, region) == 1);
  region->FreeMemory();
  // The heap goes after its last region, because FreeMemory still needs it.
  if (pool.regions_.empty()) pool.DestroyHeap("NOXMABVYXPageAllocator::DeleteAllocator(HeapDestroy)");
}

void NOXMABVYXPageAllocator::DeleteAllObjects(NOXMABVYXemoryPOOL& pool) {
  while (!pool.regions_.empty()) {
    Region* region = pool.regions_.back();
    pool.regions_.pop_back();
    region->FreeMemory();
  }
  pool.DestroyHeap("NOXMABVYXPageAllocator::DeleteAllObjects(HeapDestroy)");
}

void NOXMABVYXPageAllocator::ResetAll(NOXMABVYXemoryPOOL& pool) {
  for (Region* region : pool.regions_) region->Reset();
}

void NOXMABVYXPageAllocator::ReleaseFreeRegions(NOXMABVYXemoryPOOL& pool) {
  // DeleteAllocator erases from the list, and counting down keeps the indexes still to be visited
  // valid. Neither a hold nor keepsFreeRegion_ spares an empty region here.
  for (std::size_t index = pool.regions_.size(); index-- > 0;) {
    if (pool.regions_[index]->PagesInUse() == 0) DeleteAllocator(pool.regions_[index], pool);
  }
}
