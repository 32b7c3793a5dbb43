#include "system/platform/private_heap.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

struct BlockHeader : RingLink {
  const PrivateHeap* owner = nullptr;
  std::size_t bytes = 0;
};

/// Guards the ring of heaps.
constinit std::mutex processMutex;
constinit RingLink allHeaps;

void Discard(BlockHeader* header) {
  header->Unlink();
  std::free(header);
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
  void* memory = std::malloc(sizeof(BlockHeader) + bytes);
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
