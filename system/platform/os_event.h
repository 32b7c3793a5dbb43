#pragma once

#include <pthread.h>

#include <cstdint>

/// A manual-reset event of the operating system: once set it stays signalled until reset. A pulse wakes exactly the
/// threads that wait at that moment and leaves the event reset.
class OsEvent {
 public:
  /// Wait for ever.
  static constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

  explicit OsEvent(bool signalled);
  OsEvent(const OsEvent&) = delete;
  OsEvent& operator=(const OsEvent&) = delete;
  ~OsEvent();

  void Set();
  void Reset();
  void Pulse();
  /// True when signalled or pulsed within `milliseconds`; 0 only polls.
  bool Wait(std::uint32_t milliseconds);
  /// Threads inside `Wait` now.
  int Waiters();

 private:
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t condition_;
  bool signalled_;
  /// Grows with every set and pulse, so that a waiter sees a pulse that came and went.
  std::uint64_t generation_ = 0;
  int waiters_ = 0;
};
