/*
 * Checks where trace lines end up under different environment settings, what the lines contain,
 * and how one variable affects the reported processor count. The trace and processor tests set
 * their variables inside `InOwnProcess` before the first traced call, because neither the
 * environment nor the redirected streams are put back afterwards. Tests of standard output and
 * error then create a `CapturedOutput`, run some traced work and search the text that `Take`
 * returns. Tests of the `PORT:` setting use a real loopback listener, or a port on which nothing
 * listens.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "system/threads/mutex_handle.h"
#include "system/threads/thread_registry.h"
#include "system/threads/thread_trace.h"
#include "system/threads/threads.h"
#include "tests/system/own_process.h"

namespace {

using testing::HasSubstr;
using testing::Not;

/// Sends what the process writes to standard output and standard error to two files, until `Take`.
class CapturedOutput {
 public:
  CapturedOutput() : out_(Redirect(stdout, "out")), err_(Redirect(stderr, "err")) {}

  /// What was written to each stream.
  std::pair<std::string, std::string> Take() {
    // Text still buffered by stdio is not yet in the files, so both streams are flushed before
    // reading.
    std::fflush(stdout);
    std::fflush(stderr);
    // Reading also deletes the files, so a second `Take` would return two empty strings.
    return {Read(out_), Read(err_)};
  }

 private:
  static std::string Redirect(std::FILE* stream, const char* name) {
    // The process id keeps processes that run at the same time from sharing a file.
    std::string path = testing::TempDir() + "trace_" + name + std::to_string(getpid());
    std::fflush(stream);
    EXPECT_NE(std::freopen(path.c_str(), "w", stream), nullptr);
    return path;
  }
  static std::string Read(const std::string& path) {
    std::stringstream text;
    // An empty file sets the fail bit on `text`, yet `str()` still gives the empty string that
    // callers expect.
    text << std::ifstream(path).rdbuf();
    std::remove(path.c_str());
    return text.str();
  }

  std::string out_;
  std::string err_;
};

// A null `value` removes the variable, which is not the same as setting it to an empty string;
// otherwise any inherited value is overwritten.
void SetOrClear(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

/// A line that every traced lock writes, and one that is always written.
void TraceALockAndAMessage() {
  NOXMABVYXMutexHandle handle;
  handle.Create(false);
  handle.Lock();
  handle.Unlock();
  handle.Destroy();
  NOXMABThrTrace::TraceAlways("always\n");
}

/// A socket that listens on a free port of the loopback address, which it gives through `port`.
int ListenOnLoopback(int& port) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero from the initialiser, so `bind` picks a free one and `getsockname` has to
  // read back which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  EXPECT_EQ(listen(listener, 1), 0);
  port = ntohs(address.sin_port);
  // The caller owns the descriptor and must close it.
  return listener;
}

/// A port of the loopback address on which nothing listens.
int UnusedPort() {
  int port = 0;
  close(ListenOnLoopback(port));
  return port;
}

TEST(ThreadTrace, GoesWhereTheEnvironmentSays) {
  // Must outlive `kCases`, which keeps a pointer into this string.
  const std::string nowhere = "PORT:" + std::to_string(UnusedPort());
  const struct {
    const char* threadTrace;
    const char* socketTrace;
    // Where the lock line and the unconditional line must appear. With "STDOUT" and "STDERR" both
    // are expected on standard output, so the thread setting wins; with only the socket setting at
    // "STDOUT", the lock line is absent and just "always" appears there.
    bool lockOnOut, lockOnErr, alwaysOnOut, alwaysOnErr;
  } kCases[] = {
      {nullptr, nullptr, false, false, false, false},       {"1", nullptr, false, false, false, false},
      {"STDOUT", "STDERR", true, false, true, false},       {"STDERR", nullptr, false, true, false, true},
      {nullptr, "STDOUT", false, false, true, false},       {nullptr, "yes", false, false, false, true},
      {nowhere.c_str(), nullptr, false, true, false, true},
  };
  for (const auto& mode : kCases) {
    SCOPED_TRACE(std::string(mode.threadTrace ? mode.threadTrace : "-") + " " +
                 (mode.socketTrace ? mode.socketTrace : "-"));
    InOwnProcess([&] {
      SetOrClear("MABThrDebug", mode.threadTrace);
      SetOrClear("MABSocketDebug", mode.socketTrace);
      unsetenv("MABThrDebug_Host");
      CapturedOutput output;
      TraceALockAndAMessage();
      const auto [out, err] = output.Take();
      EXPECT_EQ(out.find("evt=lockS") != std::string::npos, mode.lockOnOut) << out;
      EXPECT_EQ(err.find("evt=lockS") != std::string::npos, mode.lockOnErr) << err;
      EXPECT_EQ(out.find("always") != std::string::npos, mode.alwaysOnOut) << out;
      EXPECT_EQ(err.find("always") != std::string::npos, mode.alwaysOnErr) << err;
      // A connection error is expected only in the case that names the unused port; a null setting
      // becomes "", which never equals `nowhere`.
      EXPECT_EQ(err.find("thread_cnx connect") != std::string::npos,
                std::string(mode.threadTrace ? mode.threadTrace : "") == nowhere);
    });
  }
}

TEST(ThreadTrace, NamesTheThreadAndItsObjectOnEachLine) {
  InOwnProcess([] {
    setenv("MABThrDebug", "STDOUT", 1);
    CapturedOutput output;
    NOXMABThreads thread("worker", nullptr, false, 0, false);
    NOXMABVYXMutexHandle handle;
    handle.Create(false);
    handle.Lock();
    handle.Unlock();
    handle.Destroy();
    const std::string out = output.Take().first;
    char object[32];
    std::snprintf(object, sizeof object, "thr=0x%x | nam=worker\n", TraceAddress(&thread));
    EXPECT_THAT(out, HasSubstr(object));
    EXPECT_THAT(out, HasSubstr("nam=MainThread\n")) << "the first thread object is preceded by the main thread's";
    std::ostringstream lock;
    // `std::hex` stays in force, so the mutex address further on is also written in hexadecimal.
    lock << "| emt=0x" << std::hex << reinterpret_cast<std::uintptr_t>(NOXMABVYXThreadRegistry::Current())
         << " | evt=lockS | m=0x" << TraceAddress(&handle) << " \n";
    EXPECT_THAT(out, HasSubstr(lock.str()));
    // `rfind` with position 0 can match only at the start, so this requires the output to begin
    // with the prefix.
    EXPECT_EQ(out.rfind("| tid=", 0), 0U);
  });
}

TEST(ThreadTrace, WritesEachAddressWithOnePrefix) {
  InOwnProcess([] {
    setenv("MABThrDebug", "STDOUT", 1);
    CapturedOutput output;
    // A plain `std::thread` has no thread object here, so its `emt` must be zero. The join makes
    // sure the line is written before `Take`.
    std::thread([] { NOXMABThrTrace::TraceThread("unregistered\n"); }).join();
    const std::string out = output.Take().first;
    EXPECT_THAT(out, HasSubstr(" | emt=0x0 | unregistered\n"));
    EXPECT_THAT(out, Not(HasSubstr("0x0x")));
    EXPECT_THAT(out, Not(HasSubstr("nil")));
  });
}

TEST(ThreadTrace, NamesTheLookUpOfAnUnknownHost) {
  InOwnProcess([] {
    setenv("MABThrDebug", "PORT:9", 1);
    setenv("MABThrDebug_Host", "no-such-host.invalid", 1);  // A name that no resolver knows.
    CapturedOutput output;
    TraceALockAndAMessage();
    const std::string err = output.Take().second;
    EXPECT_EQ(err.rfind("thread_cnx  gethostbyname: ", 0), 0U) << err;
    EXPECT_THAT(err, HasSubstr("evt=lockS")) << "the lines go to standard error";
  });
}

TEST(ThreadTrace, FallsBackToStandardErrorWhenItsReaderCloses) {
  InOwnProcess([] {
    int port = 0;
    const int listener = ListenOnLoopback(port);
    setenv("MABThrDebug", ("PORT:" + std::to_string(port)).c_str(), 1);
    setenv("MABThrDebug_Host", "127.0.0.1", 1);

    std::string received;
    std::thread reader([&] {
      const int connection = accept(listener, nullptr, nullptr);
      char buffer[64];
      // The assertions on `received` see only this one read, so the prefix and the event must both
      // fall within its first 64 bytes.
      const ssize_t count = read(connection, buffer, sizeof buffer);
      if (count > 0) received.assign(buffer, static_cast<std::size_t>(count));
      close(connection);
    });
    CapturedOutput output;
    NOXMABVYXMutexHandle handle;
    handle.Create(false);
    handle.Lock();
    // The connection must be closed before more lines are traced, or they could still reach the
    // reader.
    reader.join();
    // One line is not enough: a TCP send can succeed after the peer has closed, and only later
    // ones fail. This thread now holds the mutex 201 times, 1 + 200, hence the 201 unlocks below.
    for (int line = 0; line < 200; ++line) handle.Lock();
    for (int line = 0; line < 201; ++line) handle.Unlock();
    handle.Destroy();
    close(listener);
    const auto [out, err] = output.Take();
    EXPECT_EQ(received.rfind("| tid=", 0), 0U) << received;
    EXPECT_NE(received.find(std::string("evt=lockS", 9)), std::string::npos);
    EXPECT_THAT(err, HasSubstr("evt=lockS")) << "standard error takes over";
    EXPECT_THAT(out, Not(HasSubstr("evt=lockS")));
  });
}

TEST(ThreadTrace, SendsLinesEndedByAZeroByte) {
  InOwnProcess([] {
    int port = 0;
    const int listener = ListenOnLoopback(port);
    setenv("MABThrDebug", ("PORT:" + std::to_string(port)).c_str(), 1);
    unsetenv("MABThrDebug_Host");
    NOXMABThrTrace::TraceAlways("first\n");
    NOXMABThrTrace::TraceAlways("second\n");
    // Accepting this late works because the listen backlog completes the connection and the socket
    // buffers hold the two short lines.
    const int connection = accept(listener, nullptr, nullptr);
    std::string received(256, '\0');
    std::size_t filled = 0;
    // Only the filled part is counted, since the rest of the buffer is zero bytes already. Two
    // zeros mean both lines are complete, however the stream was split between reads.
    while (std::count(received.begin(), received.begin() + filled, '\0') < 2) {
      const ssize_t count = read(connection, received.data() + filled, received.size() - filled);
      // Also ends the loop if the sender closes early or the buffer fills up, as `read` then
      // returns 0.
      ASSERT_GT(count, 0);
      filled += static_cast<std::size_t>(count);
    }
    close(connection);
    close(listener);
    const std::size_t end = received.find('\0');
    EXPECT_THAT(received.substr(0, end), testing::EndsWith("| first\n"));
    EXPECT_THAT(received.substr(end + 1), testing::StartsWith("| tid="));
  });
}

TEST(Processors, CountOneOnlyForAnExactFalse) {
  const auto online = static_cast<std::uint32_t>(sysconf(_SC_NPROCESSORS_ONLN));
  const struct {
    const char* value;
    // Lower case and a trailing space both count as "not FALSE" and give the full processor count.
    std::uint32_t expected;
  } kCases[] = {{nullptr, online}, {"FALSE", 1}, {"false", online}, {"FALSE ", online}, {"TRUE", online}};
  for (const auto& [value, expected] : kCases) {
    SCOPED_TRACE(value ? value : "unset");
    // The bindings are copied into named captures because structured bindings cannot be captured
    // directly before C++20.
    InOwnProcess([value = value, expected = expected] {
      SetOrClear("MABSysMultiThreading", value);
      EXPECT_EQ(NOXMABThreads::GetProcessorCount(), expected);
    });
  }
}

}  // namespace
