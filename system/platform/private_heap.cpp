#include "system/platform/private_heap.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "system/platform/sanitizer.h"

namespace {

struct BlockHeader : RingLink {
  const PrivateHeap* owner = nullptr;
  std::size_t bytes = 0;
};

/// Guards the ring of heaps and the spare blocks.
constinit std::mutex processMutex;
constinit RingLink allHeaps;

/// Large blocks that the heaps have finished with. The pools drop their regions after every view, and `free` would
/// hand them to the operating system: faulting them in again costs far more than filling them with records.
class SpareBlocks {
 public:
  /// The most recent spare of this size, or null.
  void* Take(std::size_t bytes) {
    if (!IsWorthKeeping(bytes)) return nullptr;
    const std::lock_guard lock(processMutex);
    for (RingLink* link = ring_.next; link != &ring_; link = link->next) {
      if (static_cast<BlockHeader*>(link)->bytes == bytes) return Remove(link);
    }
    return nullptr;
  }

  void KeepOrFree(BlockHeader* header) {
    if (!IsWorthKeeping(header->bytes)) return std::free(header);
    const std::lock_guard lock(processMutex);
    header->owner = nullptr;
    header->InsertAfter(ring_);
    bytes_ += header->bytes;
    while (bytes_ > kMaxBytes) std::free(Remove(ring_.previous));
  }

 private:
  static constexpr std::size_t kMinBlockBytes = 64 << 10;
  static constexpr std::size_t kMaxBytes = 64 << 20;

  static bool IsWorthKeeping(std::size_t bytes) {
    return !kAddressSanitizer && bytes >= kMinBlockBytes && bytes <= kMaxBytes;
  }

  BlockHeader* Remove(RingLink* link) {
    auto* header = static_cast<BlockHeader*>(link);
    header->Unlink();
    bytes_ -= header->bytes;
    return header;
  }

  RingLink ring_;
  std::size_t bytes_ = 0;
};

constinit SpareBlocks spareBlocks;

void Discard(BlockHeader* header) {
  header->Unlink();
  spareBlocks.KeepOrFree(header);
}

}  // namespace

PrivateHeap::PrivateHeap() {
  const std::lock_guard lock(processMutex);
  InsertAfter(allHeaps);
}

PrivateHeap::~PrivateHeap() {
  while (!blocks_.IsAlone()) Discard(static_cast<BlockHeader*>(blocks_.next));
  const std::lock_guard lock(processMutex);
  Unlink();
}

void* PrivateHeap::Allocate(std::size_t bytes) {
  if (bytes > PTRDIFF_MAX - sizeof(BlockHeader)) return nullptr;
  void* memory = spareBlocks.Take(bytes);
  if (memory == nullptr) memory = std::malloc(sizeof(BlockHeader) + bytes);
  if (memory == nullptr) return nullptr;
  auto* header = new (memory) BlockHeader;
  header->owner = this;
  header->bytes = bytes;
  header->InsertAfter(blocks_);
  return header + 1;
}

bool PrivateHeap::Free(void* block) {
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->owner != this) return false;
  Discard(header);
  return true;
}

std::size_t PrivateHeap::SizeOf(const void* block) { return (static_cast<const BlockHeader*>(block) - 1)->bytes; }

HeapCensus PrivateHeap::TakeCensus(int maxHeaps) {
  const std::lock_guard lock(processMutex);
  HeapCensus census;
  for (const RingLink* heap = allHeaps.next; heap != &allHeaps && census.heaps < maxHeaps; heap = heap->next) {
    ++census.heaps;
    const RingLink& blocks = static_cast<const PrivateHeap*>(heap)->blocks_;
    for (const RingLink* block = blocks.next; block != &blocks; block = block->next) {
      ++census.blocks;
      census.bytes += sizeof(BlockHeader) + static_cast<const BlockHeader*>(block)->bytes;
    }
  }
  return census;
}
