/*
 * Wraps a robust, recursive pthread mutex and keeps the holder's id and the depth beside it, which
 * lets Unlock turn away a thread that does not hold it.
 */
#include "system/platform/os_mutex.h"

#include <cerrno>

#include "system/platform/os_thread.h"

OsMutex::OsMutex(bool owned) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&mutex_, &attributes);
  pthread_mutexattr_destroy(&attributes);
  if (owned) Lock();
}

OsMutex::~OsMutex() { pthread_mutex_destroy(&mutex_); }

void OsMutex::TakeOwnership(int status) {
  if (status == EOWNERDEAD) {
    // The holder ended: the lock comes once, whatever depth it had.
    pthread_mutex_consistent(&mutex_);
    depth_ = 0;
  }
  owner_ = CurrentOsThreadId();
  ++depth_;
}

void OsMutex::Lock() {
  const int status = pthread_mutex_lock(&mutex_);
  if (status == 0 || status == EOWNERDEAD) TakeOwnership(status);
}

void OsMutex::Unlock() {
  // The owner is compared first, because only the holder may read the depth.
  if (owner_ != CurrentOsThreadId() || depth_ == 0) return;
  // Cleared while the mutex is still held; after the unlock the next holder may already have
  // written its own id.
  if (--depth_ == 0) owner_ = 0;
  pthread_mutex_unlock(&mutex_);
}

bool OsMutex::TryLock() {
  const int status = pthread_mutex_trylock(&mutex_);
  const bool acquired = status == 0 || status == EOWNERDEAD;
  if (acquired) TakeOwnership(status);
  return acquired;
}
