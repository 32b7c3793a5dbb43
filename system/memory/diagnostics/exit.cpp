/*
 * Shuts the memory layer down once both closing stages of the program have been reached, or just
 * one if the settings say so. The exit routine runs the registered functions and then the leak
 * checks while the pools still exist, writes the dump file, and has cleanBeforeExit delete the
 * pools. Flags in memorySettings record how far this has come, so that a later call stops early.
 */
#include "system/memory/diagnostics/exit.h"

#include <fstream>

#include "system/configuration.h"
#include "system/memory/diagnostics/report.h"
#include "system/memory/pool/named_pool.h"
#include "system/services/exit_callbacks.h"
#include "system/services/run_context.h"
#include "system/services/settings_service.h"

namespace {

constexpr std::uint32_t kCleanUpEverything = 0xffffffff;

// Functions run in the order in which they were added, and one added twice runs twice.
template <class Result>
class Registrations {
 public:
  int Add(Result (*function)()) {
    NOXMABVYXInitializeMemory();
    // Indices run from 0 to 19; a 21st function is dropped and gets 20.
    if (count_ == kMaxExitRegistrations) return count_;
    functions_[count_] = function;
    return count_++;
  }

  auto begin() const { return functions_; }
  auto end() const { return functions_ + count_; }

 private:
  Result (*functions_[kMaxExitRegistrations])() = {};
  int count_ = 0;
};

constinit Registrations<int> leakChecks;
constinit Registrations<void> exitFunctions;
constinit bool quiet = false;

int RunLeakChecks() {
  int leakCode = 0;
  for (const auto check : leakChecks) {
    const int code = check();
    // Every check runs, and the last nonzero code wins unless 84 came before it: 3, 0, 5 gives 5,
    // but 3, 84, 5 gives 84.
    if (code != 0 && !quiet && leakCode != kOverridingLeakCode) leakCode = code;
  }
  return leakCode;
}

void WriteDumpFile() {
  NOXMABMathODT* service = NOXMABMathODT::GetInstance();
  // Without a service the name is not asked for, as asking can create or empty the file.
  const char* name = service != nullptr ? NOXMABVYXGetDumpFileName() : nullptr;
  if (name == nullptr) return;
  std::ofstream file(name, std::ios::app);
  service->WriteReport(file, NOXMABVYXHasSettingsService() ? ReportLevel::kFull : ReportLevel::kAtExit);
  file << '\n';
}

void ReportLeak(int code) {
  if (code == 0) return;
  int limit = 0;
  const bool wanted = NOXMABVYXSkipsLeakReport() || GetInstrumentationSetting("MABCX_ZERO_VYX_LEAK", 0, limit) == 1;
  if (wanted && !quiet) CallInstrumentation(&NOXMABMathODT::ReportLeakCode, code);
}

// Whichever stage comes first normally just sets its flag; the second finds that flag and runs the
// exit routine.
void ReachStage(MemoryFlag stage, MemoryFlag otherStage) {
  memorySettings.Set(stage);
  if (memorySettings.Has(otherStage) || memorySettings.Has(MemoryFlag::kExitOnEitherStage)) NOXMABVYXemoryPOOL::exit();
}

}  // namespace

void SetLeakChecksQuiet(bool isQuiet) { quiet = isQuiet; }

int NOXMABVYXRegisterLeakCheck(int (*check)()) { return leakChecks.Add(check); }

int NOXMABVYXRegisterExitFunction(void (*function)()) { return exitFunctions.Add(function); }

int NOXMABVYXEndOfRun(int status) {
  ReachStage(MemoryFlag::kEndOfRun, MemoryFlag::kProcessExiting);
  return status;
}

void NOXMABVYXAtProcessExit() { ReachStage(MemoryFlag::kProcessExiting, MemoryFlag::kEndOfRun); }

void NOXMABVYXemoryPOOL::exit() {
  if (!memorySettings.initialized) return;
  if (NOXMABVYXIsParallelRun()) CallInstrumentation(&NOXMABMathODT::OnExitDuringParallelRun);
  if (memorySettings.Has(MemoryFlag::kExitRoutineRan)) return;
  // Set before the work starts, so that a registered function that leads back here does not start
  // it again.
  memorySettings.Set(MemoryFlag::kExitRoutineRan);
  if (poolDirectory.newest == nullptr) return cleanBeforeExit();

  for (const auto function : exitFunctions) function();
  NOXMABVYXFreeRunTexts();
  int leakCode = RunLeakChecks();
  NOXMABVYXExitCallbacks::Run(NOXMABVYXExitCallbacks::kFinalReason);
  NOXMABVYXReleaseUnusedAll();
  NOXMABMathNotifyStage("NOXMABVYXemoryPOOL::exit()");
  WriteDumpFile();
  if (!NOXMABVYXSkipsLeakReport()) CallInstrumentation(&NOXMABMathODT::ReviseLeakCode, leakCode);
  cleanBeforeExit();
  ReportLeak(leakCode);
}

void NOXMABVYXemoryPOOL::cleanBeforeExit() {
  const HeldLock lock(NOXMABVYXGetGlobalLock());
  if (InitializedMemorySettings().Has(MemoryFlag::kTornDown)) return;
  // Makes Create raise the internal error for a class that asks for its first block from now on.
  memorySettings.Set(MemoryFlag::kTornDown);

  constexpr const char* kBegin = "NOXMABVYXemoryPOOL::cleanBeforeExit(BEGIN)";
  NOXMABVYXReportRelease(0, kBegin);
  NOXMABVYXReportText(kBegin);
  CallInstrumentation(&NOXMABMathODT::OnCleanUp, kCleanUpEverything);
  ForgetDumpFileName();
  // "PERM", which holds the records of the others, is the oldest pool and so goes last.
  while (poolDirectory.newest != nullptr) delete poolDirectory.newest;
  // This closing line has to be written before the stream and the hook go.
  NOXMABVYXReportRelease(0, "NOXMABVYXemoryPOOL::cleanBeforeExit(END)");
  CloseMemoryReport();
}
