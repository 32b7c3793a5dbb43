/*
 * Formats trace lines and writes them to a stream or a socket chosen from the environment. The
 * first call of any trace function runs ConfigureOnce through Configured; after that the two
 * switches are only read and need no lock. Emit builds the whole line on its own stack, then takes
 * the output lock for Write, which may change the output when a send fails.
 */
#include "system/threads/thread_trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "system/core/address_bits.h"
#include "system/platform/environment.h"
#include "system/platform/os_thread.h"
#include "system/platform/socket_connection.h"
#include "system/threads/thread_registry.h"

namespace {

// A longer message is cut at this length; the larger line limit leaves room for the prefix.
constexpr std::size_t kMessageLimit = 1000;
constexpr std::size_t kLineLimit = 4096;
constexpr char kPortPrefix[] = "PORT:";

enum class Output { kNone, kStream, kSocket };

/// Gathered in one place and never destroyed: threads may write to it while the process exits.
struct TraceState {
  std::mutex outputLock;
  bool threadTrace = false;
  bool socketTrace = false;
  Output output = Output::kNone;
  std::FILE* stream = stderr;
  SocketConnection connection;
};

constinit std::once_flag setUpOnce;
constinit TraceState* state = nullptr;

/// Applies the value of one of the two variables to the output.
void ChooseOutput(const char* value, const char* host) {
  if (std::strcmp(value, "STDERR") == 0) {
    state->output = Output::kStream;
    state->stream = stderr;
  } else if (std::strcmp(value, "STDOUT") == 0) {
    state->output = Output::kStream;
    state->stream = stdout;
  } else if (std::strncmp(value, kPortPrefix, sizeof kPortPrefix - 1) == 0) {
    // The array size counts the terminator, so the prefix is 6 - 1 = 5 characters long and
    // "PORT:5000" is parsed from "5000".
    const auto port = static_cast<std::uint16_t>(ParseDecimal(value + sizeof kPortPrefix - 1));
    const bool connected = state->connection.Connect(host, port, "thread_cnx");
    state->output = connected ? Output::kSocket : Output::kStream;
    state->stream = stderr;
  }
}

void ConfigureOnce() {
  state = new TraceState;
  const char* host = ReadEnvironment("MABThrDebug_Host");
  if (const char* value = ReadEnvironment("MABThrDebug")) {
    state->threadTrace = true;
    ChooseOutput(value, host);
  }
  if (const char* value = ReadEnvironment("MABSocketDebug")) {
    state->socketTrace = true;
    if (!state->threadTrace) {
      // Set first, so that a value ChooseOutput does not recognise still goes to standard error.
      // With "MABThrDebug" such a value leaves the output at kNone.
      state->output = Output::kStream;
      ChooseOutput(value, host);
    }
  }
}

TraceState& Configured() {
  // Threads that arrive during the set-up wait for it. ConfigureOnce must not trace, since that
  // would enter the same call_once again.
  std::call_once(setUpOnce, ConfigureOnce);
  return *state;
}

void Write(TraceState& trace, const char* line) {
  // A failed send changes the output for good, and the same line then falls through to standard
  // error instead of being lost.
  if (trace.output == Output::kSocket && !trace.connection.Send(line, std::strlen(line) + 1)) {
    trace.output = Output::kStream;
    trace.stream = stderr;
  }
  if (trace.output == Output::kStream) std::fprintf(trace.stream, "%s", line);
}

[[gnu::format(printf, 1, 0)]] void Emit(const char* format, std::va_list arguments) {
  TraceState& trace = Configured();
  char message[kMessageLimit + 1];
  std::vsnprintf(message, sizeof message, format, arguments);
  char line[kLineLimit + 1];
  // Current takes the registry lock, so nothing may trace while holding that lock.
  std::snprintf(line, sizeof line, "| tid=%d | emt=0x%" PRIxPTR " | %s", static_cast<int>(CurrentOsThreadId()),
                AddressBits(NOXMABVYXThreadRegistry::Current()), message);
  const std::lock_guard guard(trace.outputLock);
  Write(trace, line);
}

}  // namespace

bool NOXMABThrTrace::SetUp() { return Configured().threadTrace; }

bool NOXMABThrTrace::IsThreadTraceOn() { return Configured().threadTrace; }

void NOXMABThrTrace::TraceThread(const char* format, ...) {
  if (!Configured().threadTrace) return;
  std::va_list arguments;
  va_start(arguments, format);
  Emit(format, arguments);
  va_end(arguments);
}

void NOXMABThrTrace::TraceSocket(const char* format, ...) {
  if (!Configured().socketTrace) return;
  std::va_list arguments;
  va_start(arguments, format);
  Emit(format, arguments);
  va_end(arguments);
}

// Skips both switches, but not the output: while that is kNone, the line is built and dropped.
void NOXMABThrTrace::TraceAlways(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Emit(format, arguments);
  va_end(arguments);
}
