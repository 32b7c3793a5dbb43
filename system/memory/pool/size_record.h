#pragma once

#include <cstddef>
#include <cstdint>

#include "system/memory/pool/page.h"
#include "system/platform/sanitizer.h"
#include "system/services/instrumentation_service.h"

class NOXMABVYXemoryPOOL;

/// The pages that serve one block size, of `words` words, in one pool. A page is carved from its top down; after that
/// released blocks are reused, and only then is another page taken.
class SizeRecord {
 public:
  /// Null when no page could be made.
  void* Take(std::uint32_t words, NOXMABVYXemoryPOOL& pool) {
    if (cursor_ == nullptr) [[unlikely]] {
      if (freePages_ != nullptr) return Reuse(words);
      if (!StartPage(words, pool)) return nullptr;
    }
    std::byte* block = cursor_;
    cursor_ = block == currentPage_->blocks ? nullptr : block - words * kWordBytes;
    Unpoison(block, words * kWordBytes);
    return HandOut(block, *currentPage_);
  }

  /// A page goes back to its region with its last block.
  void Give(void* block, std::uint32_t words, NOXMABVYXemoryPOOL& pool) {
    Page& page = *Page::Of(block);
    *static_cast<FreeBlock*>(block) = {FreeBlock::kMarker, static_cast<std::uint16_t>(page.firstFreeOffset)};
    Poison(block, words * kWordBytes);
    if (--page.blocksInUse == 0) [[unlikely]]
      return ReturnPage(page, words, pool);
    if (!page.HasFreeBlock()) JoinRing(page);
    page.firstFreeOffset = static_cast<std::byte*>(block) - page.blocks;
  }

  /// Stops using an empty page.
  void Forget(Page& page);
  /// Forgets every page.
  void Clear();
  bool HasCurrentPage() const { return currentPage_ != nullptr; }

  ServiceLock lock = nullptr;

 private:
  /// The marker is wiped, or a block whose owner never writes its first word would pass for a released one.
  static void* HandOut(std::byte* block, Page& page) {
    ++page.blocksInUse;
    reinterpret_cast<FreeBlock*>(block)->marker = 0;
    return block;
  }

  void* Reuse(std::uint32_t words);
  bool StartPage(std::uint32_t words, NOXMABVYXemoryPOOL& pool);
  static void ReturnPage(Page& page, std::uint32_t words, NOXMABVYXemoryPOOL& pool);
  void JoinRing(Page& page);
  void LeaveRing(Page& page);

  Page* currentPage_ = nullptr;
  std::byte* cursor_ = nullptr;  ///< The next block to carve; null when the current page is used up.
  Page* freePages_ = nullptr;    ///< The head of the ring of pages that have free blocks.
};
