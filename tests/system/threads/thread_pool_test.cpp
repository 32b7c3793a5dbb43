/*
 * Runs counting, sleeping and allocating jobs through the global thread pool and checks how often
 * they ran and how many workers remain. RunJobs takes the jobs and a number of workers and returns
 * when the batch is done, whereas RunAsync leaves its job running, so a test has to wait for it.
 * Both need the multithread bit in the memory settings, which the fixture sets before a test and
 * the last settings test switches off on purpose.
 */
#include "system/threads/thread_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "system/pool_allocator/pool_allocator.h"
#include "tests/system/memory/test_pool.h"
#include "tests/system/raises.h"

namespace {

/// Counts its runs, and whether the memory layer locked its pools during them.
class CountingJob : public NOXMABVYXThread {
 public:
  void Run() override {
    ++runs;
    if (!NOXMABVYXIsParallelRun()) ++runsOutsideParallel;
  }

  // Atomic because several workers can run the same job object at once, as happens when a batch
  // has fewer jobs than workers.
  std::atomic<int> runs = 0;
  std::atomic<int> runsOutsideParallel = 0;
};

/// Takes a while, so that it is still running when the next batch begins.
class SlowJob : public NOXMABVYXThread {
 public:
  void Run() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++runs;
  }

  std::atomic<int> runs = 0;
};

// TearDown runs before the members are destroyed, so the workers are gone while settings_ still
// holds the multithread bit.
class ThreadPool : public testing::Test {
 protected:
  void SetUp() override { settings_->Set(MemoryFlag::kMultithread); }
  void TearDown() override { NOXMABVYXThreadPool::DestroyGlobal(); }

 private:
  TemporarySettings settings_;
};

TEST_F(ThreadPool, RunsEveryJobOfEachBatchOnceBeforeItReturnsBesideAsynchronousJobs) {
  constexpr int kRounds = 40;
  SlowJob background;
  std::vector<CountingJob> batch(3);
  // The pool works on pointers into batch, so the vector must not grow while they are in use.
  const std::vector<NOXMABVYXThread*> jobs = {&batch[0], &batch[1], &batch[2]};
  for (int round = 1; round <= kRounds; ++round) {
    NOXMABVYXThreadPool::RunAsync(background);
    if (round % 3 == 0) NOXMABVYXThreadPool::RunAsync(background);
    NOXMABVYXThreadPool::RunJobs(jobs, 3);
    // Checked without waiting: a count below round would mean that RunJobs returned before its
    // batch had finished.
    for (const CountingJob& job : batch) ASSERT_EQ(job.runs, round);
    EXPECT_FALSE(NOXMABVYXIsParallelRun());
  }
  for (const CountingJob& job : batch) EXPECT_EQ(job.runsOutsideParallel, 0);
  // One asynchronous run per round and another in each third round: 40 + 40 / 3 = 53.
  const int expected = kRounds + kRounds / 3;
  // The deadline turns a lost job into a failed check instead of an endless loop. The wait also
  // matters because the workers use background, a local of this test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (background.runs < expected && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(background.runs, expected) << "no asynchronous job was lost";
}

TEST_F(ThreadPool, ReusesItsWorkersAndRunsTheLastJobOnSpareOnes) {
  std::vector<CountingJob> batch(3);
  const std::vector<NOXMABVYXThread*> jobs = {&batch[0], &batch[1], &batch[2]};
  NOXMABVYXThreadPool::RunJobs(jobs, 3);
  const std::uint32_t workers = NOXMABVYXThreadPool::WorkerCount();
  EXPECT_EQ(workers, 3U);
  NOXMABVYXThreadPool::RunJobs(jobs, 3);
  EXPECT_EQ(NOXMABVYXThreadPool::WorkerCount(), workers);
  EXPECT_EQ(NOXMABVYXThreadPool::IdleCount(), workers);

  CountingJob only;
  NOXMABVYXThread* const single[] = {&only};
  // One job for four workers: the three spare workers run the last job too, so it runs four times.
  NOXMABVYXThreadPool::RunJobs(single, 4);
  EXPECT_EQ(only.runs, 4);

  // Neither an empty batch nor three jobs on two workers may run anything, so the counts stay at 2
  // from the two full batches above.
  NOXMABVYXThreadPool::RunJobs(std::span(jobs).first(0), 4);
  NOXMABVYXThreadPool::RunJobs(jobs, 2);
  for (const CountingJob& job : batch) EXPECT_EQ(job.runs, 2) << "more jobs than workers run nothing";
}

TEST_F(ThreadPool, StartsAgainAfterItsDestruction) {
  CountingJob job;
  NOXMABVYXThread* const jobs[] = {&job};
  for (int round = 1; round <= 3; ++round) {
    NOXMABVYXThreadPool::RunJobs(jobs, 2);
    NOXMABVYXThreadPool::DestroyGlobal();
    // Two workers run the single job in each round, giving 2, 4 and 6. The count grows only if
    // RunJobs can build a new pool after the destruction.
    EXPECT_EQ(job.runs, 2 * round);
  }
}

// Does not use the fixture, which would set the bit before the test begins.
TEST(ThreadPoolSettings, NeedTheMultithreadBit) {
  TemporarySettings settings;
  settings->Set(MemoryFlag::kMultithread, false);
  CountingJob job;
  NOXMABVYXThread* const jobs[] = {&job};
  EXPECT_INTERNAL_ERROR(NOXMABVYXThreadPool::RunJobs(jobs, 1));
  EXPECT_INTERNAL_ERROR(NOXMABVYXThreadPool::RunAsync(job));
  // Without the multithread bit the request for a parallel run is refused, and the returned flags
  // are 0.
  EXPECT_EQ(NOXMABVYXThreadPool::SetParallelRun(true), 0U);
  EXPECT_FALSE(NOXMABVYXThreadPool::IsParallelRun());
  settings->Set(MemoryFlag::kMultithread);
  EXPECT_NE(NOXMABVYXThreadPool::SetParallelRun(true) & static_cast<std::uint32_t>(MemoryFlag::kParallelRun), 0U);
  // Clears the parallel state again, so that it does not reach later tests.
  NOXMABVYXThreadPool::SetParallelRun(false);
  EXPECT_EQ(job.runs, 0);
}

}  // namespace

namespace {

/// Allocates and frees from the pool allocator's threaded pool, which locks itself.
class AllocatingJob : public NOXMABVYXThread {
 public:
  void Run() override {
    std::vector<void*> blocks;
    for (int round = 0; round < 200; ++round) {
      // Sizes vary from 8 to 507 bytes, for example 8 in round 0, 45 in round 1 and 26 in round
      // 14, where 518 % 500 is 18.
      const std::size_t bytes = 8 + (round * 37) % 500;
      auto* block = static_cast<unsigned char*>(NOXMABSysPoolAllocator::Allocate(bytes, kThreaded));
      if (block == nullptr) {
        ++failures;
        continue;
      }
      // Writes the whole block, so that blocks which overlapped or were too short would be
      // damaged.
      std::fill_n(block, bytes, static_cast<unsigned char>(round));
      blocks.push_back(block);
      // Frees the oldest block while newer ones stay in use, which mixes frees with allocations
      // across the workers. The list cannot be empty here, as a block was just added. Without
      // failures 67 blocks go this way and 133 remain for the loop below.
      if (round % 3 == 0) {
        NOXMABSysPoolAllocator::Free(blocks.front());
        blocks.erase(blocks.begin());
      }
    }
    for (void* block : blocks) NOXMABSysPoolAllocator::Free(block);
  }

  std::atomic<int> failures = 0;
};

TEST_F(ThreadPool, JobsShareTheThreadedPool) {
  // Uses the threaded pool once from this thread, so that its first use in this test does not fall
  // to several workers at once.
  NOXMABSysPoolAllocator::Free(NOXMABSysPoolAllocator::Allocate(8, kThreaded));
  std::vector<AllocatingJob> batch(4);
  const std::vector<NOXMABVYXThread*> jobs = {&batch[0], &batch[1], &batch[2], &batch[3]};
  for (int round = 0; round < 3; ++round) NOXMABVYXThreadPool::RunJobs(jobs, 4);
  for (const AllocatingJob& job : batch) EXPECT_EQ(job.failures, 0);
}

}  // namespace
