/*
 * Covers the slower turns of taking and giving blocks: starting a page, reusing a released block,
 * handing an emptied page back. Pages with free blocks form a circular list linked by page
 * numbers, and JoinRing and LeaveRing keep a page in it only while it has such a block. Clear
 * drops the list without touching the pages.
 */
#include "system/memory/pool/size_record.h"

#include "system/core/internal_error.h"
#include "system/memory/pool/named_pool.h"
#include "system/memory/pool/page_allocator.h"

void* SizeRecord::Reuse(std::uint32_t words) {
  Page& page = *freePages_;
  std::byte* block = page.blocks + page.firstFreeOffset;
  // A released block lies poisoned, so it must be opened before its link is read.
  Unpoison(block, words * kWordBytes);
  page.firstFreeOffset = reinterpret_cast<FreeBlock*>(block)->nextOffset;
  if (!page.HasFreeBlock()) LeaveRing(page);
  return HandOut(block, page);
}

bool SizeRecord::StartPage(std::uint32_t words, NOXMABVYXemoryPOOL& pool) {
  Page* page = NOXMABVYXPageAllocator::GetPage(words, pool);
  if (page == nullptr) {
    NOXMABVYXBreakHook();
    return false;
  }
  const std::size_t blocksPerPage = Page::kWords / words;
  currentPage_ = page;
  // With room for 5 blocks of 3 words, carving starts 12 words in and ends at offset 0.
  cursor_ = page->blocks + (blocksPerPage - 1) * words * kWordBytes;
  return true;
}

void SizeRecord::ReturnPage(Page& page, std::uint32_t words, NOXMABVYXemoryPOOL& pool) {
  const HeldLock lock(pool.GetLock());
  const PageLocation location = NOXMABVYXPageAllocator::FindRegion(pool, &page);
  Require(location.region != nullptr);
  location.region->ReleasePage(location.index, words);
}

void SizeRecord::Forget(Page& page) {
  // A page without free blocks is in no ring, and its neighbour numbers may be stale.
  if (page.HasFreeBlock()) LeaveRing(page);
  if (currentPage_ != &page) return;
  currentPage_ = nullptr;
  cursor_ = nullptr;
}

void SizeRecord::Clear() {
  currentPage_ = freePages_ = nullptr;
  cursor_ = nullptr;
}

void SizeRecord::JoinRing(Page& page) {
  Page& next = freePages_ != nullptr ? *freePages_ : page;
  Page& previous = freePages_ != nullptr ? *Page::WithNumber(next.previousNumber) : page;
  page.nextNumber = Page::Number(&next);
  page.previousNumber = Page::Number(&previous);
  previous.nextNumber = Page::Number(&page);
  next.previousNumber = Page::Number(&page);
  freePages_ = &page;
}

void SizeRecord::LeaveRing(Page& page) {
  Page* next = Page::WithNumber(page.nextNumber);
  Page::WithNumber(page.previousNumber)->nextNumber = page.nextNumber;
  next->previousNumber = page.previousNumber;
  // A page that is its own neighbour was the last one, so the ring becomes empty.
  if (freePages_ == &page) freePages_ = next != &page ? next : nullptr;
}
