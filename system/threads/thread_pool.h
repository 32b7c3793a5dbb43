#pragma once

#include <cstdint>
#include <span>

/// A job for the thread pool. The pool never owns it.
class NOXMABVYXThread {
 public:
  NOXMABVYXThread() = default;
  NOXMABVYXThread(const NOXMABVYXThread&) = delete;
  NOXMABVYXThread& operator=(const NOXMABVYXThread&) = delete;
  virtual ~NOXMABVYXThread() = default;

  virtual void Run() = 0;
};

/// The process-wide pool of worker threads, made on first use. Nothing in the engine uses it: only a caller that sets
/// the multithread bit of the memory settings may, and the pool's threads are the only ones it makes. Runs from one
/// calling thread at a time.
namespace NOXMABVYXThreadPool {

/// Runs every job on a worker of its own and returns when all have run; while they run, the memory layer's
/// parallel-run bit is set. Workers: the larger of the job count and `maxThreads` (the processor count when 0); the
/// workers beyond the jobs run the last job too, at the same time. Runs nothing when a non-zero `maxThreads` is below
/// the job count. Jobs of one batch must not share unguarded state. A job that no worker could be started for runs on
/// the calling thread. Raises the internal error unless the multithread bit is set.
void RunJobs(std::span<NOXMABVYXThread* const> jobs, std::uint32_t maxThreads);
/// Hands `job` to an idle worker, made when there is none, and returns. A job that no worker could be started for
/// runs on the calling thread. Raises the internal error unless the multithread bit is set.
void RunAsync(NOXMABVYXThread& job);
/// Workers present and waiting for work.
std::uint32_t IdleCount();
/// Workers present.
std::uint32_t WorkerCount();
bool IsParallelRun();
/// The new settings word; 0, with nothing changed, when asked to switch on without the multithread bit.
std::uint32_t SetParallelRun(bool on);
/// Stops every worker after its job, waits for its thread, and clears the parallel-run bit. The next use makes a new
/// pool.
void DestroyGlobal();

}  // namespace NOXMABVYXThreadPool
