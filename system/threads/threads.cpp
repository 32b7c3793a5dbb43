/*
 * Wraps a system thread in an object whose state word records its life from construction to join.
 * Start picks the id, files the object under it in the registry and launches StartRoutine, which
 * marks the thread running, calls the virtual Run and passes its result to End. Once the object is
 * built, its bits change under the state's mutex, except through Kill. Where both locks are
 * needed, the state's mutex comes before the registry's. An object whose state could not be
 * allocated answers with fixed values.
 */
#include "system/threads/threads.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "system/platform/environment.h"
#include "system/platform/os_thread.h"
#include "system/threads/mutex_handle.h"
#include "system/threads/thread_registry.h"
#include "system/threads/thread_trace.h"
#include "system/threads/wait_point.h"

namespace {

constexpr std::uint32_t Bit(ThreadState state) { return static_cast<std::uint32_t>(state); }

constinit std::atomic<bool> mainThreadMade{false};

}  // namespace

struct NOXMABThreads::State {
  NOXMABThreads* thread;
  Function function = nullptr;
  void* argument;
  /// Read by the registry, which must not wait for the state lock.
  std::atomic<std::uint32_t> id{0};
  OsThread system;
  std::uint32_t bits = Bit(ThreadState::kConstructed);
  std::uint32_t exitCode = 0;
  NOXMABVYXWaitPoint started;
  NOXMABVYXMutexHandle mutex;

  State(NOXMABThreads* owner, void* startArgument) : thread(owner), argument(startArgument) {
    started.Create(false, true);
    mutex.Create(false);
  }
  ~State() {
    mutex.Destroy();
    started.Destroy();
  }
};

NOXMABThreads::NOXMABThreads(const char* name, void* argument, bool detached, int, bool current) {
  // The exchange lets one constructor call through. The nested call for "MainThread" already finds
  // true and skips this block, so it neither recurses nor enters the static's initialisation
  // again.
  if (!mainThreadMade.exchange(true)) {
    GetProcessorCount();
    static NOXMABThreads* mainThread = new NOXMABThreads("MainThread", nullptr, false, 0, true);
    (void)mainThread;
  }
  state_ = new (std::nothrow) State(this, argument);
  if (name != nullptr) {
    NOXMABThrTrace::TraceThread("evt=tcreat | thr=0x%x | nam=%s\n", TraceAddress(this), name);
  } else {
    NOXMABThrTrace::TraceThread("evt=tcreat | thr=0x%x | nam='anonymous'\n", TraceAddress(this));
  }
  if (state_ == nullptr) return;
  if (current) {
    state_->bits |= Bit(ThreadState::kRunning);
    state_->id = CurrentOsThreadId();
  }
  if (detached) state_->bits |= Bit(ThreadState::kDetached);
  // Comes after the id is set, because the registry sorts by it. An object that has not been
  // started is filed under 0.
  NOXMABVYXThreadRegistry::Register(this);
}

NOXMABThreads::~NOXMABThreads() {
  if (state_ == nullptr) return;
  State* state = state_;
  // Waits for an operation that still holds the mutex. The unlock goes through the local pointer
  // because the member is null by then, and the state is deleted last because the mutex lives in
  // it.
  state->mutex.Lock();
  NOXMABThrTrace::TraceThread("evt=tdel | thr=0x%x\n", TraceAddress(this));
  state_ = nullptr;
  state->mutex.Unlock();
  NOXMABVYXThreadRegistry::Unregister(this);
  delete state;
}

int NOXMABThreads::Start() {
  if (state_ == nullptr) return 1;
  const HeldMutex held(state_->mutex);
  if ((state_->bits & (Bit(ThreadState::kStarting) | Bit(ThreadState::kRunning))) != 0) return 1;
  // Clears the marks of an earlier run; with kJoined left set, a later Join could return without
  // waiting for this one.
  state_->bits &= ~(Bit(ThreadState::kEnded) | Bit(ThreadState::kJoined));
  // The event stays set after a run, so without the reset WaitUntilRunning would answer for the
  // previous thread.
  state_->started.Reset();
  state_->bits |= Bit(ThreadState::kStarting);
  state_->id = NewOsThreadId();
  NOXMABVYXThreadRegistry::Reposition(this);
  // The mutex is held until the launch returns, so the new thread cannot mark itself running
  // before then: StartRoutine needs the same mutex.
  return state_->system.Start(StartRoutine, state_, state_->id) ? 0 : -1;
}

std::uint32_t NOXMABThreads::StartRoutine(void* opaque) {
  auto* state = static_cast<State*>(opaque);
  NOXMABThreads* thread = state->thread;
  NOXMABThrTrace::TraceThread("evt=trun \n");
  {
    const HeldMutex held(state->mutex);
    state->bits |= Bit(ThreadState::kRunning);
    state->started.Broadcast();
    state->bits &= ~Bit(ThreadState::kStarting);
  }
  const auto result = static_cast<std::uint32_t>(thread->Run(state->argument));
  // The virtual call matters: End as defined here leaves the thread, while an override such as the
  // pool worker's comes back and lets this routine return.
  thread->End(result);
  return result;
}

std::int64_t NOXMABThreads::Run(void* argument) {
  if (state_ == nullptr) return -1;
  Function function;
  {
    const HeldMutex held(state_->mutex);
    // Copied under the mutex but called without it, so a long function does not block the other
    // operations. A SetFunction during the run takes effect at the next one.
    function = state_->function;
  }
  return function != nullptr ? function(argument) : 0;
}

int NOXMABThreads::SetFunction(Function function) {
  if (state_ == nullptr) return -1;
  const HeldMutex held(state_->mutex);
  state_->function = function;
  return 0;
}

void NOXMABThreads::Join() {
  if (state_ == nullptr) return;
  std::uint32_t bits;
  {
    // The mutex is released before the wait, since the ending thread needs it in End. `bits` keeps
    // the state from before this call's own mark: an ended thread shows 0x11 at the first Join,
    // which waits, and 0x51 at the second, which returns at once.
    const HeldMutex held(state_->mutex);
    bits = state_->bits;
    state_->bits |= Bit(ThreadState::kJoined);
  }
  const bool active = (bits & (Bit(ThreadState::kStarting) | Bit(ThreadState::kRunning))) != 0;
  if (!active && (bits & Bit(ThreadState::kJoined)) != 0) return;
  NOXMABThrTrace::TraceThread("evt=tjoin | thr=0x%x\n", TraceAddress(this));
  // An object that stands for a thread it did not start has nothing to wait for.
  std::uint32_t exitCode = 0;
  if (!state_->system.Wait(exitCode) && (bits & Bit(ThreadState::kStarting)) != 0) {
    NOXMABThrTrace::TraceAlways("status = WAIT FAILED\n");
    NOXMABThrTrace::TraceAlways("ERROR = 0x%x %d\n", errno, errno);
  }
  NOXMABThrTrace::TraceThread("evt=ejoin | thr=0x%x\n", TraceAddress(this));
}

void NOXMABThreads::EndThread(std::uint32_t exitCode, bool traced) {
  // `traced` also selects locking: Kill passes false and so never waits for the mutex.
  if (traced) state_->mutex.Lock();
  const bool running = (state_->bits & Bit(ThreadState::kRunning)) != 0;
  // Clearing kRunning under the mutex lets just one of several End calls go on to stop the thread.
  if (running) {
    state_->bits &= ~Bit(ThreadState::kRunning);
    state_->bits |= Bit(ThreadState::kEnded);
  }
  // Must come before the exit below, which does not return here to release the mutex.
  if (traced) state_->mutex.Unlock();
  if (!running) return;
  if (traced) NOXMABThrTrace::TraceThread("evt=tend | thr=0x%x | tid=%-d \n", TraceAddress(this), GetThreadId());
  if (CurrentOsThreadId() == state_->id) {
    // The object of a thread that the engine did not start only records the end.
    if (state_->system.IsStarted()) OsThread::ExitCurrent(exitCode);
  } else {
    state_->system.Cancel();
  }
}

void NOXMABThreads::End(std::uint32_t exitCode) {
  if (state_ != nullptr) EndThread(exitCode, true);
}

void NOXMABThreads::Kill(std::uint32_t exitCode) {
  if (state_ != nullptr) EndThread(exitCode, false);
}

// A running thread gives the bit itself, 4, not 1.
std::uint32_t NOXMABThreads::IsRunning() const { return GetState() & Bit(ThreadState::kRunning); }

std::uint32_t NOXMABThreads::GetState() const {
  if (state_ == nullptr) return 0;
  const HeldMutex held(state_->mutex);
  return state_->bits;
}

// Takes no lock: Start holds the state's mutex while the registry sorts by this id, so waiting for
// that mutex here could deadlock.
std::uint32_t NOXMABThreads::GetThreadId() const { return state_ != nullptr ? state_->id.load() : kNoState; }

std::uint32_t NOXMABThreads::IsFinished() const { return 1; }

void NOXMABThreads::TraceMessage(const char* text) {
  NOXMABThrTrace::TraceThread("evt=msg | thr=0x%x | msg=%s\n", TraceAddress(this), text);
}

// Still answers 0 after the thread has ended, until the next Start resets the event. An object
// made with `current` and never started is never signalled and times out.
int NOXMABThreads::WaitUntilRunning(std::uint32_t milliseconds) {
  return state_ != nullptr ? state_->started.Wait(milliseconds) : -1;
}

std::uint32_t NOXMABThreads::GetProcessorCount() {
  static const std::uint32_t count = [] {
    const char* value = ReadEnvironment("MABSysMultiThreading");
    if (value != nullptr && std::strcmp(value, "FALSE") == 0) return 1U;
    // sysconf answers -1 on failure, which becomes 1, so callers never get 0.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<std::uint32_t>(online) : 1U;
  }();
  return count;
}
