#pragma once

#include <array>
#include <cstddef>
#include <ostream>

/// What a message of the motor is about. Each topic has a level of its own.
enum class TraceTopic {
  kModel,
  kSilhouettes,
  kRegions,
  kBreakPoints,
  kPointLocation,
  kPieces,
  kCrossings,
  kVisibility
};

/// Every run zeroes the levels, so the motor is silent unless a pre-run hook or a debugger raises one.
struct MotorTrace {
  std::array<int, 8> levels{};
  std::ostream* stream = nullptr;  ///< Null outside a run.

  int& Level(TraceTopic topic) { return levels[static_cast<std::size_t>(topic)]; }
};

inline constinit MotorTrace motorTrace;

inline bool IsTraced(TraceTopic topic, int level) { return motorTrace.Level(topic) >= level && motorTrace.stream; }

/// Writes the items when the topic's level is at least `level`.
template <class... Items>
void Trace(TraceTopic topic, int level, const Items&... items) {
  if (IsTraced(topic, level)) (*motorTrace.stream << ... << items);
}
