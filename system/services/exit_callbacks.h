#pragma once

#include <cstdint>

/// Five places in which other modules leave a function that cleans up when the memory layer exits.
class NOXMABVYXExitCallbacks {
 public:
  using Callback = void (*)(std::uint32_t reason);

  static constexpr int kSlotCount = 5;
  static constexpr int kPointSetSlot = 0;
  static constexpr int kInterimSlot = 3;

  static constexpr std::uint32_t kFinalReason = 1;    ///< After this one, nothing is called any more.
  static constexpr std::uint32_t kInterimReason = 2;  ///< Calls the interim slot alone; no other reason calls it.

  /// A filled slot keeps its function until a null one clears it. An unknown slot is ignored.
  static void Set(int slot, Callback callback);
  static void Run(std::uint32_t reason);
};
