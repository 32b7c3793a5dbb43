#pragma once

#include <atomic>
#include <cstdint>

#include "system/threads/mutex_handle.h"
#include "system/threads/threads.h"
#include "system/threads/wait_point.h"

class NOXMABVYXThread;

/// A worker of the thread pool: a thread that waits for jobs on the pool's shared wait point and runs them, one at a
/// time, until asked to stop. It is busy from its construction until it first waits for work, and from the moment it
/// is given a job until that job has run; only then is its done wait point signalled.
class NOXMABVYXMultiThreadRunner final : public NOXMABThreads {
 public:
  NOXMABVYXMultiThreadRunner(NOXMABVYXWaitPoint& work, NOXMABVYXThread* job);
  ~NOXMABVYXMultiThreadRunner();

  /// The worker loop, on the worker's thread.
  std::int64_t Run(void* argument) override;
  /// Takes the place of `End`: signals the own wait point, and the thread ends by returning.
  void End(std::uint32_t exitCode) override;

  /// Makes the worker busy and resets its done wait point. The caller must have seen it idle.
  void SetJob(NOXMABVYXThread* job);
  /// The worker stops after the job that it is running, if any; a job not yet begun is dropped.
  void RequestStop();
  /// Runs the current job on the calling thread; true when the worker was asked to stop.
  bool RunJobNow();
  int WaitDone(std::uint32_t milliseconds) { return done_.Wait(milliseconds); }
  void ResetDone() { done_.Reset(); }
  int WaitOwn(std::uint32_t milliseconds) { return own_.Wait(milliseconds); }
  bool IsBusy() const;

 private:
  void SetBusy(bool busy);
  /// Runs and clears the job, under the worker's lock; true when asked to stop.
  bool RunCurrentJob();

  NOXMABVYXWaitPoint* work_;
  NOXMABVYXThread* job_;
  NOXMABVYXWaitPoint done_;
  NOXMABVYXWaitPoint own_;
  bool stop_ = false;
  std::atomic<std::uint32_t> busy_{1};
  NOXMABVYXMutexHandle mutex_;
};
