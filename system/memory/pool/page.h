#pragma once

#include <cstddef>
#include <cstdint>

#include "system/memory/allocator.h"

/// The first word of a released block.
struct [[gnu::may_alias]] FreeBlock {
  static constexpr std::uint32_t kMarker = 0xfacade17;

  /// May look at a poisoned block.
  [[gnu::no_sanitize_address]] static bool IsMarked(const void* block) {
    return static_cast<const FreeBlock*>(block)->marker == kMarker;
  }

  std::uint32_t marker;
  std::uint16_t nextOffset;  ///< Of the next free block, when this one lies in a page.
};

/// Blocks of one size, and a footer. Pages are aligned to their size, so a block needs no header to find its footer.
struct Page {
  static constexpr std::size_t kBytes = 4096;
  static constexpr std::uint32_t kWords = 510;  ///< The room for blocks.
  static constexpr std::uint16_t kNoFreeBlock = 0xff8;

  static Page* Of(const void* block) { return WithNumber(Number(block)); }
  static std::uintptr_t Number(const void* address) { return reinterpret_cast<std::uintptr_t>(address) / kBytes; }
  static Page* WithNumber(std::uintptr_t number) { return reinterpret_cast<Page*>(number * kBytes); }

  bool HasFreeBlock() const { return firstFreeOffset != kNoFreeBlock; }

  void ResetFooter() {
    firstFreeOffset = kNoFreeBlock;
    previousNumber = nextNumber = 0;
    blocksInUse = 0;
  }

  std::byte blocks[kWords * kWordBytes];

  // The two page numbers link the ring of pages that have free blocks.
  std::uint64_t firstFreeOffset : 12;
  std::uint64_t previousNumber : 52;
  std::uint64_t blocksInUse : 12;
  std::uint64_t nextNumber : 52;
};
static_assert(sizeof(Page) == Page::kBytes);
