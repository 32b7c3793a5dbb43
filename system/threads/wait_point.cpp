/*
 * Puts a platform event behind a pointer that may be null, and traces its creation, broadcasts,
 * resets and removal. The mode fixed in Create decides whether Broadcast pulses the event or
 * leaves it set.
 */
#include "system/threads/wait_point.h"

#include <new>

#include "system/platform/os_event.h"
#include "system/threads/thread_trace.h"

struct NOXMABVYXWaitPoint::Box {
  OsEvent event;
  bool pulse;
};

NOXMABVYXWaitPoint& NOXMABVYXWaitPoint::Create(bool pulse, bool notSignalled) {
  // Reads the trace settings before the first trace line.
  NOXMABThrTrace::SetUp();
  // A failed allocation leaves the wait point empty, so Wait answers -1 at once, even for
  // `kForever`.
  box_ = new (std::nothrow) Box{OsEvent(!notSignalled), pulse};
  NOXMABThrTrace::TraceThread("evt=crewp| wp=0x%x | dat=0x%x \n", TraceAddress(this), TraceAddress(box_));
  return *this;
}

void NOXMABVYXWaitPoint::Destroy() {
  if (box_ == nullptr) return;
  NOXMABThrTrace::TraceThread("evt=delwp | wp=0x%x | dat=0x%x \n", TraceAddress(this), TraceAddress(box_));
  delete box_;
  box_ = nullptr;
}

int NOXMABVYXWaitPoint::Wait(std::uint32_t milliseconds) {
  return box_ != nullptr && box_->event.Wait(milliseconds) ? 0 : -1;
}

void NOXMABVYXWaitPoint::Broadcast() {
  if (box_ == nullptr) return;
  NOXMABThrTrace::TraceThread("evt=bcast | wp=0x%x \n", TraceAddress(this));
  if (box_->pulse) {
    box_->event.Pulse();
  } else {
    box_->event.Set();
  }
}

void NOXMABVYXWaitPoint::Reset() {
  if (box_ == nullptr) return;
  NOXMABThrTrace::TraceThread("evt=reset | wp=0x%x \n", TraceAddress(this));
  box_->event.Reset();
}

int NOXMABVYXWaitPoint::Waiters() const { return box_ != nullptr ? box_->event.Waiters() : 0; }
