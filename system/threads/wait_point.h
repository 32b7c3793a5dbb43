#pragma once

#include <cstdint>

class OsEvent;

/// A manual-reset event behind a one-word handle. Set, it stays signalled until reset; in pulse mode a broadcast
/// wakes only the threads that wait at that moment and leaves it reset, so waiters re-check their condition with a
/// timeout. Every operation on an empty wait point does nothing.
class NOXMABVYXWaitPoint {
 public:
  static constexpr std::uint32_t kForever = 0xFFFFFFFF;

  constexpr NOXMABVYXWaitPoint() = default;
  NOXMABVYXWaitPoint(const NOXMABVYXWaitPoint&) = delete;
  NOXMABVYXWaitPoint& operator=(const NOXMABVYXWaitPoint&) = delete;

  /// Signalled from the start unless `notSignalled`.
  NOXMABVYXWaitPoint& Create(bool pulse, bool notSignalled);
  void Destroy();
  /// 0 when signalled within `milliseconds` (0 only polls, `kForever` has no limit); -1 when it timed out or is empty.
  int Wait(std::uint32_t milliseconds);
  void Broadcast();
  void Reset();
  /// Threads inside `Wait` now.
  int Waiters() const;

 private:
  struct Box;
  Box* box_ = nullptr;
};
