#pragma once

#include "system/memory/settings.h"
#include "system/services/instrumentation_service.h"

// The memory layer locks only during a parallel run, and only with the locks of an instrumentation service.

/// Holds a lock for as long as it lives. A null lock costs nothing.
class HeldLock {
 public:
  explicit HeldLock(ServiceLock lock) : lock_(lock) {
    if (lock_ != nullptr) [[unlikely]]
      Acquire(lock_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() {
    if (lock_ != nullptr) [[unlikely]]
      Release(lock_);
  }

 private:
  static void Acquire(ServiceLock lock);
  static void Release(ServiceLock lock);

  ServiceLock lock_;
};

/// The lock in `slot`, which is filled on first use; null without a service.
ServiceLock GetOrCreateLock(ServiceLock& slot);
void DestroyLock(ServiceLock& slot);

/// The same during a multithreaded parallel run, else null.
inline ServiceLock GetClassLock(ServiceLock& slot) {
  const bool needed = memorySettings.Has(MemoryFlag::kParallelRun) && memorySettings.Has(MemoryFlag::kMultithread);
  if (needed) [[unlikely]]
    return GetOrCreateLock(slot);
  return nullptr;
}

/// Guards the list of pools and the making of class pools. Null when a class lock would be.
ServiceLock NOXMABVYXGetGlobalLock();
