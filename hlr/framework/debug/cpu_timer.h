#pragma once

#include <cstdint>

/// A stopwatch for the process's processor time and for elapsed time. It is made stopped, at zero.
class NOXMABHLRCpuTimer {
 public:
  // Starting a running timer, or stopping a stopped one, does nothing.
  void Start();
  void Stop();
  /// Forgets the running interval so far.
  void Restart() { start_ = Now(); }
  /// Forgets the finished intervals too.
  void Reset();

  /// Processor time, the running interval included.
  double GetMilliseconds() const { return Total().processor; }
  /// Elapsed milliseconds, the running interval included.
  std::uint32_t GetTicks() const { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Total().elapsed)); }

 private:
  /// In milliseconds.
  struct Times {
    double processor = 0;
    double elapsed = 0;
  };

  static Times Now();
  Times Total() const;

  Times finished_;
  Times start_;
  bool isRunning_ = false;
};
