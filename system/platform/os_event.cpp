/*
 * Builds an event from a mutex, a condition variable, a flag and a counter. Set and Pulse advance
 * the counter and wake all waiters. Wait notes the counter on entry and leaves once the flag is up
 * or the counter has moved, so a spurious wake-up sends it back to sleep.
 */
#include "system/platform/os_event.h"

#include <ctime>

namespace {

timespec DeadlineAfter(std::uint32_t milliseconds) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000;
  // At 0.7 s past a second, 2500 ms gives 1200000000 ns, which becomes one more second and
  // 200000000 ns; a timed wait rejects larger fields.
  if (deadline.tv_nsec >= 1000000000) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000;
  }
  return deadline;
}

}  // namespace

OsEvent::OsEvent(bool signalled) : signalled_(signalled) {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  // The condition must use the clock that the deadline is read from; its default is the wall
  // clock, which can jump.
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_init(&condition_, &attributes);
  pthread_condattr_destroy(&attributes);
}

OsEvent::~OsEvent() {
  pthread_cond_destroy(&condition_);
  pthread_mutex_destroy(&mutex_);
}

void OsEvent::Set() {
  pthread_mutex_lock(&mutex_);
  signalled_ = true;
  ++generation_;
  pthread_cond_broadcast(&condition_);
  pthread_mutex_unlock(&mutex_);
}

void OsEvent::Reset() {
  pthread_mutex_lock(&mutex_);
  signalled_ = false;
  pthread_mutex_unlock(&mutex_);
}

void OsEvent::Pulse() {
  pthread_mutex_lock(&mutex_);
  signalled_ = false;
  ++generation_;
  pthread_cond_broadcast(&condition_);
  pthread_mutex_unlock(&mutex_);
}

bool OsEvent::Wait(std::uint32_t milliseconds) {
  pthread_mutex_lock(&mutex_);
  const std::uint64_t generation = generation_;
  // Fixed once, so that spurious wake-ups do not lengthen the wait.
  const timespec deadline = DeadlineAfter(milliseconds == kInfinite ? 0 : milliseconds);
  ++waiters_;
  bool timedOut = false;
  while (!signalled_ && generation_ == generation && !timedOut) {
    if (milliseconds == 0) {
      timedOut = true;
    } else if (milliseconds == kInfinite) {
      pthread_cond_wait(&condition_, &mutex_);
    } else {
      timedOut = pthread_cond_timedwait(&condition_, &mutex_, &deadline) != 0;
    }
  }
  --waiters_;
  // Judged from the state, not from timedOut: a set that arrives just as the time runs out still
  // counts.
  const bool woken = signalled_ || generation_ != generation;
  pthread_mutex_unlock(&mutex_);
  return woken;
}

int OsEvent::Waiters() {
  pthread_mutex_lock(&mutex_);
  const int count = waiters_;
  pthread_mutex_unlock(&mutex_);
  return count;
}
