#pragma once

#include <atomic>
#include <cstdint>

#include "system/threads/mutex_handle.h"

/// A lock that its holder may take again, with an owner and a count.
class NOXMABVYXMutex {
 public:
  NOXMABVYXMutex() { handle_.Create(false); }
  NOXMABVYXMutex(const NOXMABVYXMutex&) = delete;
  NOXMABVYXMutex& operator=(const NOXMABVYXMutex&) = delete;
  /// Raises the internal error when the lock is held.
  virtual ~NOXMABVYXMutex() noexcept(false);

  void Lock();
  /// Raises the internal error when nobody holds the lock.
  void Unlock();
  std::uint32_t Count() const { return count_; }

 private:
  NOXMABVYXMutexHandle handle_;
  /// Read by threads that do not hold the lock, to learn that they do not.
  std::atomic<std::uint32_t> owner_{0};
  std::uint32_t count_ = 0;
};
