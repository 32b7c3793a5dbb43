#include "system/threads/recursive_mutex.h"

#include "system/core/internal_error.h"
#include "system/threads/thread_registry.h"

NOXMABVYXMutex::~NOXMABVYXMutex() noexcept(false) {
  const std::uint32_t count = count_;
  // A holder that destroys its lock gives it up first, so that the lock can go.
  if (owner_ == NOXMABVYXThreadRegistry::CurrentThreadId()) {
    for (; count_ != 0; --count_) handle_.Unlock();
  }
  handle_.Destroy();
  Require(count == 0);
}

void NOXMABVYXMutex::Lock() {
  const std::uint32_t caller = NOXMABVYXThreadRegistry::CurrentThreadId();
  if (owner_ != caller) {
    handle_.Lock();
    owner_ = caller;
  }
  ++count_;
}

void NOXMABVYXMutex::Unlock() {
  Require(count_ != 0 && owner_ == NOXMABVYXThreadRegistry::CurrentThreadId());
  if (--count_ != 0) return;
  owner_ = 0;
  handle_.Unlock();
}
