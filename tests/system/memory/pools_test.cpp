/*
 * Exercises the named memory pools through the small TestPool wrapper: the checks allocate from a
 * pool, release or trim it, and read back the words in use, the regions and the contents of
 * surviving blocks. Random mixes go to DriveAllocator as a set of callbacks followed by a seed.
 * Pools are found by a four-letter tag in a process-wide list, so the check that needs an
 * untouched pool runs in a process of its own.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "system/memory/diagnostics/statistics.h"
#include "system/memory/pool/page_allocator.h"
#include "system/memory/pooled.h"
#include "tests/system/allocator_driver.h"
#include "tests/system/memory/test_pool.h"
#include "tests/system/own_process.h"
#include "tests/system/raises.h"

namespace {

using enum AllocationKind;
using enum PoolType;

constexpr PoolType kPoolTypes[] = {kPages, kChunks, kSingleBlocks};

std::uint64_t LiveHeapBlocks() { return NOXMABVYXGetAllocationCounters().liveBlocks; }

TEST(Pools, EveryTypeKeepsItsBlocksIntactAndGivesItsMemoryBack) {
  const struct {
    PoolType type;
    AllocationKind chunkKind;
    bool held = false;
    bool guardWord = false;
  } kCases[] = {{kPages, kPrivateHeap},
                {kPages, kPrivateHeap, true},
                {kPages, kMalloc},
                {kPages, kOperatorNew},
                {kPages, kVirtualMemory},
                {kChunks, kMalloc},
                {kChunks, kOperatorNew, false, true},
                {kSingleBlocks, kMalloc},
                {kSingleBlocks, kOperatorNew, false, true}};

  unsigned seed = 0;
  for (const auto& [type, chunkKind, held, guardWord] : kCases) {
    SCOPED_TRACE(++seed);
    TemporarySettings settings;
    settings->Set(MemoryFlag::kGuardWord, guardWord);
    // Taken before the pool exists and compared while the pool is still alive, so the pool's own
    // record must not show up as a live heap block.
    const std::uint64_t baseline = LiveHeapBlocks();
    TestPool pool(type, chunkKind);
    NOXMABVYXSetPoolFlag(pool.Tag(), held);
    DriveAllocator({.allocate = [&](std::size_t bytes) { return pool.Allocate(bytes); },
                    .free = [&](void* block, std::size_t bytes) { pool.Free(block, bytes); },
                    .releaseAll = [&] { pool.Release(); },
                    .trim = [&] { pool->ReleaseUnused(); },
                    .sizes = {1, 8, 20, 24, 200, 2000, 4080, 4081}},
                   seed);
    pool->ReleaseUnused();
    EXPECT_EQ(pool->WordsInUse(), 0U);
    EXPECT_TRUE(pool->Regions().empty());
    EXPECT_EQ(pool.ClassOf(24).LiveBlocks(), 0U);
    EXPECT_EQ(LiveHeapBlocks(), baseline);
  }
}

TEST(Pools, OddSizesLeakNeitherThemselvesNorTheirClass) {
  for (const PoolType type : kPoolTypes) {
    const std::uint64_t baseline = LiveHeapBlocks();
    TestPool pool(type);
    pool.Free(pool.Allocate(16), 16);
    // Class 16 is set up by the call above; from then on it is also asked for 8 and 72 bytes. The
    // frees name class 16 whatever the size was, so the pool has to find out by itself where an
    // odd block belongs.
    DriveAllocator({.allocate = [&](std::size_t bytes) { return pool.AllocateInClass(16, bytes); },
                    .free = [&](void* block, std::size_t) { pool.Free(block, 16); },
                    .releaseAll = [&] { pool.Release(); },
                    .sizes = {16, 16, 8, 72}},
                   7, 6000);
    pool->ReleaseUnused();
    EXPECT_EQ(pool->WordsInUse(), 0U);
    EXPECT_EQ(LiveHeapBlocks(), baseline);
  }
}

struct Doomed : Pooled<Doomed, "DOOM"> {
  int value = -1;
};
struct Spared : Pooled<Spared, "SPAR"> {
  int value = 0;
};
struct Fixed : Pooled<Fixed, "TEMP"> {
  int value = 0;
};

TEST(Pools, ReleasingOneTagLeavesOtherTagsAndFixedPoolsIntact) {
  std::vector<std::pair<Spared*, Fixed*>> kept;
  for (int index = 0; index < 3000; ++index) {
    new Doomed;
    kept.emplace_back(new Spared{{}, index}, new Fixed{{}, index});
    // Releases come after every 500th round, six times in 3000. The last one follows round 2999,
    // so no Doomed object is left when the words in use are read.
    if (index % 500 != 499) continue;
    NOXMABVYXReleasePool("DOOM");
    NOXMABVYXReleasePool("TEMP");
  }
  EXPECT_EQ(NOXMABVYXFindPool("DOOM")->WordsInUse(), 0U);
  for (int index = 0; const auto& [spared, fixed] : kept) {
    EXPECT_EQ(std::pair(spared->value, fixed->value), std::pair(index, index));
    delete spared;
    delete fixed;
    ++index;
  }
}

TEST(Pools, DeletingAPoolThatIsNotListedRaisesAndLeavesTheListAlone) {
  const NOXMABVYXemoryPOOL* const listed = poolDirectory.newest;
  auto* const pool = new NOXMABVYXemoryPOOL("UNLS");
  ASSERT_EQ(poolDirectory.newest, pool);
  // Takes the new pool out of the list by hand; the head is then what it was before the pool was
  // made, and the delete has to notice that its pool is missing.
  poolDirectory.newest = pool->Next();
  EXPECT_INTERNAL_ERROR(delete pool);
  EXPECT_EQ(poolDirectory.newest, listed);
  EXPECT_EQ(NOXMABVYXFindPool("UNLS"), nullptr);
}

TEST(Pools, PagesAreCarvedDownwardsBeforeBlocksAreReused) {
  TestPool pool;
  // Four blocks of 1000 bytes fit into a page of 4096, at 3000, 2000, 1000 and 0. The first is
  // freed after two, yet the page is carved to its end before that block is handed out again. One
  // page of 4096 bytes is 512 words of 8.
  const auto offset = [](void* block) { return reinterpret_cast<std::uintptr_t>(block) % 4096; };
  void* first = pool.Allocate(1000);
  EXPECT_EQ(offset(first), 3000U);
  EXPECT_EQ(offset(pool.Allocate(1000)), 2000U);
  pool.Free(first, 1000);
  EXPECT_EQ(offset(pool.Allocate(1000)), 1000U);
  EXPECT_EQ(offset(pool.Allocate(1000)), 0U);
  EXPECT_EQ(pool.Allocate(1000), first);
  EXPECT_EQ(pool->WordsInUse(), 512U);
}

TEST(Pools, AHoldKeepsRegionsAndItsEndTrimsOnlyTheFreeOnes) {
  // Both flags start with the opposite of what is expected, so the check fails if the call leaves
  // either unwritten. An unknown tag reports not found but held, and makes no pool.
  bool found = true;
  bool wasHeld = false;
  NOXMABVYXSetPoolFlag("NONE", true, found, wasHeld);
  EXPECT_TRUE(!found && wasHeld && NOXMABVYXFindPool("NONE") == nullptr);

  TestPool pool;
  NOXMABVYXSetPoolFlag(pool.Tag(), true, found, wasHeld);
  EXPECT_TRUE(found && !wasHeld);
  for (int page = 0; page < 30; ++page) pool.Allocate(4000);
  const auto regions = pool->Regions();
  pool.Release();
  auto* survivor = new (pool.Allocate(4000)) int(42);
  EXPECT_EQ(pool->Regions(), regions);

  NOXMABVYXSetPoolFlag(pool.Tag(), false);
  EXPECT_EQ(pool->Regions().size(), 1U);
  EXPECT_EQ(*survivor, 42);
  pool.Free(survivor, 4000);
  EXPECT_TRUE(pool->Regions().empty());
}

TEST(Pools, TheTemporaryPoolKeepsAnEmptyRegionWhileNoOtherHasRoom) {
  InOwnProcess([] {
    ConfigureMemory().poolType = kPages;
    ConfigureMemory().chunkBytes = 0x8000;
    const NOXMABVYXemoryPOOL* temp = NOXMABVYXFindOrCreatePool("TEMP");
    ASSERT_EQ(temp->Type(), kPages);
    NOXMABVYXNewMetaBloc* pageSized = nullptr;
    std::vector<void*> blocks;
    while (temp->Regions().size() < 2) {
      blocks.push_back(NOXMABVYXNewMetaBloc::Allocate(&pageSized, 4000, 1, "Page", "TEMP"));
    }
    const NOXMABVYXPageAllocator* spare = temp->Regions().back();
    // The loop stopped with the first block of the second region, so this free empties that
    // region. It stays because the first one is still full.
    NOXMABVYXNewMetaBloc::Free(&pageSized, blocks.back());
    blocks.pop_back();
    EXPECT_EQ(temp->Regions().size(), 2U);
    // These frees give the first region room and then empty it; of the two empty regions the spare
    // one is kept.
    for (void* block : blocks) NOXMABVYXNewMetaBloc::Free(&pageSized, block);
    EXPECT_THAT(temp->Regions(), testing::ElementsAre(spare));
  });
}

TEST(Pools, ARegionsRecordTakesAPageOnlyWhenTheScrapsAreTooSmall) {
  TestPool pool(kPages, kVirtualMemory, 0x10000);
  while (pool->Regions().size() < 2) pool.Allocate(4080);
  // 0x10000 bytes are 16 pages. Virtual memory starts on a page boundary and leaves no scraps at
  // the ends, so the region's record costs one page and 15 are left for blocks.
  EXPECT_EQ(pool->Regions().front()->PagesInUse(), 15U);

  for (const std::size_t unusableBytes : {std::size_t{100}, std::size_t{16} << 20}) {
    TestPool unusable(kPages, kMalloc, unusableBytes);
    EXPECT_EQ(unusable.Allocate(8), nullptr);
  }
}

TEST(Pools, BlockChecksCatchReleasedAndForeignBlocks) {
  TemporarySettings settings;
  settings->Set(MemoryFlag::kCheckBlocks);
  // The release unmaps the region: a check that read the block first would crash.
  TestPool pool(kPages, kVirtualMemory);
  void* first = pool.Allocate(16);
  void* second = pool.Allocate(16);
  void* foreign = pool.Allocate(32);
  EXPECT_EQ(NOXMABVYXCheckBlock(first, pool.ClassOf(16)), 44U);
  EXPECT_INTERNAL_ERROR(NOXMABVYXCheckBlock(foreign, pool.ClassOf(16)));
  pool.Free(first, 16);
  EXPECT_INTERNAL_ERROR(NOXMABVYXCheckBlock(first, pool.ClassOf(16)));

  pool.Free(second, 16);
  ASSERT_EQ(pool.Allocate(16), first);
  EXPECT_EQ(NOXMABVYXCheckBlock(first, pool.ClassOf(16)), 44U);
  pool.Release();
  EXPECT_INTERNAL_ERROR(NOXMABVYXCheckBlock(first, pool.ClassOf(16)));
}

TEST(PoolsDeathTest, TheSanitizerCatchesAReadAfterTheRelease) {
  if (!kAddressSanitizer) GTEST_SKIP() << "needs AddressSanitizer";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto read = [](const void* block) { return *static_cast<const volatile char*>(block); };

  const Doomed* record = new Doomed;
  NOXMABVYXReleasePool("DOOM");
  EXPECT_DEATH(read(record), "heap-use-after-free");

  TestPool held;
  // A held pool keeps its regions after a release, so the sanitizer reports poisoned memory here,
  // where the pool above gave its memory back to the heap.
  NOXMABVYXSetPoolFlag(held.Tag(), true);
  void* freed = held.Allocate(16);
  const void* released = held.Allocate(16);
  held.Free(freed, 16);
  EXPECT_DEATH(read(freed), "use-after-poison");
  held.Release();
  EXPECT_DEATH(read(released), "use-after-poison");
}

}  // namespace
