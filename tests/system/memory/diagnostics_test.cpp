/*
 * Checks what the memory system reports and how it shuts down: region traces and counters, leak
 * codes, the dump file, and its behaviour once the clean-up has run. The last test has several
 * threads share one pool. Report stream, limits, registrations and flags are global state, so a
 * test either puts them back or runs in a process of its own.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "system/memory/arrays.h"
#include "system/memory/diagnostics/exit.h"
#include "system/memory/diagnostics/report.h"
#include "system/memory/diagnostics/statistics.h"
#include "system/memory/pooled.h"
#include "tests/system/allocator_driver.h"
#include "tests/system/fake_services.h"
#include "tests/system/memory/test_pool.h"
#include "tests/system/own_process.h"
#include "tests/system/raises.h"

namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

struct Record : Pooled<Record, "EXIT"> {
  double value = 0;
};

TEST(MemoryReport, TracesARegionBothWaysOrNotAtAll) {
  std::ostringstream report;
  SetMemoryReportStream(&report);
  // The region of 32775 bytes obtained below exceeds this limit, so the overflow line has to
  // appear.
  SetAuthorizedPeak(1000);
  TestPool pool(PoolType::kPages, AllocationKind::kMalloc);
  // The flag is off, so neither obtaining nor returning the region may leave a trace.
  pool.Free(pool.Allocate(8), 8);
  EXPECT_EQ(report.str(), "");

  TemporarySettings settings;
  settings->Set(MemoryFlag::kKeepStatistics);
  pool.Free(pool.Allocate(8), 8);
  // The stream is a local variable, so it must be taken out before it goes.
  SetMemoryReportStream(nullptr);
  SetAuthorizedPeak(UINT64_MAX);
  EXPECT_THAT(report.str(), HasSubstr(" MEMDUMP(0,000,032) delta= +     32775 bytes : \"T"));
  EXPECT_THAT(report.str(), HasSubstr("OVERFLOW. Current peak is 32775 > 1000 authorized bytes ."));
  EXPECT_THAT(report.str(), HasSubstr(" MEMDUMP(0,000,000) delta= -     32775 bytes : \"T"));
}

TEST(MemoryStatistics, CountTheRegionsObtainedWhileTheyAreKept) {
  const auto obtained = [] { return NOXMABVYXGetAllocationCounters().regionsObtained; };
  TestPool pool(PoolType::kPages, AllocationKind::kMalloc);
  const std::uint32_t unkept = obtained();
  // This block stays live to hold the first region, which was obtained uncounted; four regions
  // minus this one make the 3 expected below.
  void* const first = pool.Allocate(512);
  ASSERT_EQ(pool->Regions().size(), 1U);
  EXPECT_EQ(obtained(), unkept);

  TemporarySettings settings;
  settings->Set(MemoryFlag::kKeepStatistics);
  const std::uint32_t before = obtained();
  std::vector<void*> blocks;
  while (pool->Regions().size() < 4) blocks.push_back(pool.Allocate(512));
  EXPECT_EQ(obtained() - before, 3U);
  for (void* block : blocks) pool.Free(block, 512);
  pool.Free(first, 512);
}

TEST(MemoryExit, WaitsForBothStagesThenReportsTheWorstLeakOnce) {
  InOwnProcess([] {
    const FakeSettings settings;
    FakeInstrumentation service;
    const std::string prefix = testing::TempDir() + std::to_string(getpid());
    NOXMABVYXSetDumpFilePrefix(prefix.c_str());
    NOXMABVYXRegisterLeakCheck([] { return 5; });
    // Of 5, 84 and 7 the largest is to be reported, though it is neither first nor last.
    NOXMABVYXRegisterLeakCheck([] { return 84; });
    NOXMABVYXRegisterLeakCheck([] { return 7; });
    static int exitCalls = 0;
    // The table holds 20 functions: calls return 0 to 19 for them, and the last two return 20 and
    // register nothing.
    for (int index = 0; index < 22; ++index) {
      EXPECT_EQ(NOXMABVYXRegisterExitFunction([] { ++exitCalls; }), std::min(index, 20));
    }

    // This stage alone runs no exit function; the work waits until the run has ended as well.
    NOXMABVYXAtProcessExit();
    EXPECT_EQ(exitCalls, 0);
    EXPECT_EQ(NOXMABVYXEndOfRun(3), 3);
    NOXMABVYXAtProcessExit();
    EXPECT_EQ(exitCalls, 20);
    EXPECT_THAT(service.reportedLeaks, ElementsAre(84));

    std::string dump;
    std::getline(std::ifstream(prefix + "MABCX_MEMORY"), dump);
    EXPECT_EQ(dump, "level 15");
    std::remove((prefix + "MABCX_MEMORY").c_str());
  });
}

TEST(MemoryExit, AfterTheCleanUpAllocationsFailAndReleasesAreHarmless) {
  InOwnProcess([] {
    std::ostringstream report;
    SetMemoryReportStream(&report);
    // Obtained before the clean-up, so that each kind of release can be tried after it.
    void* block = NOXMABVYXAllocate(16);
    void** pointers = NOXMABVYXNewPointerArray(4);
    char* bytes = NOXMABVYXNewByteArray(4);
    const Record* record = new Record;

    NOXMABVYXemoryPOOL::cleanBeforeExit();
    EXPECT_THAT(report.str(), ContainsRegex("BEGIN.*BEGIN.*END"));
    EXPECT_EQ(NOXMABVYXFindPool("PERM"), nullptr);
    EXPECT_EQ(record->value, 0.0) << "a pool that is destroyed keeps its memory";
    NOXMABVYXFree(block);
    NOXMABVYXDeletePointerArray(pointers, 4);
    NOXMABVYXDeleteByteArray(bytes, 4);
    delete record;
    EXPECT_INTERNAL_ERROR(NOXMABVYXAllocate(16));
    EXPECT_INTERNAL_ERROR(NOXMABVYXNewPointerArray(4));
    EXPECT_INTERNAL_ERROR(new Record);
  });
}

TEST(MemoryLocks, ThreadsShareAPoolDuringAParallelRun) {
  InOwnProcess([] {
    const FakeSettings settings;
    const FakeInstrumentation service;
    ConfigureMemory().Set(MemoryFlag::kMultithread);
    TestPool pool;
    const DrivenAllocator shared{.allocate = [&](std::size_t bytes) { return pool.Allocate(bytes); },
                                 .free = [&](void* block, std::size_t bytes) { pool.Free(block, bytes); },
                                 .sizes = {20, 24, 2000}};
    for (const std::size_t bytes : shared.sizes) pool.Free(pool.Allocate(bytes), bytes);

    NOXMABVYXSetParallelRun(true);
    std::vector<std::jthread> threads;
    // Each driver knows only its own blocks; an overlap with another thread's shows when a fill
    // byte is overwritten. The seed is captured by value, as the loop variable changes.
    for (unsigned seed = 0; seed < 4; ++seed) threads.emplace_back([&, seed] { DriveAllocator(shared, seed); });
    // Destroying a jthread joins it, so every driver has freed its blocks before the count.
    threads.clear();
    EXPECT_EQ(pool->WordsInUse(), 0U);
  });
}

}  // namespace
