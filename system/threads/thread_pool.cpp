/*
 * Hands jobs to worker threads that stay alive between calls and are reused. RunJobs and RunAsync
 * follow one path under the pool's lock: EnsureIdle tops up the idle workers, GiveOut stores a job
 * in each chosen one, and a broadcast on the shared wait point wakes them; RunJobs then also waits
 * for its workers. A worker is idle when its busy flag is down: SetJob raises the flag and the
 * worker lowers it after the job. DestroyGlobal joins the workers before it frees them and the
 * pool.
 */
#include "system/threads/thread_pool.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "system/core/internal_error.h"
#include "system/memory/settings.h"
#include "system/threads/wait_point.h"
#include "system/threads/worker_thread.h"

namespace {

/// Slots added at once when none is empty.
constexpr std::size_t kSlotGrowth = 5;
constexpr std::uint32_t kBusyPollMilliseconds = 10;

struct ThreadPool {
  ThreadPool() { work.Create(true, true); }
  ~ThreadPool() { work.Destroy(); }

  std::mutex lock;  ///< Keeps a batch and an asynchronous job from taking the same idle worker.
  std::vector<NOXMABVYXMultiThreadRunner*> slots;
  NOXMABVYXWaitPoint work;  ///< Pulsed when jobs are given out.
};

constinit ThreadPool* pool = nullptr;

ThreadPool& GetPool() {
  if (pool == nullptr) pool = new ThreadPool;
  return *pool;
}

bool IsIdle(const NOXMABVYXMultiThreadRunner* runner) { return runner != nullptr && !runner->IsBusy(); }

std::uint32_t CountIdle(const ThreadPool& threads) {
  return static_cast<std::uint32_t>(std::count_if(threads.slots.begin(), threads.slots.end(), IsIdle));
}

/// A started worker that waits for work, or null when its thread could not be made.
NOXMABVYXMultiThreadRunner* AddRunner(ThreadPool& threads) {
  auto empty = std::find(threads.slots.begin(), threads.slots.end(), nullptr);
  if (empty == threads.slots.end()) {
    threads.slots.resize(threads.slots.size() + kSlotGrowth, nullptr);
    // The resize may move the storage, so the iterator is taken anew: with 5 full slots the vector
    // grows to 10 and this points to slot 5, the first new one.
    empty = threads.slots.end() - kSlotGrowth;
  }
  // Starts without a job. The loop below waits until the new thread has entered Run and lowered
  // its busy flag, because IsIdle would pass over it before that.
  auto* runner = new NOXMABVYXMultiThreadRunner(threads.work, nullptr);
  if (runner->Start() != 0) {
    delete runner;
    return nullptr;
  }
  while (runner->IsBusy()) runner->WaitDone(kBusyPollMilliseconds);
  *empty = runner;
  return runner;
}

/// Makes workers until `wanted` are idle, or no more can be made.
void EnsureIdle(ThreadPool& threads, std::uint32_t wanted) {
  // Counts once, then adds one for each new worker: with 1 idle and 4 wanted, AddRunner is called
  // three times unless it answers null first.
  for (std::uint32_t idle = CountIdle(threads); idle < wanted && AddRunner(threads) != nullptr;) ++idle;
}

// The done signal alone proves nothing: a worker sends it after lowering its busy flag and leaving
// its lock, so the signal of its previous job can arrive after SetJob has reset the event for the
// next one. The busy flag decides.
void WaitUntilDone(NOXMABVYXMultiThreadRunner& runner) {
  runner.WaitDone(NOXMABVYXWaitPoint::kForever);
  while (runner.IsBusy()) runner.WaitDone(kBusyPollMilliseconds);
}

/// Gives the jobs to idle workers in slot order, the last job to every spare one; answers the workers that got one.
std::vector<NOXMABVYXMultiThreadRunner*> GiveOut(ThreadPool& threads, std::span<NOXMABVYXThread* const> jobs,
                                                 std::uint32_t workers) {
  std::vector<NOXMABVYXMultiThreadRunner*> given;
  for (NOXMABVYXMultiThreadRunner* runner : threads.slots) {
    if (given.size() == workers) break;
    if (!IsIdle(runner)) continue;
    // For 2 jobs and 4 workers the indexes are 0, 1, 1, 1. `jobs` must not be empty, or size() - 1
    // would wrap around.
    runner->SetJob(jobs[std::min(given.size(), jobs.size() - 1)]);
    given.push_back(runner);
  }
  return given;
}

}  // namespace

void NOXMABVYXThreadPool::RunJobs(std::span<NOXMABVYXThread* const> jobs, std::uint32_t maxThreads) {
  Require(NOXMABVYXIsMultithread());
  if (jobs.empty() || (maxThreads != 0 && maxThreads < jobs.size())) return;
  const bool wasParallel = NOXMABVYXIsParallelRun();
  NOXMABVYXSetParallelRun(true);
  // With 8 processors, 3 jobs give 8 workers for a `maxThreads` of 0, and 5 workers for a
  // `maxThreads` of 5.
  const auto workers = std::max(static_cast<std::uint32_t>(jobs.size()),
                                maxThreads != 0 ? maxThreads : NOXMABThreads::GetProcessorCount());
  ThreadPool& threads = GetPool();
  {
    // Held until the whole batch has finished, so RunAsync and the two counts block on other
    // threads meanwhile.
    const std::lock_guard guard(threads.lock);
    EnsureIdle(threads, workers);
    const std::vector<NOXMABVYXMultiThreadRunner*> given = GiveOut(threads, jobs, workers);
    threads.work.Broadcast();
    // With 3 jobs and 2 workers given, jobs[2] runs here, before the wait, so it can overlap with
    // the workers' jobs.
    for (std::size_t index = given.size(); index < jobs.size(); ++index) jobs[index]->Run();
    for (NOXMABVYXMultiThreadRunner* runner : given) WaitUntilDone(*runner);
  }
  if (!wasParallel) NOXMABVYXSetParallelRun(false);
}

// Keeps only a pointer to `job`, which must therefore outlive its run; the call gives no sign of
// when that ends.
void NOXMABVYXThreadPool::RunAsync(NOXMABVYXThread& job) {
  Require(NOXMABVYXIsMultithread());
  ThreadPool& threads = GetPool();
  const std::lock_guard guard(threads.lock);
  EnsureIdle(threads, 1);
  NOXMABVYXThread* const jobs[] = {&job};
  if (GiveOut(threads, jobs, 1).empty()) {
    job.Run();
    return;
  }
  threads.work.Broadcast();
}

std::uint32_t NOXMABVYXThreadPool::IdleCount() {
  ThreadPool& threads = GetPool();
  const std::lock_guard guard(threads.lock);
  return CountIdle(threads);
}

std::uint32_t NOXMABVYXThreadPool::WorkerCount() {
  ThreadPool& threads = GetPool();
  const std::lock_guard guard(threads.lock);
  return static_cast<std::uint32_t>(threads.slots.size() -
                                    std::count(threads.slots.begin(), threads.slots.end(), nullptr));
}

bool NOXMABVYXThreadPool::IsParallelRun() { return NOXMABVYXIsParallelRun(); }

std::uint32_t NOXMABVYXThreadPool::SetParallelRun(bool on) {
  if (on && !NOXMABVYXIsMultithread()) return 0;
  NOXMABVYXSetParallelRun(on);
  return memorySettings.flags;
}

void NOXMABVYXThreadPool::DestroyGlobal() {
  if (pool != nullptr) {
    {
      const std::lock_guard guard(pool->lock);
      for (NOXMABVYXMultiThreadRunner* runner : pool->slots) {
        // All workers are told to stop before the first is joined, so they wind down side by side.
        if (runner != nullptr) runner->RequestStop();
      }
      pool->work.Broadcast();
      for (NOXMABVYXMultiThreadRunner* runner : pool->slots) {
        if (runner == nullptr) continue;
        runner->Join();
        delete runner;
      }
    }
    // The guard's scope has closed by now, because the lock is a member of the pool.
    delete pool;
    pool = nullptr;
  }
  NOXMABVYXSetParallelRun(false);
}
