/*
 * Puts the global allocator and the array functions through random traffic and exact cases, and
 * checks that blocks keep their contents and counters balance. Most tests take a baseline of live
 * blocks first and compare it once everything is released. Settings are changed for one scope at a
 * time, so blocks made under them are freed before the scope ends.
 */
#include "system/memory/allocator.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>

#include "system/core/virtual_root.h"
#include "system/memory/arrays.h"
#include "system/memory/diagnostics/statistics.h"
#include "system/memory/pool/array_pool.h"
#include "system/platform/virtual_memory.h"
#include "tests/system/allocator_driver.h"
#include "tests/system/memory/test_pool.h"
#include "tests/system/raises.h"

namespace {

using enum AllocationKind;

// A block counts in one of the two numbers, depending on whether it came from the pool, so a leak
// on either side shows.
auto LiveBlocks() {
  return std::pair(NOXMABVYXGetAllocationCounters().liveBlocks, NOXMABVYXArrayPool::LiveWordBlocks());
}

TEST(GlobalAllocator, EveryKindKeepsItsBlocksIntactAndBalancesItsCounters) {
  const struct {
    AllocationKind kind;
    AllocationKind defaultKind = kMalloc;
    bool headers = true;
  } kCases[] = {{kDefault},     {kDefault, kPrivateHeap}, {kDefault, kOperatorNew, false}, {kMalloc}, {kPrivateHeap},
                {kOperatorNew}, {kVirtualMemory}};

  for (const auto& row : kCases) {
    SCOPED_TRACE((std::string{static_cast<char>(row.kind), static_cast<char>(row.defaultKind)}));
    TemporarySettings settings;
    settings->defaultKind = row.defaultKind;
    settings->Set(MemoryFlag::kBlockHeaders, row.headers);
    settings->Set(MemoryFlag::kMeasureBlocks);
    const auto baseline = LiveBlocks();
    DriveAllocator({.allocate = [&](std::size_t bytes) { return NOXMABVYXAllocate(bytes, row.kind); },
                    .free = [&](void* block, std::size_t) { NOXMABVYXFree(block, row.kind); },
                    .resize = [&](void* block, std::size_t from,
                                  std::size_t to) { return NOXMABVYXReallocate(from, block, to, row.kind); }},
                   1, 6000);
    EXPECT_EQ(LiveBlocks(), baseline);
    const AllocationCounters counters = NOXMABVYXGetAllocationCounters();
    // Every measured block has been freed by now, so the running totals must meet.
    EXPECT_EQ(counters.measuredBytesAllocated, counters.measuredBytesReleased);
  }
}

TEST(GlobalAllocator, TheHeaderRemembersWhereABlockCameFrom) {
  const auto baseline = LiveBlocks();
  const std::uint64_t bytesBefore = NOXMABVYXGetAllocationCounters().totalBytes;
  // Requests of up to 280 bytes come from the pool; from 281 on they do not.
  void* largestPooled = NOXMABVYXAllocate(280);
  void* smallestUnpooled = NOXMABVYXAllocate(281);
  EXPECT_EQ(LiveBlocks(), std::pair(baseline.first + 1, baseline.second + 1));
  // Only the unpooled block counts here: 281 is rounded up to 288, and the header adds 8.
  EXPECT_EQ(NOXMABVYXGetAllocationCounters().totalBytes - bytesBefore, 296U);

  TemporarySettings settings;
  // The default changes while both blocks live, so their release has to go by the header and not
  // by the setting.
  settings->defaultKind = kPrivateHeap;
  NOXMABVYXFree(largestPooled);
  EXPECT_EQ(NOXMABVYXReallocate(281, smallestUnpooled, 0), nullptr);
  EXPECT_EQ(LiveBlocks(), baseline);
}

TEST(GlobalAllocator, CountsTheWordsOfRequestsBeyondFourGigabytes) {
  constexpr std::size_t kBytes = (std::size_t{1} << 32) + 8;  // One word, in 32 bits.
  if (void* probe = MapVirtualMemory(kBytes + 8)) {
    UnmapVirtualMemory(probe);
  } else {
    GTEST_SKIP() << "the system will not map so much";
  }
  // Mapped pages that are never touched cost nothing.
  TemporarySettings settings;
  settings->defaultKind = kVirtualMemory;
  // The block of the named kind has no header, so just the kDefault one takes 8 bytes more.
  for (const auto& [kind, takenBytes] : {std::pair{kVirtualMemory, kBytes}, {kDefault, kBytes + 8}}) {
    const std::uint64_t bytesBefore = NOXMABVYXGetAllocationCounters().totalBytes;
    auto* block = static_cast<volatile char*>(NOXMABVYXAllocate(kBytes, kind));
    EXPECT_EQ(NOXMABVYXGetAllocationCounters().totalBytes - bytesBefore, takenBytes);
    // Writing the first and last byte shows that both ends are mapped and leaves the pages between
    // untouched.
    block[0] = 1;
    block[kBytes - 1] = 1;
    NOXMABVYXFree(const_cast<char*>(block), kind);
  }
}

TEST(GlobalAllocator, ImpossibleRequestsRaise) {
  // 2^35 bytes are 2^32 words, so this asks for one word more.
  EXPECT_INTERNAL_ERROR(NOXMABVYXAllocate((std::size_t{1} << 35) + 8));
  EXPECT_INTERNAL_ERROR(NOXMABVYXAllocate(SIZE_MAX, kMalloc));
  EXPECT_INTERNAL_ERROR(NOXMABVYXAllocate(8, static_cast<AllocationKind>('?')));
  // This count times 8 is 2^64 + 8 and would wrap to 8, so the count must be refused before the
  // product is used.
  EXPECT_INTERNAL_ERROR(NOXMABVYXNewPointerArray(SIZE_MAX / 8 + 2));
}

TEST(GlobalAllocator, ServesTheClassesDerivedFromTheRoot) {
  struct Derived : NOXMABVYXVirtual {
    std::size_t DynamicByteCount() const override { return 100; }
  };
  const auto baseline = LiveBlocks();
  std::unique_ptr<NOXMABVYXVirtual> object = std::make_unique<Derived>();
  // 100 dynamic bytes plus 8 for the object itself, which holds just the virtual table pointer.
  EXPECT_EQ(object->TotalByteCount(), 108U);
  EXPECT_NE(LiveBlocks(), baseline);
  object.reset();
  EXPECT_EQ(LiveBlocks(), baseline);
}

TEST(Arrays, StayIntactThroughResizing) {
  const auto baseline = LiveBlocks();
  DriveAllocator(
      {.allocate = NOXMABVYXNewByteArray,
       .free = NOXMABVYXDeleteByteArray,
       .resize = [](void* array, std::size_t from,
                    std::size_t to) { return NOXMABVYXResizeByteArray(static_cast<char*>(array), from, to); }},
      2);
  const TestPool pool;
  // The driver counts bytes and these functions count pointers, so all sizes are multiples of 8.
  DriveAllocator(
      {.allocate = [&](std::size_t bytes) { return NOXMABVYXNewPointerArray(bytes / 8, pool.get()); },
       .free = [&](void* array, std::size_t bytes) { NOXMABVYXDeletePointerArray(array, bytes / 8, pool.get()); },
       .resize =
           [&](void* array, std::size_t from, std::size_t to) {
             return NOXMABVYXResizePointerArray(static_cast<void**>(array), from / 8, to / 8, pool.get());
           },
       .sizes = {8, 16, 280, 288, 296, 800}},
      3);
  EXPECT_EQ(pool->WordsInUse(), 0U);
  EXPECT_EQ(LiveBlocks(), baseline);
}

TEST(Arrays, MixedArraysCarryTheirTailAlong) {
  void** array = NOXMABVYXNewPointerByteArray(3);
  array[2] = &array;
  // The tail starts right after the last pointer: at byte 24 with 3 pointers and at byte 320 with
  // 40.
  std::memcpy(array + 3, "abc", 3);
  array = NOXMABVYXResizePointerByteArray(array, 3, 40);
  EXPECT_EQ(array[2], &array);
  EXPECT_EQ(std::memcmp(array + 40, "abc", 3), 0);
  EXPECT_EQ(NOXMABVYXResizePointerByteArray(array, 40, 0), nullptr);

  CountedArray* counted = NOXMABVYXNewCountedArray(36);
  counted->Items()[35] = nullptr;
  EXPECT_EQ(counted->count, 36U);
  // The pointer is taken by reference and cleared.
  NOXMABVYXDeleteCountedArray(counted);
  EXPECT_EQ(counted, nullptr);
}

}  // namespace
