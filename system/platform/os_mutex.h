#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

/// A recursive lock of the operating system. The thread that holds it may take it again, and must release it as
/// often. A lock whose holder ended without releasing it is acquired by the next thread that asks for it.
class OsMutex {
 public:
  /// `owned`: the creating thread holds it from the start.
  explicit OsMutex(bool owned = false);
  OsMutex(const OsMutex&) = delete;
  OsMutex& operator=(const OsMutex&) = delete;
  ~OsMutex();

  void Lock();
  /// Ignored unless the calling thread holds the lock.
  void Unlock();
  /// True when acquired (again, for its holder); false when another thread holds it.
  bool TryLock();

 private:
  void TakeOwnership(int status);

  pthread_mutex_t mutex_;
  /// The holder's thread id, 0 when free; read by threads that do not hold the lock, to learn that they do not.
  std::atomic<std::uint32_t> owner_{0};
  std::uint32_t depth_ = 0;
};
