/*
 * Wraps a heap-allocated system lock in a handle that may be empty, and traces some of its
 * operations.
 */
#include "system/threads/mutex_handle.h"

#include <new>

#include "system/platform/os_mutex.h"
#include "system/threads/thread_trace.h"

NOXMABVYXMutexHandle& NOXMABVYXMutexHandle::Create(bool owned) {
  mutex_ = nullptr;
  NOXMABThrTrace::SetUp();
  // Failure to allocate leaves the handle empty, and later locking then excludes nobody.
  mutex_ = new (std::nothrow) OsMutex(owned);
  if (mutex_ == nullptr) NOXMABThrTrace::TraceAlways("evt=ERROR | msg=error creating mutex \n");
  return *this;
}

void NOXMABVYXMutexHandle::Destroy() {
  if (mutex_ == nullptr) return;
  // The local copy is needed to unlock and delete after the handle is emptied under the lock.
  OsMutex* mutex = mutex_;
  mutex->Lock();
  mutex_ = nullptr;
  mutex->Unlock();
  delete mutex;
}

void NOXMABVYXMutexHandle::Lock() {
  if (mutex_ == nullptr) {
    NOXMABThrTrace::TraceThread("_Data NULL !!\n");
    return;
  }
  mutex_->Lock();
  // Traced after the wait, so the line marks the acquisition.
  NOXMABThrTrace::TraceThread("evt=lockS | m=0x%x \n", TraceAddress(this));
}

void NOXMABVYXMutexHandle::LockPlain() {
  if (mutex_ != nullptr) mutex_->Lock();
}

void NOXMABVYXMutexHandle::UnlockPlain() {
  if (mutex_ != nullptr) mutex_->Unlock();
}

int NOXMABVYXMutexHandle::TryLockPlain() { return mutex_ != nullptr && mutex_->TryLock() ? 0 : 1; }
