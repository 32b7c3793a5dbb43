#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

/// The engine's name for a thread: non-zero, 32 bits, never reused within a process.
using OsThreadId = std::uint32_t;

/// The calling thread's id. A thread that the engine did not start gets its id on its first call.
OsThreadId CurrentOsThreadId();
/// An id that no thread has had, for a thread about to start.
OsThreadId NewOsThreadId();

/// A thread of the operating system. Its id is fixed before it runs, so that the creator knows it first.
class OsThread {
 public:
  using Routine = std::uint32_t (*)(void* argument);

  OsThread() = default;
  OsThread(const OsThread&) = delete;
  OsThread& operator=(const OsThread&) = delete;
  /// Detaches a thread that was started and never waited for: it runs on.
  ~OsThread();

  /// Runs `routine` on a new thread known as `id`. False when the system could not make the thread. A thread that ran
  /// before is waited for first.
  bool Start(Routine routine, void* argument, OsThreadId id);
  /// Waits for the end; true with the exit code. Repeatable: later waits answer at once with the same code.
  bool Wait(std::uint32_t& exitCode);
  /// True once a thread was made.
  bool IsStarted();

  /// Ends the calling thread with `exitCode`, unwinding its stack, so that destructors run.
  [[noreturn]] static void ExitCurrent(std::uint32_t exitCode);
  /// Asks the thread to end. The request is deferred: it takes effect when the thread next reaches a cancellation
  /// point of the system (a wait, a sleep, a read or write), and unwinds its stack there.
  void Cancel();

 private:
  std::mutex mutex_;
  std::condition_variable joined_;
  bool joining_ = false;
  pthread_t thread_{};
  bool started_ = false;
  bool waited_ = false;
  std::uint32_t exitCode_ = 0;
};
