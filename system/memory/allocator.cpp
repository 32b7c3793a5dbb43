/*
 * Serves word-sized blocks from the source that their kind names, and counts those taken from the
 * system. With headers on, a default block carries one word that records its size and source:
 * small ones go to the temp array pool, the others to the configured default source. Without
 * headers, a release relies on the caller's kind and the current settings. Blocks from the array
 * pool bypass the counters.
 */
#include "system/memory/allocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "system/core/internal_error.h"
#include "system/memory/diagnostics/statistics.h"
#include "system/memory/pool/array_pool.h"
#include "system/memory/pool/named_pool.h"
#include "system/memory/settings.h"
#include "system/memory/system_memory.h"
#include "system/platform/private_heap.h"
#include "system/platform/system_info.h"

namespace {

/// Lies in front of a block of the default kind.
struct alignas(kWordBytes) BlockHeader {
  std::uint32_t words;  ///< Without the header.
  AllocationKind kind;
};
static_assert(sizeof(BlockHeader) == kWordBytes);

// Keeps the count within the header's 32-bit field.
constexpr std::size_t kMaxHeaderWords = INT32_MAX;

constinit AllocationCounters counters;
constinit PrivateHeap* privateHeap = nullptr;

// Other sources count as 0 even with the flag set, so the measured totals cover malloc and the
// private heap alone.
std::size_t MeasuredSize(void* block, AllocationKind kind) {
  if (!memorySettings.Has(MemoryFlag::kMeasureBlocks)) return 0;
  if (kind == AllocationKind::kMalloc) return MallocBlockSize(block);
  return kind == AllocationKind::kPrivateHeap ? PrivateHeap::SizeOf(block) : 0;
}

void CountAllocation(void* block, std::size_t bytes, AllocationKind kind) {
  ++counters.liveBlocks;
  ++counters.totalAllocations;
  counters.totalBytes += bytes;
  counters.measuredBytesAllocated += MeasuredSize(block, kind);
  // Sizes beyond the last bucket are counted in it.
  ++counters.sizeHistogram[std::min(bytes / AllocationCounters::kBucketBytes, counters.sizeHistogram.size() - 1)];
}

void* TakeFromSource(std::size_t bytes, AllocationKind kind) {
  if (kind == AllocationKind::kPrivateHeap && privateHeap == nullptr) privateHeap = new (std::nothrow) PrivateHeap;
  return TakeSystemMemory(bytes, kind, privateHeap);
}

/// A source that the allocator made for itself goes with the last live block.
void ReturnToSource(void* block, AllocationKind kind) {
  // Read before `FreeCounted` lowers the count, so 1 means the block being returned. The count
  // spans all counted kinds, so a live block of another kind also keeps the heap or pool in place.
  const bool isLast = counters.liveBlocks == 1;
  ReturnSystemMemory(block, kind, privateHeap);
  if (kind == AllocationKind::kPrivateHeap && isLast) delete std::exchange(privateHeap, nullptr);
  if (kind == AllocationKind::kPoolAllocator && isLast) ReleasePoolOfKindS();
}

void* AllocateCounted(std::size_t words, AllocationKind kind) {
  // Keeps the conversion to bytes from wrapping round.
  Require(words <= PTRDIFF_MAX / kWordBytes);
  void* block = TakeFromSource(words * kWordBytes, kind);
  Require(block != nullptr);
  CountAllocation(block, words * kWordBytes, kind);
  return block;
}

void FreeCounted(void* block, AllocationKind kind) {
  // Without a header there is no telling which size class an array-pool block has.
  Require(kind != AllocationKind::kArrayPool && kind != AllocationKind::kDefault);
  // The size must be asked for while the block still belongs to its source.
  counters.measuredBytesReleased += MeasuredSize(block, kind);
  ReturnToSource(block, kind);
  --counters.liveBlocks;
}

// The caller gets the address behind the header. A request for 300 bytes is 38 words, so 39 words
// (312 bytes) come from the default source; one for 20 bytes is 3 words and goes to the array
// pool.
void* AllocateWithHeader(std::size_t words) {
  Require(words <= kMaxHeaderWords);
  const bool isSmall = words < NOXMABVYXArrayPool::kSizeClasses;
  const AllocationKind kind = isSmall ? AllocationKind::kArrayPool : memorySettings.defaultKind;
  void* block = isSmall ? NOXMABVYXGetTempArrayPool().AllocateWords(words) : AllocateCounted(words + 1, kind);
  return new (block) BlockHeader{static_cast<std::uint32_t>(words), kind} + 1;
}

void FreeWithHeader(void* block) {
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->kind != AllocationKind::kArrayPool) {
    FreeCounted(header, header->kind);
  } else if (poolDirectory.tempArrays != nullptr) {
    poolDirectory.tempArrays->FreeWords(header->words, header);
  } else {
    // With the pool gone there is nothing to return the block to, which is accepted only after the
    // tear-down.
    Require(memorySettings.Has(MemoryFlag::kTornDown));
  }
}

// The flag must be the same at the release of a default block as at its allocation, or a header
// would be read that is not there, or overlooked.
bool HasHeader(AllocationKind kind) {
  return kind == AllocationKind::kDefault && memorySettings.Has(MemoryFlag::kBlockHeaders);
}

// A block without a header does not record its source, so `defaultKind` must not change while such
// default blocks are live.
AllocationKind RealKind(AllocationKind kind) {
  return kind == AllocationKind::kDefault ? memorySettings.defaultKind : kind;
}

}  // namespace

void* NOXMABVYXAllocate(std::size_t bytes, AllocationKind kind) {
  if (bytes == 0) return nullptr;
  Require(!InitializedMemorySettings().Has(MemoryFlag::kTornDown));
  const std::size_t words = WordsFor(bytes);
  if (HasHeader(kind)) return AllocateWithHeader(words);
  if (kind == AllocationKind::kArrayPool) return NOXMABVYXGetTempArrayPool().AllocateWords(words);
  return AllocateCounted(words, RealKind(kind));
}

void NOXMABVYXFree(void* block, AllocationKind kind) {
  if (block == nullptr) return;
  Require(memorySettings.initialized);
  if (HasHeader(kind)) {
    FreeWithHeader(block);
  } else {
    FreeCounted(block, RealKind(kind));
  }
}

// Moves the block even when the size stays the same, and both blocks exist during the copy.
// `oldBytes` must not exceed the size of the old block. A new size of 0 just releases it.
void* NOXMABVYXReallocate(std::size_t oldBytes, void* block, std::size_t newBytes, AllocationKind kind) {
  void* moved = NOXMABVYXAllocate(newBytes, kind);
  if (moved != nullptr && block != nullptr) std::memcpy(moved, block, std::min(oldBytes, newBytes));
  NOXMABVYXFree(block, kind);
  return moved;
}

AllocationCounters NOXMABVYXGetAllocationCounters() { return counters; }

void NOXMABVYXCountObtainedRegion() { ++counters.regionsObtained; }
