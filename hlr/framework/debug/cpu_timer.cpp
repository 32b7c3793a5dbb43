/*
 * Adds up intervals on two clocks, the process's processor time and a monotonic one that changes
 * to the system's date don't disturb.
 */
#include "hlr/framework/debug/cpu_timer.h"

#include <ctime>

namespace {

double MillisecondsOn(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  // For example, 2 s and 500000 ns give 2000.5 ms.
  return 1e3 * static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_nsec);
}

}  // namespace

void NOXMABHLRCpuTimer::Start() {
  if (isRunning_) return;
  isRunning_ = true;
  Restart();
}

void NOXMABHLRCpuTimer::Stop() {
  // Taken before the flag is cleared, since a stopped timer's total leaves out the running
  // interval.
  finished_ = Total();
  isRunning_ = false;
}

void NOXMABHLRCpuTimer::Reset() {
  finished_ = {};
  Restart();
}

NOXMABHLRCpuTimer::Times NOXMABHLRCpuTimer::Now() {
  return {MillisecondsOn(CLOCK_PROCESS_CPUTIME_ID), MillisecondsOn(CLOCK_MONOTONIC)};
}

NOXMABHLRCpuTimer::Times NOXMABHLRCpuTimer::Total() const {
  if (!isRunning_) return finished_;
  const Times now = Now();
  return {finished_.processor + (now.processor - start_.processor), finished_.elapsed + (now.elapsed - start_.elapsed)};
}
