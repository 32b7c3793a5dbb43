/*
 * Runs one job after another on a pool thread until told to stop. SetJob and RequestStop leave
 * their orders under the worker's own mutex, and the loop in Run picks them up there. The busy
 * flag has a separate lock shared by all workers.
 */
#include "system/threads/worker_thread.h"

#include "system/threads/recursive_mutex.h"
#include "system/threads/thread_pool.h"

namespace {

/// Guards the busy flags of all workers. Never destroyed: workers may outlive every other object.
NOXMABVYXMutex& RunnersMutex() {
  static NOXMABVYXMutex* mutex = new NOXMABVYXMutex;
  return *mutex;
}

/// How long a worker without a job sleeps before it looks again.
constexpr std::uint32_t kIdlePollMilliseconds = 10;

}  // namespace

NOXMABVYXMultiThreadRunner::NOXMABVYXMultiThreadRunner(NOXMABVYXWaitPoint& work, NOXMABVYXThread* job)
    : NOXMABThreads(nullptr, nullptr, true, 0, false), work_(&work), job_(job) {
  done_.Create(false, true);
  own_.Create(false, true);
  mutex_.Create(false);
  // Makes the shared lock before the thread can start.
  RunnersMutex();
}

NOXMABVYXMultiThreadRunner::~NOXMABVYXMultiThreadRunner() {
  job_ = nullptr;
  work_ = nullptr;
  mutex_.Destroy();
  own_.Destroy();
  done_.Destroy();
}

std::int64_t NOXMABVYXMultiThreadRunner::Run(void*) {
  bool stop = false;
  {
    const HeldMutex held(mutex_);
    // This is what AddRunner waits for; a worker built with a job stays busy until that job is
    // done.
    if (job_ == nullptr) SetBusy(false);
  }
  done_.Broadcast();
  while (!stop) {
    NOXMABVYXThread* job;
    {
      const HeldMutex held(mutex_);
      stop = stop_;
      job = job_;
    }
    if (stop) break;
    if (job == nullptr) {
      // A pulse sent just before this wait is missed, so the timeout bounds the delay.
      work_->Wait(kIdlePollMilliseconds);
      continue;
    }
    stop = RunCurrentJob();
    done_.Broadcast();
  }
  return 0;
}

bool NOXMABVYXMultiThreadRunner::RunCurrentJob() {
  // Held for the whole job, so SetJob and RequestStop wait until it has finished.
  const HeldMutex held(mutex_);
  if (job_ != nullptr) job_->Run();
  job_ = nullptr;
  SetBusy(false);
  return stop_;
}

// Does not exit the thread, unlike the base method, so StartRoutine returns normally.
void NOXMABVYXMultiThreadRunner::End(std::uint32_t) { own_.Broadcast(); }

void NOXMABVYXMultiThreadRunner::SetJob(NOXMABVYXThread* job) {
  const HeldMutex held(mutex_);
  SetBusy(true);
  done_.Reset();
  job_ = job;
}

void NOXMABVYXMultiThreadRunner::RequestStop() {
  const HeldMutex held(mutex_);
  job_ = nullptr;
  stop_ = true;
}

bool NOXMABVYXMultiThreadRunner::RunJobNow() {
  const bool stop = RunCurrentJob();
  done_.Broadcast();
  return stop;
}

// Uses the shared lock because the worker's own mutex is taken while a job runs, and asking
// through it would block until the job ended.
bool NOXMABVYXMultiThreadRunner::IsBusy() const {
  NOXMABVYXMutex& runners = RunnersMutex();
  runners.Lock();
  const bool busy = busy_ != 0;
  runners.Unlock();
  return busy;
}

void NOXMABVYXMultiThreadRunner::SetBusy(bool busy) {
  NOXMABVYXMutex& runners = RunnersMutex();
  runners.Lock();
  busy_ = busy ? 1 : 0;
  runners.Unlock();
}
