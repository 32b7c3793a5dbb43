#pragma once

#include <cstdint>

/// A diagnostic trace of the engine's threading events, one line per event, switched on from the environment:
///
/// - "MABThrDebug": set turns the thread trace on; "STDERR" or "STDOUT" chooses the stream, "PORT:n" sends the
///   lines to port n of "MABThrDebug_Host" (the loopback address when unset), and standard error takes over when
///   that fails. Any other value builds the lines and writes them nowhere.
/// - "MABSocketDebug": set turns the socket trace on; without the thread trace it chooses the output in the same way,
///   standard error by default.
///
/// Each line is "| tid=<thread id> | emt=<registered thread object> | <message>"; over the socket each line ends with
/// a zero byte. The environment is read once, by the first mutex or wait point of the process.
class NOXMABThrTrace {
 public:
  /// True when the thread trace is on.
  static bool SetUp();
  [[gnu::format(printf, 1, 2)]] static void TraceThread(const char* format, ...);
  [[gnu::format(printf, 1, 2)]] static void TraceSocket(const char* format, ...);
  [[gnu::format(printf, 1, 2)]] static void TraceAlways(const char* format, ...);
  static bool IsThreadTraceOn();
};

/// The low 32 bits of an address, as the trace lines show it.
inline std::uint32_t TraceAddress(const void* address) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}
