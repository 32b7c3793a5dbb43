#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

class NOXMABVYXemoryPOOL;
class NOXMABVYXNewMetaBloc;

/// A lock of the instrumentation service; null is none.
using ServiceLock = void*;

/// How much a memory report of the service tells.
enum class ReportLevel { kBrief = 3, kAtExit = 5, kFull = 15 };

/// The optional service through which a host gives the memory layer its locks and watches what it does.
class NOXMABMathODT {
 public:
  NOXMABMathODT(const NOXMABMathODT&) = delete;
  NOXMABMathODT& operator=(const NOXMABMathODT&) = delete;
  virtual ~NOXMABMathODT();

  /// The installed service, or null.
  static NOXMABMathODT* GetInstance();

  /// Keeps at most 63 characters; null clears the name.
  static void SetTestName(const char* name);
  /// Null without a name.
  static const char* GetTestName(std::size_t* length = nullptr);

  virtual std::uint8_t GetSetting(const char* name, std::uint8_t fallback, int& limit) = 0;
  /// A question whose meaning the host and its service agree on.
  virtual std::uint8_t Ask(std::uint64_t first, std::uint64_t second, std::uint8_t option) = 0;

  virtual void OnBlockAllocated(NOXMABVYXemoryPOOL& pool, void* block, NOXMABVYXNewMetaBloc& classPool) = 0;
  virtual void OnBlockReleased(NOXMABVYXemoryPOOL& pool, void* block, NOXMABVYXNewMetaBloc& classPool) = 0;
  virtual void OnDumpFileNameChanged() = 0;
  virtual void OnCleanUp(std::uint32_t scope) = 0;
  virtual void OnExitDuringParallelRun() = 0;

  virtual void ReviseLeakCode(int& code) = 0;
  virtual void ReportLeakCode(int code) = 0;
  virtual void WriteReport(std::ostream& out, ReportLevel level) = 0;
  /// May be null.
  virtual std::ostream* GetMessageStream() = 0;

  /// The thread that holds a lock must be able to take it again.
  virtual ServiceLock CreateLock() = 0;
  virtual void DestroyLock(ServiceLock& lock) = 0;
  virtual void Lock(ServiceLock lock) = 0;
  virtual void Unlock(ServiceLock lock) = 0;

 protected:
  /// Installs the new service, provided that a test run is described or a settings service exists.
  NOXMABMathODT();
};

/// Calls an operation of the instrumentation service. Without a service the answer is 0, null or nothing.
template <class Result, class... Parameters, class... Arguments>
Result CallInstrumentation(Result (NOXMABMathODT::*operation)(Parameters...), Arguments&&... arguments) {
  NOXMABMathODT* service = NOXMABMathODT::GetInstance();
  return service != nullptr ? (service->*operation)(arguments...) : Result();
}

/// `fallback` without a service. `limit` is the largest `int` unless the service sets it.
std::uint8_t GetInstrumentationSetting(const char* name, std::uint8_t fallback, int& limit);
