/*
 * Runs a routine on a POSIX thread and lets several threads wait for its exit code. Start hands
 * the routine, argument and id over in a heap record, which the new thread copies and deletes. A
 * thread can be joined only once, so one waiter joins while the others sleep until the exit code
 * is stored.
 */
#include "system/platform/os_thread.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace {

constinit std::atomic<OsThreadId> lastId{0};
constinit thread_local OsThreadId currentId = 0;

struct StartRecord {
  OsThread::Routine routine;
  void* argument;
  OsThreadId id;
};

/// The exit code travels as the thread's result.
void* RunStartRecord(void* start) {
  const StartRecord record = *static_cast<StartRecord*>(start);
  // Freed before the routine runs, since a routine that ends through ExitCurrent does not return
  // here.
  delete static_cast<StartRecord*>(start);
  currentId = record.id;
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(record.routine(record.argument)));
}

}  // namespace

OsThreadId NewOsThreadId() {
  OsThreadId id = ++lastId;
  while (id == 0) id = ++lastId;  // after a wrap: 0 means no thread
  return id;
}

OsThreadId CurrentOsThreadId() {
  // A thread that was not given an id at its start, such as the main one, gets it here and keeps
  // it.
  if (currentId == 0) currentId = NewOsThreadId();
  return currentId;
}

OsThread::~OsThread() {
  if (started_ && !waited_ && !joining_) pthread_detach(thread_);
}

bool OsThread::Start(Routine routine, void* argument, OsThreadId id) {
  std::uint32_t ignored;
  // The handle is about to be overwritten, so an earlier thread is waited for first.
  Wait(ignored);
  auto* record = new (std::nothrow) StartRecord{routine, argument, id};
  if (record == nullptr) return false;
  const std::lock_guard guard(mutex_);
  if (pthread_create(&thread_, nullptr, RunStartRecord, record) != 0) {
    // No thread took the record over, so it is still owned here.
    delete record;
    return false;
  }
  started_ = true;
  waited_ = false;
  return true;
}

bool OsThread::Wait(std::uint32_t& exitCode) {
  std::unique_lock guard(mutex_);
  if (!started_) return false;
  if (joining_) joined_.wait(guard, [&] { return !joining_; });
  // Still false after sleeping if the other waiter's join failed; this thread then tries itself.
  if (!waited_) {
    joining_ = true;
    const pthread_t thread = thread_;
    // Holding the mutex through the join would block IsStarted and Cancel until the thread ended.
    guard.unlock();
    void* result = nullptr;
    const bool ended = pthread_join(thread, &result) == 0;
    guard.lock();
    joining_ = false;
    waited_ = ended;
    // A cancelled thread answers PTHREAD_CANCELED, which is no exit code of ours.
    if (ended)
      exitCode_ = result == PTHREAD_CANCELED ? 0 : static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result));
    joined_.notify_all();
    if (!ended) return false;
  }
  exitCode = exitCode_;
  return true;
}

bool OsThread::IsStarted() {
  const std::lock_guard guard(mutex_);
  return started_;
}

void OsThread::ExitCurrent(std::uint32_t exitCode) {
  pthread_exit(reinterpret_cast<void*>(static_cast<std::uintptr_t>(exitCode)));
}

void OsThread::Cancel() {
  const std::lock_guard guard(mutex_);
  if (started_ && !waited_) pthread_cancel(thread_);
}
