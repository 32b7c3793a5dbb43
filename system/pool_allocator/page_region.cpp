/*
 * Cuts large aligned regions into pages, and pages into elements of one size. A provider keeps its
 * regions in a doubly linked list and searches them for a page from the current one on; the page's
 * trailer then hands out elements by a bump index or from a list of freed ones. Address arithmetic
 * ties the levels together: masking an element's address finds its page, and the page index finds
 * the region. A returned page is reported up to the provider, which may free the region. Nothing
 * here takes a lock, and only the count of live regions is atomic, so callers must serialize their
 * use of a provider.
 */
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "system/platform/sanitizer.h"
#include "system/pool_allocator/paged_pool.h"
#include "system/pool_allocator/pool_allocator.h"

namespace {

constexpr std::uint64_t kTrailerBytes = sizeof(NOXMABSysPageTrailer);
// A freed element holds the link in bytes 0 and 1, this mark in bytes 2 and 3, and `kFarMark` in
// bytes 4 to 7, as far as its size has room. `PopFree` takes a changed mark as a sign that the
// element was overwritten.
constexpr std::uint16_t kNextMark = 0xBEEF;
constexpr std::uint32_t kFarMark = 0xABADDEAD;

constexpr std::uint32_t CeilDiv(std::uint32_t value, std::uint32_t divisor) { return (value + divisor - 1) / divisor; }

constinit NOXMABSysPageAllocator* sharedProviders[2] = {nullptr, nullptr};
constinit std::atomic<std::uint32_t> liveRegions{0};

// The region must be unlinked first. The poison is lifted before the memory goes back, because the
// C run time may reuse it for something else.
void FreeRegion(NOXMABSysPageRegion* region) {
  Unpoison(region, NOXMABSysPageRegion::kBytes);
  std::free(region);
  --liveRegions;
}

}  // namespace

// Works for any address inside a page, because pages are aligned to their own size.
NOXMABSysPageTrailer* NOXMABSysPageTrailer::Of(const void* address) {
  const auto page = reinterpret_cast<std::uintptr_t>(address) & ~(kPoolPageBytes - 1);
  return reinterpret_cast<NOXMABSysPageTrailer*>(page + kOffset);
}

// The pages of a region are contiguous and its header opens page 0, so stepping back `pageIndex`
// pages reaches it.
NOXMABSysPageRegion* NOXMABSysPageTrailer::Region() {
  return reinterpret_cast<NOXMABSysPageRegion*>(PageStart() - pageIndex * kPoolPageBytes);
}

// The result counts slots from the start of the page, so on page 0 it includes those under the
// region header. `size` must not be 0; a size too large to leave a slot beside the reserved bytes
// gives 0.
std::uint32_t NOXMABSysPageTrailer::CapacityFor(std::uint32_t size, bool firstPage) {
  const std::uint32_t slots = static_cast<std::uint32_t>(kPoolPageBytes) / size;
  // Page 0 also keeps a copy of the region's delta in front of its trailer.
  const std::uint32_t reserved = firstPage ? 52 : 48;
  const std::uint32_t room = firstPage ? 56 : 48;
  const std::uint32_t taken = CeilDiv(reserved, size);
  if (taken > slots) return 0;
  std::uint32_t capacity = slots - taken;
  // Rounding the reserved bytes up to whole slots can give away one slot too many; it is won back
  // when the bytes behind it still exceed `room`. For size 40 on a page of 4,096 bytes: 102 slots
  // less 2 give 100, and 101 x 40 leaves 56, so a later page holds 101 (56 > 48) but page 0 stays
  // at 100.
  if (kPoolPageBytes > (capacity + 1) * static_cast<std::uint64_t>(size) &&
      kPoolPageBytes - (capacity + 1) * static_cast<std::uint64_t>(size) > room) {
    ++capacity;
  }
  return capacity;
}

std::uint32_t NOXMABSysPageTrailer::Capacity() const { return CapacityFor(elementSize, pageIndex == 0); }

// Rounded up to whole elements, so that page 0 keeps the same slot grid as the other pages.
std::uint32_t NOXMABSysPageTrailer::HeaderSlots() const {
  return pageIndex == 0 ? CeilDiv(sizeof(NOXMABSysPageRegion), elementSize) : 0;
}

// Hands out slots that were never used, in address order; null once the index reaches the
// capacity. Freed elements come back through `PopFree` instead.
void* NOXMABSysPageTrailer::BumpAllocate() {
  if (bump >= Capacity()) return nullptr;
  char* element = PageStart() + bump * elementSize;
  ++bump;
  Unpoison(element, elementSize);
  return element;
}

// Puts an element at the head of the free list, which lives inside the freed elements. Elements
// need at least 2 bytes for the link.
NOXMABSysPageTrailer::FreeCheck NOXMABSysPageTrailer::PushFree(char* element) {
  const auto address = reinterpret_cast<std::uintptr_t>(element);
  if (element == nullptr) return FreeCheck::kNotAnElement;
  if (elementSize == 2 && address % 2 != 0) return FreeCheck::kMisalignedFor2;
  if (elementSize == 4 && address % 4 != 0) return FreeCheck::kMisalignedFor4;
  if (elementSize >= 8 && address % 8 != 0) return FreeCheck::kMisalignedFor8;
  if (element < PageStart() || element + elementSize > reinterpret_cast<char*>(this)) {
    NOXMABSysPoolAllocator::FatalError("Invalid Page Object in Page", 0);
  }
  // The link is the signed distance in bytes to the old head, which fits 16 bits where a pointer
  // would not; 0 ends the list. With size 40, freeing offset 80 while the head is at 200 stores
  // 120, a multiple of 40 as two slots of one grid must give.
  const std::ptrdiff_t distance = freeList != nullptr ? freeList - element : 0;
  if (distance % elementSize != 0) return FreeCheck::kNotAnElement;
  Unpoison(element, elementSize);
  ++freeCount;
  const auto link = static_cast<std::int16_t>(distance);
  std::memcpy(element, &link, sizeof link);
  if (elementSize >= 4) std::memcpy(element + 2, &kNextMark, sizeof kNextMark);
  if (elementSize >= 8) std::memcpy(element + 4, &kFarMark, sizeof kFarMark);
  freeList = element;
  // The first 8 bytes stay accessible because `PopFree` reads the link and marks there.
  Poison(element + std::min<std::uint32_t>(elementSize, 8), elementSize - std::min<std::uint32_t>(elementSize, 8));
  return FreeCheck::kAccepted;
}

void* NOXMABSysPageTrailer::PopFree() {
  if (freeCount == 0 || freeList == nullptr) return nullptr;
  char* head = freeList;
  const auto address = reinterpret_cast<std::uintptr_t>(head);
  // Preset to the expected values, so that elements too small to hold a mark pass the test.
  std::uint16_t nextMark = kNextMark;
  std::uint32_t farMark = kFarMark;
  if (elementSize >= 4) std::memcpy(&nextMark, head + 2, sizeof nextMark);
  if (elementSize >= 8) std::memcpy(&farMark, head + 4, sizeof farMark);
  const bool broken =
      address % 2 != 0 || (elementSize >= 4 && address % 4 != 0) || nextMark != kNextMark || farMark != kFarMark;
  // The link of a damaged element cannot be followed, so the whole list is dropped rather than
  // handing out a wild address.
  if (broken) {
    freeList = nullptr;
    return nullptr;
  }
  std::int16_t link;
  std::memcpy(&link, head, sizeof link);
  freeList = link != 0 ? head + link : nullptr;
  --freeCount;
  Unpoison(head, elementSize);
  return head;
}

// Null with `kNone` means that this region is full and another may serve; any other refusal would
// be the same in every region of the provider.
NOXMABSysPageTrailer* NOXMABSysPageRegion::TakePage(std::uint32_t size, NOXMABSysPagedMemoryPool* pool,
                                                    PageRefusal& refusal) {
  refusal = PageRefusal::kNone;
  if (provider->Owner() != nullptr && provider->Owner() != pool) {
    refusal = PageRefusal::kOtherPools;
    return nullptr;
  }
  // The trailer stores the element size in 16 bits.
  if (size > UINT16_MAX) {
    refusal = PageRefusal::kTooLarge;
    return nullptr;
  }
  std::uint16_t index;
  // Returned pages are used again before untouched ones; `freshPages` is the index of the first
  // page never handed out.
  if (firstFreePage != kNoPage) {
    index = firstFreePage;
    firstFreePage = TrailerOf(index)->nextFreePage;
  } else if (freshPages < kRegionPages) {
    index = freshPages++;
  } else {
    return nullptr;
  }
  NOXMABSysPageTrailer* trailer = TrailerOf(index);
  Unpoison(trailer, kTrailerBytes);
  *trailer = {};
  trailer->owner = pool;
  trailer->elementSize = static_cast<std::uint16_t>(size);
  trailer->nextFreePage = kNoPage;
  trailer->pageIndex = index;
  if (index == 0) {
    // Starts the bump index behind the region header, which elements would otherwise overwrite.
    // `HeaderSlots` reads the size and page index, so both are set before.
    trailer->bump = static_cast<std::uint16_t>(trailer->HeaderSlots());
    const std::uint16_t copy = delta;
    Unpoison(reinterpret_cast<char*>(trailer) - sizeof copy, sizeof copy);
    std::memcpy(reinterpret_cast<char*>(trailer) - sizeof copy, &copy, sizeof copy);
  }
  --freePages;
  return trailer;
}

PageRefusal NOXMABSysPageRegion::ReturnPage(NOXMABSysPageTrailer* trailer) {
  if (trailer == nullptr || trailer->pageIndex >= freshPages) return PageRefusal::kNotThisRegions;
  if (!trailer->IsEmpty()) return PageRefusal::kNotEmpty;
  const std::uint16_t index = trailer->pageIndex;
  // On page 0 the region header stays accessible, since the region is still in use.
  char* elements = trailer->PageStart() + (index == 0 ? sizeof(NOXMABSysPageRegion) : 0);
  Poison(elements, static_cast<std::size_t>(reinterpret_cast<char*>(trailer) - elements));
  *trailer = {};
  trailer->pageIndex = index;
  trailer->nextFreePage = firstFreePage;
  firstFreePage = index;
  ++freePages;
  // Must come last: the provider decides by the updated `freePages` and may free this region,
  // after which no member may be touched.
  provider->OnPageReturned(*this);
  return PageRefusal::kNone;
}

// Made on first use, one for volatile pools and one for the others; after `ReleaseShared` the next
// call makes a new one.
NOXMABSysPageAllocator& NOXMABSysPageAllocator::Shared(bool forVolatile) {
  NOXMABSysPageAllocator*& provider = sharedProviders[forVolatile ? 1 : 0];
  if (provider == nullptr) provider = new NOXMABSysPageAllocator(nullptr, forVolatile ? kSharedVolatile : kShared);
  return *provider;
}

void NOXMABSysPageAllocator::ReleaseShared() {
  for (NOXMABSysPageAllocator*& provider : sharedProviders) {
    delete provider;
    provider = nullptr;
  }
}

NOXMABSysPageRegion* NOXMABSysPageAllocator::NewRegion() {
  // The alignment is what lets `Of` find a page by masking.
  void* memory = std::aligned_alloc(kPoolPageBytes, NOXMABSysPageRegion::kBytes);
  if (memory == nullptr) return nullptr;
  ++liveRegions;
  auto* region = static_cast<NOXMABSysPageRegion*>(memory);
  *region = {this, nullptr, nullptr, 0, kNoPage, 0, kRegionPages};
  Poison(region + 1, NOXMABSysPageRegion::kBytes - sizeof *region);
  Append(*region);
  return region;
}

// Goes round the list once from the current region, wrapping from the last to the first, and adds
// a region only when all are full.
NOXMABSysPageTrailer* NOXMABSysPageAllocator::TakePage(std::uint32_t size, NOXMABSysPagedMemoryPool* pool,
                                                       PageRefusal& refusal) {
  NOXMABSysPageRegion* start = current_ != nullptr ? current_ : first_;
  for (NOXMABSysPageRegion* region = start; region != nullptr;) {
    if (NOXMABSysPageTrailer* page = region->TakePage(size, pool, refusal)) {
      current_ = region;
      return page;
    }
    if (refusal != PageRefusal::kNone) return nullptr;
    region = region->next != nullptr ? region->next : first_;
    if (region == start) break;
  }
  NOXMABSysPageRegion* region = NewRegion();
  if (region == nullptr) return nullptr;
  current_ = region;
  return region->TakePage(size, pool, refusal);
}

void NOXMABSysPageAllocator::Append(NOXMABSysPageRegion& region) {
  region.previous = last_;
  region.next = nullptr;
  (last_ != nullptr ? last_->next : first_) = &region;
  last_ = &region;
}

void NOXMABSysPageAllocator::Unlink(NOXMABSysPageRegion& region) {
  (region.previous != nullptr ? region.previous->next : first_) = region.next;
  (region.next != nullptr ? region.next->previous : last_) = region.previous;
  // Runs after the neighbours are joined, so `first_` can no longer be the removed region, and
  // before `region.next` is cleared.
  if (current_ == &region) current_ = region.next != nullptr ? region.next : first_;
  region.next = region.previous = nullptr;
}

// Puts the region where the next search looks second: with A, B, C, D and A current, moving D
// gives A, D, B, C.
void NOXMABSysPageAllocator::MoveAfterCurrent(NOXMABSysPageRegion& region) {
  if (current_ == nullptr || current_ == &region) return;
  if (first_ != nullptr && last_ == nullptr) NOXMABSysPoolAllocator::FatalError("Invalid Last Region", 0);
  Unlink(region);
  region.previous = current_;
  region.next = current_->next;
  (current_->next != nullptr ? current_->next->previous : last_) = &region;
  current_->next = &region;
}

void NOXMABSysPageAllocator::OnPageReturned(NOXMABSysPageRegion& region) {
  // Only two moments matter: a full region has just regained a page, or its last used page has
  // come back.
  if (region.freePages != 1 && region.freePages != kRegionPages) return;
  MoveAfterCurrent(region);
  // The current region is kept even when empty, so that the next page does not need a new
  // allocation.
  if (region.IsEmpty() && IsVolatile() && current_ != &region) {
    Unlink(region);
    FreeRegion(&region);
  }
}

// Frees regions whether or not their pages are in use, so every element from them becomes invalid.
// The provider itself survives.
void NOXMABSysPageAllocator::ReleaseAllRegions() {
  while (first_ != nullptr) {
    NOXMABSysPageRegion* region = first_;
    Unlink(*region);
    FreeRegion(region);
  }
  current_ = nullptr;
  ForgetSelf();
  mode_ = kShared;
}

// Clears the shared slot too, so that `Shared` makes a new provider instead of answering this one.
void NOXMABSysPageAllocator::ForgetSelf() {
  owner_ = nullptr;
  for (NOXMABSysPageAllocator*& provider : sharedProviders) {
    if (provider == this) provider = nullptr;
  }
}

// On false the provider has deleted itself, and the caller must drop its pointer.
bool NOXMABSysPageAllocator::ReleaseEmptyRegions() {
  for (NOXMABSysPageRegion* region = first_; region != nullptr;) {
    // Read ahead, because `Unlink` clears `next` and the region is then freed.
    NOXMABSysPageRegion* following = region->next;
    if (region->IsEmpty()) {
      Unlink(*region);
      FreeRegion(region);
    }
    region = following;
  }
  if (first_ != nullptr) return true;
  // Must precede `ForgetSelf`, which clears `owner_`; otherwise the owning pool would keep a
  // pointer to a deleted provider.
  if (owner_ != nullptr && owner_->provider_ == this) owner_->provider_ = nullptr;
  ForgetSelf();
  delete this;
  return false;
}

// Counts the regions of all providers in the process, unlike `RegionCount`, which walks this one's
// list.
std::uint32_t NOXMABSysPageAllocator::LiveRegions() { return liveRegions; }

std::uint32_t NOXMABSysPageAllocator::RegionCount() const {
  std::uint32_t count = 0;
  for (const NOXMABSysPageRegion* region = first_; region != nullptr; region = region->next) ++count;
  return count;
}
