#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// What the global allocator has handed out, apart from the blocks of the array pool. Bytes include headers.
struct AllocationCounters {
  static constexpr std::size_t kBucketBytes = 64;

  std::uint64_t liveBlocks = 0;
  std::uint64_t totalAllocations = 0;
  std::uint64_t totalBytes = 0;
  std::uint64_t measuredBytesAllocated = 0;  ///< As the heaps see them; only with `MemoryFlag::kMeasureBlocks`.
  std::uint64_t measuredBytesReleased = 0;
  std::array<std::uint32_t, 17> sizeHistogram = {};  ///< The last bucket takes all larger blocks too.
  std::uint32_t regionsObtained = 0;                 ///< Page regions taken while statistics were kept.
};

AllocationCounters NOXMABVYXGetAllocationCounters();
/// Counts one more page region taken from the system.
void NOXMABVYXCountObtainedRegion();

struct PoolTotals {
  std::uint64_t obtainedBytes = 0;  ///< Of the regions, or of the chunks.
  std::uint64_t usedBytes = 0;      ///< Of the pages in use, or of the chunks.
};

class NOXMABVYXemoryPOOL;

/// Adds one pool's share to `totals`.
void NOXMABVYXComputePoolTotals(const NOXMABVYXemoryPOOL& pool, PoolTotals& totals);
PoolTotals NOXMABVYXGetPoolTotals();
