/*
 * Makes locks on first use through the instrumentation service, and takes, releases and destroys
 * them through it; without a service GetOrCreateLock answers null, and HeldLock then does nothing.
 */
#include "system/memory/pool/locks.h"

#include <mutex>

namespace {

/// Two threads that both find a lock missing must not each make their own.
constinit std::mutex creationMutex;
constinit ServiceLock globalLock = nullptr;

}  // namespace

void HeldLock::Acquire(ServiceLock lock) { CallInstrumentation(&NOXMABMathODT::Lock, lock); }

void HeldLock::Release(ServiceLock lock) { CallInstrumentation(&NOXMABMathODT::Unlock, lock); }

ServiceLock GetOrCreateLock(ServiceLock& slot) {
  NOXMABMathODT* service = NOXMABMathODT::GetInstance();
  if (service == nullptr) return nullptr;
  const std::lock_guard guard(creationMutex);
  if (slot == nullptr) slot = service->CreateLock();
  if (slot == nullptr) NOXMABVYXBreakHook();
  return slot;
}

void DestroyLock(ServiceLock& slot) {
  if (slot != nullptr) CallInstrumentation(&NOXMABMathODT::DestroyLock, slot);
  // An emptied slot makes a second call do nothing and lets GetOrCreateLock fill it again.
  slot = nullptr;
}

ServiceLock NOXMABVYXGetGlobalLock() { return GetClassLock(globalLock); }
