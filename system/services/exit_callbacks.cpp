/*
 * Keeps one function per slot and calls those that a given exit reason concerns, in slot order.
 */
#include "system/services/exit_callbacks.h"

namespace {

constinit NOXMABVYXExitCallbacks::Callback callbacks[NOXMABVYXExitCallbacks::kSlotCount] = {};
constinit bool finished = false;

}  // namespace

void NOXMABVYXExitCallbacks::Set(int slot, Callback callback) {
  if (slot < 0 || slot >= kSlotCount) return;
  if (callback == nullptr || callbacks[slot] == nullptr) callbacks[slot] = callback;
}

void NOXMABVYXExitCallbacks::Run(std::uint32_t reason) {
  if (finished) return;
  // Set before the calls, so a callback that runs the final reason again returns at once.
  finished = reason == kFinalReason;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Reason 2 reaches slot 3 alone; reason 1 reaches slots 0, 1, 2 and 4.
    const bool concerned = (slot == kInterimSlot) == (reason == kInterimReason);
    if (concerned && callbacks[slot] != nullptr) callbacks[slot](reason);
  }
}
