/*
 * Drives the pool allocator through its static front end and through the pools themselves. One
 * 64-bit method word says where a block comes from: a small constant names a standard pool, and
 * the address of a pool works as well. Blocks of the default pools carry a 16-byte header that
 * names their owner, whereas elements of paged pools have none and are traced by the trailer of
 * their page. Checks that depend on the environment, load hooks or tear down the standard pools
 * run in a fresh process.
 */
#include "system/pool_allocator/pool_allocator.h"

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "system/memory/allocator.h"
#include "system/memory/diagnostics/statistics.h"
#include "system/platform/sanitizer.h"
#include "system/pool_allocator/default_pool.h"
#include "system/pool_allocator/paged_pool.h"
#include "tests/system/allocator_driver.h"
#include "tests/system/own_process.h"

namespace {

using Allocator = NOXMABSysPoolAllocator;

std::uint64_t AsMethod(NOXMABMemoryPool* pool) { return reinterpret_cast<std::uint64_t>(pool); }

NOXMABMemoryPool* OwnerPool(void* block) { return Allocator::OwnerPoolOf(block); }

/// Serves the driver from one pool through the front end: some blocks with a reserve, which later blocks are asked
/// to lie near, so that nested sub-pools fill and empty.
struct NestingClient {
  explicit NestingClient(NOXMABMemoryPool* pool, unsigned seed) : pool(pool), random(seed) {}

  // Out of eight draws one takes a block with a reserve of its size plus 512 bytes, three ask to
  // lie near a random live block, and four go to the pool directly. While no block is live, the
  // three near draws go to the pool too.
  void* Allocate(std::size_t bytes) {
    void* block = nullptr;
    const unsigned choice = random() % 8;
    if (choice == 0) {
      block = Allocator::Allocate(bytes, AsMethod(pool), kReserveFollows, static_cast<std::int32_t>(bytes + 512));
    } else if (choice < 4 && !live.empty()) {
      auto neighbour = live.begin();
      std::advance(neighbour, random() % live.size());
      block = Allocator::Allocate(bytes, kNear, reinterpret_cast<std::uint64_t>(*neighbour));
    } else {
      block = Allocator::Allocate(bytes, kGivenPool, AsMethod(pool));
    }
    live.insert(block);
    return block;
  }
  void Free(void* block) {
    live.erase(block);
    Allocator::Free(block);
  }

  NOXMABMemoryPool* pool;
  std::mt19937 random;
  std::set<void*> live;
};

TEST(DefaultPool, KeepsBlocksIntactWithReservesNestingAndOptimising) {
  const std::uint32_t kFlags[] = {0, kGuidedSearch, kConstantSubPoolSize, kGuidedSearch | kLockedPool};
  unsigned seed = 0;
  for (const std::uint32_t flags : kFlags) {
    SCOPED_TRACE(flags);
    NOXMABMemoryPool* pool = Allocator::CreatePool(flags, 40000, nullptr);
    ASSERT_NE(pool, nullptr);
    NestingClient client(pool, ++seed);
    DriveAllocator({.allocate = [&](std::size_t bytes) { return client.Allocate(bytes); },
                    .free = [&](void* block, std::size_t) { client.Free(block); },
                    .trim = [&] { pool->Optimize(0x101); },
                    .sizes = {1, 7, 8, 24, 100, 280, 1000, 5000, 70000}},
                   seed, 12000);
    EXPECT_EQ(Allocator::DeletePool(pool, 1), 0);
  }
}

TEST(PagedPool, KeepsElementsIntactAndGivesEveryPageBack) {
  for (const std::uint32_t flags : {0U, std::uint32_t{kVolatile}, std::uint32_t{kFlushable}, kLockedPool | kVolatile}) {
    SCOPED_TRACE(flags);
    auto* pool = static_cast<NOXMABSysPagedMemoryPool*>(Allocator::CreatePool(kPagedPool | flags, 0, nullptr));
    // The free callback passes kPagedPool because an element has no header from which the front
    // end could read its owner.
    DriveAllocator({.allocate = [&](std::size_t bytes) { return Allocator::Allocate(bytes, AsMethod(pool)); },
                    .free = [&](void* block, std::size_t) { Allocator::Free(block, nullptr, kPagedPool); },
                    .sizes = {5, 8, 16, 40, 72, 104, 160, 200, 1000, 4040}},
                   flags + 7, 12000);
    NOXMABPoolStatistics record;
    // With no stream, Dump writes no text and just fills the record.
    pool->Dump(nullptr, &record, 0);
    EXPECT_EQ(record.totalBytes, 0U) << "every page went back";
    EXPECT_EQ(record.blocks, 0U);
    EXPECT_EQ(record.occupation, 0U) << "an empty pool has no occupation";
    EXPECT_EQ(pool->Flush(1), 0);
  }
}

TEST(StandardPools, ServeEveryMethodAndKeepBlocksIntact) {
  for (const std::uint64_t method : {kHeaderOnly, kPermanent, kFast, kThreaded}) {
    SCOPED_TRACE(method);
    DriveAllocator({.allocate = [&](std::size_t bytes) { return Allocator::Allocate(bytes, method); },
                    .free = [&](void* block, std::size_t) { Allocator::Free(block); }},
                   static_cast<unsigned>(method), 6000);
  }
}

TEST(StandardPools, ChooseTheFastPoolByTheRoundedSizeAndReserve) {
  // Two blocks stand for the pools they come from. 121 rounds up to 128, and 24 with a reserve of
  // 104 adds up to 128 as well, so both land where 128 does; 81 rounds up to 88, and 200 shares
  // that pool.
  void* reference128 = Allocator::Allocate(128, kFast);
  void* reference88 = Allocator::Allocate(88, kFast);
  const struct {
    std::uint64_t bytes;
    std::int32_t reserve;
    void* sameAs;
  } kCases[] = {{121, 0, reference128}, {24, 104, reference128}, {81, 0, reference88}, {200, 0, reference88}};
  for (const auto& [bytes, reserve, sameAs] : kCases) {
    SCOPED_TRACE(bytes);
    void* block = Allocator::Allocate(bytes, kFast, reserve != 0 ? kReserveFollows : 0, reserve);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(OwnerPool(block), OwnerPool(sameAs));
    Allocator::Free(block);
  }
  void* small = Allocator::Allocate(5, kFast);
  EXPECT_NE(OwnerPool(small), OwnerPool(reference128));
  EXPECT_NE(OwnerPool(small), OwnerPool(reference88));
  for (void* block : {small, reference128, reference88}) Allocator::Free(block);

  EXPECT_EQ(Allocator::Allocate(8, 3), nullptr) << "no such method";
  // The look-up reads the header in front of the address. Pointing 16 bytes into the array keeps
  // that read inside it, where the zeros name no owner.
  std::uint64_t neverHandedOut[4] = {};
  EXPECT_EQ(Allocator::Allocate(8, kNear, reinterpret_cast<std::uint64_t>(&neverHandedOut[2])), nullptr);
  void* headerOnly = Allocator::Allocate(8, kHeaderOnly);
  EXPECT_EQ(Allocator::PoolFromAddress(headerOnly), 0U);
  Allocator::Free(headerOnly);
}

TEST(StandardPools, AnswerAlikeThroughTheirSecondEntriesAndSmallQueries) {
  // The second allocate ignores its fifth argument: a 24-byte request with a 104-byte reserve still goes to the
  // 128-byte pool, and a 81-byte one past the largest single-size pool.
  void* reference128 = Allocator::Allocate(128, kFast);
  void* viaSecond = Allocator::Allocate(24, kFast, kReserveFollows, 104, 0xDEAD);
  ASSERT_NE(viaSecond, nullptr);
  EXPECT_EQ(OwnerPool(viaSecond), OwnerPool(reference128));
  // The limit is asked of the allocator, so both sides of it are tested whatever its value:
  // kLargest itself goes to a single-size pool, one byte more does not.
  constexpr std::uint64_t kLargest = Allocator::LargestSingleSizeFastBlock();
  void* largestSingle = Allocator::Allocate(kLargest, kFast, 0, 0, 7);
  void* pastIt = Allocator::Allocate(kLargest + 1, kFast, 0, 0, 7);
  EXPECT_NE(OwnerPool(largestSingle)->flags & kSingleSize, 0U);
  EXPECT_EQ(OwnerPool(pastIt)->flags & kSingleSize, 0U);
  void* headerOnly = Allocator::Allocate(8, Allocator::FallbackMethod(), 0, 0, 1);
  // The first header word holds the owner's address with flags in its two low bits. A header-only
  // block has no owner, so just the allocated bit is left; for the 128-byte block, masking off the
  // low bits gives its pool.
  EXPECT_EQ(Allocator::FirstWordOf(headerOnly), PoolBlockHeader::kAllocatedBit);

  std::uint64_t neverHandedOut[4] = {};
  const void* const kBlocks[] = {nullptr, headerOnly, reference128, viaSecond, &neverHandedOut[2]};
  for (const void* block : kBlocks) {
    EXPECT_EQ(Allocator::SubPoolFromAddress(block), Allocator::PoolFromAddress(block));
  }
  EXPECT_EQ(Allocator::SubPoolFromAddress(&neverHandedOut[2]), Allocator::kNoOwner);
  EXPECT_EQ(Allocator::FirstWordOf(reference128) & ~std::uintptr_t{3},
            reinterpret_cast<std::uintptr_t>(OwnerPool(reference128)));
  for (void* block : {reference128, viaSecond, largestSingle, pastIt, headerOnly}) Allocator::Free(block);

  NOXMABMemoryPool* paged = Allocator::CreatePool(kPagedPool | kFlushable, 0, nullptr);
  auto* element = static_cast<char*>(paged->Allocate(24, 0));
  // Rounding down to 4096 gives the start of the page. The trailer begins at 4048 and takes the
  // last 48 bytes; an address 8 bytes into the element leads to it just as well.
  const auto page = reinterpret_cast<std::uintptr_t>(element) / 4096 * 4096;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Allocator::PageTrailerOf(element + 8)), page + 4048);
  EXPECT_EQ(Allocator::PageOwnerOf(element), reinterpret_cast<std::uintptr_t>(paged));
  EXPECT_EQ(Allocator::PageOwnerOf(nullptr), 0U);
  EXPECT_EQ(NOXMABSysPagedMemoryPool::BlockHeaderBytes(), 0U);
  paged->Free(element, nullptr);
  EXPECT_EQ(paged->Flush(1), 0);

  char text[64] = {};
  // One byte less than the buffer is offered, so the text stays terminated by the zero the array
  // began with. The stream must be closed before the text is read, as that flushes it.
  std::FILE* stream = fmemopen(text, sizeof text - 1, "w");
  Allocator::Print(stream, "seen");
  Allocator::Print(nullptr, "lost");
  std::fclose(stream);
  EXPECT_STREQ(text, "seen");
  Allocator::ReleaseRaw(nullptr);
  Allocator::ReleaseRaw(Allocator::AllocateRaw(100, 1));
}

TEST(StandardPools, ServeTheGlobalAllocatorsKindS) {
  DriveAllocator(
      {.allocate = [](std::size_t bytes) { return NOXMABVYXAllocate(bytes, AllocationKind::kPoolAllocator); },
       .free = [](void* block, std::size_t) { NOXMABVYXFree(block, AllocationKind::kPoolAllocator); }},
      11, 4000);
  void* block = NOXMABVYXAllocate(100, AllocationKind::kPoolAllocator);
  EXPECT_NE(Allocator::OwnerPoolOf(block), nullptr);
  NOXMABVYXFree(block, AllocationKind::kPoolAllocator);
}

TEST(StandardPools, ThePoolOfKindSGoesWithTheLastLiveBlock) {
  InOwnProcess([] {
    // The pool behind this kind appears with the first live block and goes with the last, so the
    // count needs a process in which no block is live yet.
    const auto pools = [] {
      int count = 0;
      PoolRegistry::ForEach([&](NOXMABMemoryPool&) { ++count; });
      return count;
    };
    ASSERT_EQ(NOXMABVYXGetAllocationCounters().liveBlocks, 0U) << "a fresh process holds no block";
    const int before = pools();
    void* const first = NOXMABVYXAllocate(100, AllocationKind::kPoolAllocator);
    void* const second = NOXMABVYXAllocate(100, AllocationKind::kPoolAllocator);
    EXPECT_EQ(pools(), before + 1);
    NOXMABVYXFree(first, AllocationKind::kPoolAllocator);
    EXPECT_EQ(pools(), before + 1) << "one block is still live";
    NOXMABVYXFree(second, AllocationKind::kPoolAllocator);
    EXPECT_EQ(pools(), before);
    void* const again = NOXMABVYXAllocate(100, AllocationKind::kPoolAllocator);
    EXPECT_NE(Allocator::OwnerPoolOf(again), nullptr);
    EXPECT_EQ(pools(), before + 1);
    NOXMABVYXFree(again, AllocationKind::kPoolAllocator);
  });
}

// The faults that the pools once had, each with the behaviour that mends it.

TEST(PoolFaults, RequestsWhoseHeadersWouldWrapAnswerNull) {
  NOXMABMemoryPool* pool = Allocator::CreatePool(0, 0, nullptr);
  NOXMABMemoryPool* paged = Allocator::CreatePool(kPagedPool, 0, nullptr);
  // A 16-byte header added to UINT64_MAX - 15 gives exactly 0, and added to UINT64_MAX gives 15,
  // either of which would look like a tiny request. Half the maximum does not wrap that way but is
  // still far too large. The second argument of Allocate gets the same values.
  for (const std::uint64_t bytes : {UINT64_MAX, UINT64_MAX - 15, UINT64_MAX / 2}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Allocator::Allocate(bytes, kHeaderOnly), nullptr);
    EXPECT_EQ(pool->Allocate(bytes, 0), nullptr);
    EXPECT_EQ(pool->Allocate(64, bytes), nullptr);
    EXPECT_EQ(paged->Allocate(bytes, 0), nullptr);
    EXPECT_EQ(paged->Allocate(2, bytes), nullptr);
  }
  EXPECT_EQ(pool->Flush(1), 0);
  EXPECT_EQ(paged->Flush(1), 0);
}

TEST(PoolFaults, ElementsLargerThanAPageHoldsAnswerNullWithoutTakingPages) {
  auto* paged = static_cast<NOXMABSysPagedMemoryPool*>(Allocator::CreatePool(kPagedPool | kFlushable, 0, nullptr));
  void* largest = paged->Allocate(4040, 0);
  EXPECT_NE(largest, nullptr);
  // 4040 is the largest element a page can hold, so 4041 is the first to fail; 65535 and 70000 lie
  // on both sides of the 16-bit limit. The count below shows that the region taken for the first
  // element is still the only one.
  for (const std::uint64_t bytes : {4041, 4048, 4096, 65535, 70000}) EXPECT_EQ(paged->Allocate(bytes, 0), nullptr);
  EXPECT_EQ(paged->Provider().RegionCount(), 1U);
  paged->Free(largest, nullptr);
  EXPECT_EQ(paged->Flush(1), 0);
}

TEST(PoolFaults, APoolsPrivateProviderGoesWithIt) {
  const std::uint32_t before = NOXMABSysPageAllocator::LiveRegions();
  for (const std::uint32_t flags : {std::uint32_t{kLockedPool}, std::uint32_t{kFlushable}, kLockedPool | kVolatile}) {
    SCOPED_TRACE(flags);
    NOXMABMemoryPool* pool = Allocator::CreatePool(kPagedPool | flags, 0, nullptr);
    std::vector<void*> blocks;
    blocks.reserve(600);
    // At most 63 elements of 64 bytes fit in front of the 48-byte trailer, so 600 of them spread
    // over ten pages or more.
    for (int index = 0; index < 600; ++index) blocks.push_back(pool->Allocate(64, 0));
    for (void* block : blocks) pool->Free(block, nullptr);
    EXPECT_EQ(pool->Flush(1), 0);
    EXPECT_EQ(NOXMABSysPageAllocator::LiveRegions(), before);
  }
}

TEST(PoolFaults, TheSizesTableIsLaidOutAgainWhenItsStepOrBoundsChange) {
  const std::vector<std::vector<std::uint64_t>> kSequences = {
      {40, 104, 160, 72}, {16, 48, 24, 32}, {200, 8, 96, 48, 1000}, {64, 56, 48, 40, 4040, 8}, {24, 16, 8, 4, 2, 1}};
  for (const std::vector<std::uint64_t>& sequence : kSequences) {
    SCOPED_TRACE(testing::PrintToString(sequence));
    auto* paged = static_cast<NOXMABSysPagedMemoryPool*>(Allocator::CreatePool(kPagedPool, 0, nullptr));
    std::vector<void*> blocks;
    std::set<int> entries;
    for (const std::uint64_t bytes : sequence) {
      blocks.push_back(paged->Allocate(bytes, 0));
      ASSERT_NE(blocks.back(), nullptr);
      // Fills the whole block with the low byte of its size, 232 for 1000. The bytes are checked
      // after the last size has joined, because each new size may move the table entries of the
      // earlier ones.
      std::memset(blocks.back(), static_cast<int>(bytes), bytes);
    }
    for (std::size_t index = 0; index < sequence.size(); ++index) {
      const auto size = NOXMABSysPagedMemoryPool::SizeClass(sequence[index]);
      EXPECT_EQ(paged->GetBlockSize(blocks[index]), size);
      const int entry = paged->IndexOfSize(size);
      EXPECT_GE(entry, 0);
      entries.insert(entry);
      EXPECT_EQ(*static_cast<unsigned char*>(blocks[index]), static_cast<unsigned char>(sequence[index]));
    }
    // Entries and classes are compared as sets. In the last sequence 1 and 2 share class 2, so six
    // blocks give five classes, and five distinct entries are expected.
    std::set<std::uint32_t> classes;
    for (const std::uint64_t bytes : sequence) classes.insert(NOXMABSysPagedMemoryPool::SizeClass(bytes));
    EXPECT_EQ(entries.size(), classes.size()) << "each size has an entry of its own";
    for (void* block : blocks) paged->Free(block, nullptr);
    EXPECT_EQ(paged->Flush(1), 0);
  }
}

TEST(PoolFaults, SizesTableStepsFollowTheGapsBetweenSizes) {
  auto* paged = static_cast<NOXMABSysPagedMemoryPool*>(Allocator::CreatePool(kPagedPool, 0, nullptr));
  std::vector<void*> blocks = {paged->Allocate(16, 0), paged->Allocate(48, 0)};
  // The expected entries follow 2 + (size - 16) / step. With step 16, 48 lies at 2 + 32 / 16 = 4;
  // once 24 has joined, the step is 8 and 48 moves to 2 + 32 / 8 = 6, with 24 at 3 and 32 at 4.
  EXPECT_EQ(paged->Step(), 16);
  EXPECT_EQ(paged->IndexOfSize(16), 2);
  EXPECT_EQ(paged->IndexOfSize(48), 4);
  blocks.push_back(paged->Allocate(24, 0));
  EXPECT_EQ(paged->Step(), 8);
  EXPECT_EQ(paged->IndexOfSize(24), 3);
  EXPECT_EQ(paged->IndexOfSize(48), 6);
  blocks.push_back(paged->Allocate(32, 0));
  EXPECT_EQ(paged->IndexOfSize(32), 4);
  for (void* block : blocks) paged->Free(block, nullptr);
  EXPECT_EQ(paged->Flush(1), 0);
}

TEST(PoolFaults, ANestedSubPoolEmptiesOnlyWhenAllItsBlocksAreFree) {
  for (const std::uint32_t flags : {0U, std::uint32_t{kGuidedSearch}}) {
    SCOPED_TRACE(flags);
    NOXMABMemoryPool* pool = Allocator::CreatePool(flags, 0, nullptr);
    // Room in the reserve for the holder, three near blocks of 24 bytes, and a free block.
    void* holder = Allocator::Allocate(24, AsMethod(pool), kReserveFollows, 400);
    ASSERT_NE(holder, nullptr);
    std::vector<char*> near;
    for (int index = 0; index < 3; ++index) {
      near.push_back(static_cast<char*>(Allocator::Allocate(24, kNear, reinterpret_cast<std::uint64_t>(holder))));
      ASSERT_NE(near.back(), nullptr);
      EXPECT_EQ(Allocator::PoolFromAddress(near.back()), Allocator::PoolFromAddress(holder)) << "in the reserve";
      std::memset(near.back(), 'a' + index, 24);
    }
    Allocator::Free(near[0]);
    // The freed 24-byte block leaves a hole of 40 bytes, too small for 200. If that free had reset
    // the nested sub-pool, the new block would be carved over the two others, and the fill with z
    // would show in them.
    char* reused = static_cast<char*>(Allocator::Allocate(200, kNear, reinterpret_cast<std::uint64_t>(holder)));
    std::memset(reused, 'z', 200);
    EXPECT_EQ(std::string(near[1], 24), std::string(24, 'b')) << "a free did not reset the sub-pool over live blocks";
    EXPECT_EQ(std::string(near[2], 24), std::string(24, 'c'));
    EXPECT_EQ(pool->GetBlockSize(near[1]), 40U) << "24 bytes and the header";
    for (void* block : {holder, static_cast<void*>(near[1]), static_cast<void*>(near[2]), static_cast<void*>(reused)}) {
      Allocator::Free(block);
    }
    // A reserve that cannot hold what a nested sub-pool needs makes the whole request fail; it is
    // not served without the reserve.
    EXPECT_EQ(Allocator::Allocate(24, AsMethod(pool), kReserveFollows, 40), nullptr) << "too small a reserve";
    EXPECT_EQ(pool->Flush(1), 0);
  }
}

TEST(PoolFaults, GrowthCountsTheNewSubPoolsHeader) {
  for (const std::uint32_t flags : {0U, std::uint32_t{kGuidedSearch}}) {
    NOXMABMemoryPool* pool = Allocator::CreatePool(flags, 32768, nullptr);
    // Asks for all but 200 bytes of the first sub-pool. The large request is 65,504 bytes, or
    // 65,520 with its header, which leaves 16 of the doubled size; so the next sub-pool has to be
    // larger than that.
    void* filler = pool->Allocate(32768 - 200, 0);
    // The doubled size, 65,536, holds the request but not the sub-pool header as well.
    void* large = pool->Allocate(65536 - 32, 0);
    EXPECT_NE(large, nullptr);
    NOXMABPoolStatistics record;
    pool->Dump(nullptr, &record, 0);
    EXPECT_EQ(record.subPoolCount, 2U);
    // A sanitizer's allocator by default stops the process on a request of this size, 64 TiB,
    // instead of returning null.
    if (!kSanitizerAllocator) {
      EXPECT_EQ(pool->Allocate(std::uint64_t{1} << 46, 0), nullptr) << "gives up";
    }
    pool->Free(filler, nullptr);
    pool->Free(large, nullptr);
    EXPECT_EQ(pool->Flush(1), 0);
  }
  NOXMABMemoryPool* fixed = Allocator::CreatePool(kNoGrowth, 32768, nullptr);
  EXPECT_EQ(fixed->Allocate(40000, 0), nullptr);
  EXPECT_EQ(fixed->Flush(1), 0);
}

TEST(DefaultPool, SizesFlushesCountsLeaksAndMergesHoles) {
  NOXMABMemoryPool* small = Allocator::CreatePool(0, 1000, nullptr);
  NOXMABMemoryPool* medium = Allocator::CreatePool(0, 50000, nullptr);
  EXPECT_EQ(small->size, 32768U);
  EXPECT_EQ(medium->size, 49152U);
  void* live = small->Allocate(100, 0);
  std::uint64_t overheads[3] = {};
  NOXMABDefaultMemoryPool::GetOverheads(&overheads[0], &overheads[1], &overheads[2]);
  EXPECT_EQ(overheads[0] + overheads[1] + overheads[2], 120U + 80 + 64);
  EXPECT_FALSE(NOXMABDefaultMemoryPool::IsBlockFree(PoolBlockHeader::Of(live)));
  EXPECT_EQ(NOXMABDefaultMemoryPool::OwnerOf(live), small);
  // The three flushes differ in what they do with live blocks: with 4 the pool refuses and stays
  // as it is, with 0 it drops them and is empty, and with 3 it succeeds and adds each to the leak
  // count. IsEmpty answers -1 for yes.
  EXPECT_EQ(small->Flush(4), -1) << "not empty";
  // 100 bytes round up to 104 and take 120 with the header, so the next block lies 120 bytes on if
  // nothing was reset.
  EXPECT_EQ(small->Allocate(100, 0), static_cast<char*>(live) + 120) << "the flush changed nothing";
  EXPECT_EQ(small->Flush(0), 0);
  EXPECT_EQ(small->IsEmpty(), -1);
  const std::uint32_t leaks = PoolLeakCount();
  small->Allocate(100, 0);
  small->Allocate(2000, 0);
  EXPECT_EQ(small->Flush(3), 0);
  EXPECT_EQ(PoolLeakCount(), leaks + 2);

  NOXMABMemoryPool* guided = Allocator::CreatePool(kGuidedSearch, 32768, nullptr);
  std::vector<void*> blocks;
  blocks.reserve(20);
  for (int index = 0; index < 20; ++index) blocks.push_back(guided->Allocate(1000, 0));
  for (int index = 2; index < 12; ++index) guided->Free(blocks[index], nullptr);
  EXPECT_EQ(guided->holes, 11U);
  EXPECT_EQ(guided->Optimize(0x100), 0);
  EXPECT_EQ(guided->holes, 2U) << "ten adjacent holes merged; the free end of the sub-pool stays apart";
  // Each block takes 1016 bytes with its header, so the merged hole is 10160. The bound is
  // one-sided because the free end may be the larger hole. It could hold the 9016 bytes of the
  // next request too, so the two comparisons below tell which hole was used.
  EXPECT_GE(guided->largestHole, 10 * 1016U);
  void* merged = guided->Allocate(9000, 0);
  EXPECT_GT(merged, blocks[1]);
  EXPECT_LT(merged, blocks[12]) << "served from the merged hole";
  EXPECT_EQ(medium->Flush(1), 0);
  // A default pool accepts this flush with blocks still live; a paged pool answers -1 to it.
  EXPECT_EQ(guided->Flush(1), 0);
}

TEST(DefaultPool, SearchesTheSubPoolOfItsLastSuccessFirst) {
  auto* pool = static_cast<NOXMABDefaultMemoryPool*>(
      Allocator::CreatePool(kGuidedSearch | kConstantSubPoolSize, 32768, nullptr));
  // Two sub-pools: the pool's own, full but for one 2,000-byte hole, and a second one.
  std::vector<void*> blocks;
  while (pool->next == nullptr) blocks.push_back(pool->Allocate(2000 - 16, 0));
  // The loop above asks for 1984 bytes, 2000 with the header, and stops as soon as a second
  // sub-pool appears, so its last block is the first in there. The later searches count the header
  // in their size and ask for 2000, which the one hole fits exactly.
  NOXMABSubPool* second = pool->next;
  void* inSecond = blocks.back();
  pool->Free(blocks[3], nullptr);
  const auto lies = [](const void* block, NOXMABSubPool* subPool) {
    const auto* start = reinterpret_cast<const char*>(subPool);
    return block >= start && block < start + subPool->size;
  };
  ASSERT_TRUE(lies(inSecond, second));
  EXPECT_EQ(pool->Hint(), second) << "the last block came from the second sub-pool";

  NOXMABSubPool* found = nullptr;
  PoolBlockHeader* block = pool->SearchWithHint(nullptr, 2000, found, false);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(found, second) << "the hint goes before the pool's own hole";
  EXPECT_TRUE(lies(block, second));
  EXPECT_EQ(block->Owner(), second);
  EXPECT_TRUE(block->IsAllocated());

  // Reset to null before the search, so a sub-pool found earlier cannot pass for the result.
  found = nullptr;
  PoolBlockHeader* own = pool->SearchWithHint(pool, 2000, found, true);
  ASSERT_NE(own, nullptr) << "a start sub-pool skips the hint";
  EXPECT_EQ(found, pool);
  EXPECT_EQ(own->Data(), blocks[3]) << "the one hole";
  EXPECT_EQ(pool->SearchWithHint(pool, 2000, found, true), nullptr) << "only the pool's own, which is full";
  // 40000 is more than the constant sub-pool size of 32768, and 8 is less than the 16-byte header.
  // Both fail, and the list below still ends after the second sub-pool.
  EXPECT_EQ(pool->SearchWithHint(nullptr, 40000, found, false), nullptr) << "no growth";
  EXPECT_EQ(pool->SearchWithHint(nullptr, 8, found, false), nullptr) << "less than a header";
  EXPECT_EQ(pool->next, second);
  EXPECT_EQ(pool->next->next, nullptr);

  pool->Free(block->Data(), nullptr);
  pool->Free(own->Data(), nullptr);
  for (std::size_t index = 0; index < blocks.size(); ++index) {
    if (index != 3) pool->Free(blocks[index], nullptr);
  }
  EXPECT_EQ(pool->IsEmpty(), -1) << "blocks from the search are released like any other";
  EXPECT_EQ(NOXMABDefaultMemoryPool::BlockGranularity(), 8U);
  EXPECT_EQ(pool->Flush(1), 0);
}

TEST(DefaultPool, DumpsItsSubPoolsThenOneLine) {
  NOXMABMemoryPool* pool = Allocator::CreatePool(kVolatile, 0, nullptr);
  pool->Allocate(40000, 0);
  char text[4096] = {};
  std::FILE* stream = fmemopen(text, sizeof text - 1, "w");
  pool->Dump(stream, nullptr, 3);
  pool->Dump(stream, nullptr, 0);
  std::fclose(stream);
  const std::string dump = text;
  EXPECT_THAT(dump, testing::HasSubstr("/ SUBPOOL LIST]\n"));
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n') >= 4, true);
  EXPECT_LT(dump.find("subPool="), dump.find("POOL:0x"));
  EXPECT_THAT(dump, testing::HasSubstr("nb=2 "));
  EXPECT_THAT(dump, testing::HasSubstr("  ( VOLATILE )"));
  EXPECT_THAT(dump, testing::HasSubstr("Nb of sub pools       = 2 \n"));
  std::ostringstream address;
  // std::hex writes no prefix, so each heading supplies one 0x itself; the check for a doubled
  // prefix catches an output format that adds another.
  address << std::hex << reinterpret_cast<std::uintptr_t>(pool);
  for (const std::string& heading : {"\n[MEMORY POOL 0x" + address.str() + " / SUBPOOL LIST]\n",
                                     "\n[MEMORY POOL 0x" + address.str() + "]\n", "POOL:0x" + address.str() + " fg="}) {
    EXPECT_THAT(dump, testing::HasSubstr(heading));
  }
  EXPECT_THAT(dump, testing::Not(testing::HasSubstr("0x0x")));
  EXPECT_EQ(pool->Flush(1), 0);
}

TEST(PagedPool, PageCapacitiesLeaveRoomForTheTrailer) {
  // In front of the trailer lie 4048 bytes. 253 elements of 16 bytes fill them exactly, whereas
  // 88-byte elements stop at 45, or 3960 bytes, and an element of 4048 gets no place at all.
  EXPECT_EQ(NOXMABSysPageTrailer::CapacityFor(16, false), 253U);
  EXPECT_EQ(NOXMABSysPageTrailer::CapacityFor(88, false), 45U);
  EXPECT_EQ(NOXMABSysPageTrailer::CapacityFor(8, true), 505U);
  EXPECT_EQ(NOXMABSysPageTrailer::CapacityFor(4040, false), 1U);
  EXPECT_EQ(NOXMABSysPageTrailer::CapacityFor(4048, false), 0U);
  const std::pair<std::uint64_t, std::uint32_t> kClasses[] = {{1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}};
  for (const auto& [bytes, size] : kClasses) EXPECT_EQ(NOXMABSysPagedMemoryPool::SizeClass(bytes), size) << bytes;

  NOXMABSysPagedMemoryPool* pool = NOXMABSysPagedMemoryPool::Create(kFlushable, nullptr);
  auto* first = static_cast<char*>(pool->Allocate(8, 0));
  NOXMABSysPageTrailer* trailer = NOXMABSysPageTrailer::Of(first);
  // This is the region's first page, so the region header comes before the elements: four slots of
  // 8 bytes put the first one at 32.
  EXPECT_EQ(trailer->pageIndex, 0);
  EXPECT_EQ(first - trailer->PageStart(), 32) << "the region header takes four slots";
  EXPECT_EQ(NOXMABSysPagedMemoryPool::PageOwnerOf(first), reinterpret_cast<std::uintptr_t>(pool));
  EXPECT_EQ(pool->Flush(1), -1) << "not empty";
  pool->Free(first, nullptr);
  EXPECT_EQ(pool->Flush(1), 0);
}

TEST(PagedPool, ABlockFreedTwiceIsLeftAloneOnceItsPageWentBack) {
  NOXMABSysPagedMemoryPool* pool = NOXMABSysPagedMemoryPool::Create(kFlushable, nullptr);
  // This element holds the region, so the page of the 16-byte block can go back to the provider
  // while its memory can still be read when the block is freed a second time.
  void* const kept = pool->Allocate(32, 0);
  void* const block = pool->Allocate(16, 0);
  pool->Free(block, nullptr);
  NOXMABPoolStatistics before;
  pool->Dump(nullptr, &before, 0);
  pool->Free(block, nullptr);
  NOXMABPoolStatistics after;
  pool->Dump(nullptr, &after, 0);
  EXPECT_EQ(after.totalBytes, before.totalBytes);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  EXPECT_EQ(after.blocks, 1U);
  void* const again = pool->Allocate(16, 0);
  EXPECT_NE(again, nullptr);
  pool->Free(again, nullptr);
  pool->Free(kept, nullptr);
  EXPECT_EQ(pool->Flush(1), 0);
}

TEST(PagedPool, ReleasesItsPagesAndItsProvidersEmptyRegions) {
  auto* pool = static_cast<NOXMABSysPagedMemoryPool*>(Allocator::CreatePool(kPagedPool | kLockedPool, 0, nullptr));
  std::vector<void*> blocks;
  blocks.reserve(2000);
  for (int index = 0; index < 2000; ++index) blocks.push_back(pool->Allocate(256, 0));
  for (void* block : blocks) pool->Free(block, nullptr);
  EXPECT_GE(pool->Provider().RegionCount(), 1U) << "a provider that is not volatile keeps its empty regions";
  // The answer says whether regions are left: false here, where all of them were empty, and true
  // when a live element keeps one.
  EXPECT_FALSE(pool->Provider().ReleaseEmptyRegions());
  EXPECT_EQ(pool->Provider().RegionCount(), 0U);
  void* kept = pool->Allocate(16, 0);
  // Takes the page of the live element as well, so kept must not be used from here on, and the
  // flush that refuses live elements succeeds.
  EXPECT_EQ(pool->ReleaseAllPages(), 0);
  NOXMABPoolStatistics record;
  pool->Dump(nullptr, &record, 0);
  EXPECT_EQ(record.totalBytes, 0U);
  EXPECT_EQ(pool->Flush(1), 0);
  (void)kept;
}

TEST(PagedPool, AProviderWithoutRegionsDeletesItselfAndThePoolTakesANewOne) {
  const std::uint32_t before = NOXMABSysPageAllocator::LiveRegions();
  auto* pool = static_cast<NOXMABSysPagedMemoryPool*>(Allocator::CreatePool(kPagedPool | kFlushable, 0, nullptr));
  std::vector<void*> blocks;
  blocks.reserve(300);
  for (int index = 0; index < 300; ++index) blocks.push_back(pool->Allocate(512, 0));
  void* kept = blocks.back();
  blocks.pop_back();
  for (void* block : blocks) pool->Free(block, nullptr);
  EXPECT_TRUE(pool->Provider().ReleaseEmptyRegions()) << "the region of the kept element stays";
  EXPECT_EQ(NOXMABSysPageAllocator::LiveRegions(), before + 1);
  pool->Free(kept, nullptr);
  // Without regions the provider deletes itself inside the next call, so its address is taken
  // beforehand and not used after it.
  NOXMABSysPageAllocator* gone = &pool->Provider();
  EXPECT_FALSE(gone->ReleaseEmptyRegions());
  EXPECT_EQ(NOXMABSysPageAllocator::LiveRegions(), before);
  // The pool forgot the deleted provider: a sanitizer would see any use of it.
  void* again = pool->Allocate(512, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(pool->Provider().Owner(), pool);
  EXPECT_EQ(pool->Provider().RegionCount(), 1U);
  pool->Free(again, nullptr);
  EXPECT_EQ(pool->Flush(1), 0);
  EXPECT_EQ(NOXMABSysPageAllocator::LiveRegions(), before);
}

TEST(PagedPool, StopsWhenDestroyedWithLiveElementsUnlessFlushable) {
  EXPECT_DEATH(
      {
        NOXMABSysPagedMemoryPool* pool = NOXMABSysPagedMemoryPool::Create(0, nullptr);
        pool->Allocate(8, 0);
        NOXMABSysPagedMemoryPool::Destroy(pool);
      },
      "Delete pool with existing allocation");
}

TEST(PoolSettings, ComeFromTheEnvironmentOnce) {
  // active is what ArePoolsActive returns: -1 for on, 0 for off. The value is case-sensitive, so a
  // lower-case off draws the message and leaves the pools on. ReplayPurify has a say just when the
  // other variable is unset. bypass marks the modes in which a given pool need not own the block
  // asked of it; plain OFF is not one of them.
  const struct {
    const char* pools;
    const char* replay;
    int active;
    bool bypass;
    const char* message;
  } kCases[] = {
      {nullptr, nullptr, -1, false, ""},
      {"ON", nullptr, -1, false, "! FORCED ACTIVATION FOR MABSysAllocators\n"},
      {"off", nullptr, -1, false, "Invalid value for MABSysPoolAllocator\nValid values are ON , OFF or CANCELED"},
      {"OFF", nullptr, 0, false, "! FORCED INACTIVATION FOR MABSysAllocators\n"},
      {"CANCELED", nullptr, 0, true, "! FORCED INACTIVATION FOR MABSysAllocators\n"},
      {nullptr, "1", 0, true, ""},
      {"ON", "1", -1, false, "! FORCED ACTIVATION FOR MABSysAllocators\n"},
      {"OFF", "1", 0, false, "! FORCED INACTIVATION FOR MABSysAllocators\n"},
  };
  for (const auto& mode : kCases) {
    SCOPED_TRACE(std::string(mode.pools ? mode.pools : "-") + (mode.replay ? " replay" : ""));
    InOwnProcess([&] {
      // The environment has to be set before the first allocator call in this process, as the
      // settings are read once.
      mode.pools != nullptr ? setenv("MABSysPoolAllocator", mode.pools, 1) : unsetenv("MABSysPoolAllocator");
      mode.replay != nullptr ? setenv("ReplayPurify", mode.replay, 1) : unsetenv("ReplayPurify");
      unsetenv("MABSysAllocatorInstrum");
      testing::internal::CaptureStderr();
      EXPECT_EQ(Allocator::ArePoolsActive(), mode.active);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), mode.message);
      // Whatever the mode, a block goes back as it was made, even when a pool is named.
      NOXMABMemoryPool* pool = Allocator::CreatePool(0, 0, nullptr);
      for (const std::uint64_t method : {std::uint64_t{kHeaderOnly}, std::uint64_t{kPermanent}, std::uint64_t{kFast},
                                         std::uint64_t{kThreaded}, AsMethod(pool)}) {
        void* block = Allocator::Allocate(40, method);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, 40);
        Allocator::Free(block, method == AsMethod(pool) ? pool : nullptr);
      }
      void* given = Allocator::Allocate(40, kGivenPool, AsMethod(pool));
      if (!mode.bypass) {
        EXPECT_EQ(OwnerPool(given), pool) << "a given pool is used even with the pools off";
      }
      Allocator::Free(given, pool);
    });
  }
}

TEST(PoolInstrumentation, ALibraryNamedByTheEnvironmentReceivesTheHooks) {
  InOwnProcess([] {
    setenv("MABSysAllocatorInstrum", TAVIK_ALLOCATOR_HOOKS, 1);
    unsetenv("MABSysPoolAllocator");
    auto* block = static_cast<char*>(Allocator::Allocate(100, kPermanent));
    ASSERT_NE(block, nullptr);
    // RTLD_NOLOAD returns a handle just when the library is already loaded, so it proves that the
    // allocation above loaded it.
    void* library = dlopen(TAVIK_ALLOCATOR_HOOKS ".dll", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the allocator loaded it";
    // Mirrors the structure behind HookCounts in the library: order and types of the fields have
    // to match, since the pointer is cast without a check.
    struct Counts {
      int getDelta, malloc, free, mallocFailure, invalidPtr, poolCreation, subPoolCreation, poolFlush, subPoolFlushed;
      std::uint64_t lastFreeBytes;
      const char* lastPoolName;
    };
    const auto counts = reinterpret_cast<Counts* (*)()>(dlsym(library, "HookCounts"))();
    // With the hooks loaded the caller's pointer lies 32 bytes behind the pools' block, and
    // look-ups by address need the pools' own pointer.
    EXPECT_EQ(NOXMABDefaultMemoryPool::OwnerOf(block - 32),
              reinterpret_cast<NOXMABSubPool*>(Allocator::PoolFromAddress(block - 32)));
    EXPECT_EQ(counts->poolCreation, 1);
    EXPECT_STREQ(counts->lastPoolName, "Default");
    EXPECT_EQ(counts->malloc, 1);
    EXPECT_NE(Allocator::PoolFromAddress(block - 32), 0U) << "the pools' block lies 32 bytes in front";
    Allocator::Free(block);
    EXPECT_EQ(counts->free, 1);
    // The 100 bytes grow by the 32 in front to 132, round up to 136 and gain the 16-byte header,
    // 152 in total.
    EXPECT_EQ(counts->lastFreeBytes, 16U + 136U) << "the block's size, asked of its pool";
    EXPECT_EQ(Allocator::Allocate(8, 3), nullptr);
    EXPECT_EQ(counts->mallocFailure, 1);
    NOXMABMemoryPool* pool = Allocator::CreatePool(0, 0, nullptr);
    pool->Allocate(100000, 0);
    EXPECT_EQ(counts->subPoolCreation, 1);
    pool->Flush(0);
    EXPECT_EQ(counts->poolFlush, 1);
    EXPECT_EQ(counts->subPoolFlushed, 2);
    // Zeros in front of the block, where its header would be once the 32 bytes are taken off.
    std::uint64_t foreign[8] = {};
    // Element 6 lies 48 bytes in. Less the 32 that is byte 16, whose header would be the first 16
    // bytes, still inside the array and zero.
    Allocator::Free(&foreign[6]);
    EXPECT_EQ(counts->invalidPtr, 2) << "once by the owner's look-up, once by the release";
    EXPECT_GE(counts->getDelta, 4);
  });
}

TEST(StandardPools, GoAtTheExitReleaseAndComeBackOnUse) {
  InOwnProcess([] {
    unsetenv("MABSysPoolAllocator");
    unsetenv("MABSysAllocatorInstrum");
    char text[256] = {};
    std::FILE* stream = fmemopen(text, sizeof text - 1, "w");
    Allocator::DumpStatistics(kThreaded, stream, nullptr, 3);
    std::fclose(stream);
    EXPECT_STREQ(text, "") << "no threaded pool yet";

    void* permanent = Allocator::Allocate(64, kPermanent);
    NOXMABMemoryPool* paged = Allocator::CreatePool(kPagedPool, 0, nullptr);
    // One element is taken and given back so that the paged pool has used a region but is empty
    // when everything is released.
    Allocator::Free(Allocator::Allocate(64, AsMethod(paged)), nullptr, kPagedPool);
    std::uint64_t free = 0, largest = 0;
    EXPECT_EQ(Allocator::GetFreeSizes(kPermanent, &free, &largest), -1);
    // The pool has 0x200000 bytes; 120 go to its own overhead and 80 to the 64-byte block with its
    // header. As nothing was freed, the rest is one hole. GetFreeSizes answers -1 when it has
    // figures and 0 for a method without a pool.
    EXPECT_EQ(free, 0x200000U - 120 - 80);
    EXPECT_EQ(largest, free);
    EXPECT_EQ(Allocator::GetFreeSizes(0, &free, &largest), 0);
    Allocator::ReleaseAll();
    EXPECT_EQ(NOXMABSysPageAllocator::LiveRegions(), 0U) << "the empty paged pool and the shared regions went";
    void* again = Allocator::Allocate(64, kPermanent);
    EXPECT_NE(again, nullptr);
    (void)permanent;
  });
}

TEST(PoolInstrumentation, KeepsAtMost63CharactersOfTheLibraryName) {
  InOwnProcess([] {
    const std::string name(70, 'h');
    Allocator::LoadHooks(name.c_str());
    EXPECT_EQ(Allocator::HookLibraryName(), name.substr(0, 63));
    const std::string directory =
        std::string(TAVIK_ALLOCATOR_HOOKS).substr(0, std::string(TAVIK_ALLOCATOR_HOOKS).rfind('/'));
    EXPECT_NE(Allocator::LoadSymbol("allocator_hooks", "MABGetDelta", directory.c_str()), nullptr);
    EXPECT_EQ(Allocator::LoadSymbol("allocator_hooks", "NoSuchHook", directory.c_str()), nullptr);
    // The symbol exists, as the first look-up shows, so the null here is due to the directory.
    EXPECT_EQ(Allocator::LoadSymbol("allocator_hooks", "MABGetDelta", "relative/dir"), nullptr);
  });
}

TEST(PoolInstrumentation, ALibraryNameWithARelativePathIsRefused) {
  InOwnProcess([] {
    setenv("MABSysAllocatorInstrum", "./allocator_hooks", 1);
    void* block = Allocator::Allocate(100, kPermanent);
    EXPECT_EQ(Allocator::PoolFromAddress(block) != 0, true) << "no delta: the library was not loaded";
    Allocator::Free(block);
  });
}

}  // namespace
