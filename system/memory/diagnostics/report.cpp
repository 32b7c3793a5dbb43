/*
 * Keeps a running total of the bytes that are reported as taken and given back, and passes each
 * change to a stream, a hook or both. An allocation that leaves the total above the authorized
 * peak also brings a complaint and a call of the break hook. The name of the dump file is kept
 * here too, independently of the report.
 */
#include "system/memory/diagnostics/report.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <string>
#include <utility>

#include "system/configuration.h"
#include "system/memory/diagnostics/statistics.h"
#include "system/platform/private_heap.h"
#include "system/platform/system_info.h"
#include "system/services/instrumentation_service.h"

namespace {

constexpr int kMaxWalkedHeaps = 100;

constinit struct {
  // Either a caller's stream or the same object as `file`.
  std::ostream* stream = nullptr;
  std::ofstream* file = nullptr;  ///< Owned.
  MemoryReportHook hook = nullptr;
  std::uint64_t trackedBytes = 0;
  // No total can exceed the initial value, so there is no limit until one is set.
  std::uint64_t authorizedPeak = UINT64_MAX;
} report;

constinit struct {
  std::string* name = nullptr;  ///< Owned.
  bool tried = false;
} dumpFile;

/// As millions, thousands and units.
std::string Kilobytes(std::uint64_t bytes) {
  // Rounds down to whole kilobytes: 5 MiB gives 5120, written as 0,005,120.
  const std::uint64_t count = bytes / 1024;
  char text[32];
  std::snprintf(text, sizeof text, "%01" PRIu64 ",%03" PRIu64 ",%03" PRIu64, count / 1000000, count / 1000 % 1000,
                count % 1000);
  return text;
}

void WriteLine(std::ostream& out, bool isAllocation, std::uint64_t bytes, const char* text) {
  const HeapCensus census = PrivateHeap::TakeCensus(kMaxWalkedHeaps);
  if (census.heaps > 0) {
    out << std::setw(3) << census.heaps << " Heaps " << std::setw(6) << census.blocks << " blocs. Kb=  HeapSize("
        << Kilobytes(census.bytes) << ')';
  }
  out << " MemStatus(" << Kilobytes(UsedVirtualMemory()) << ')';
  out << " CGAMEM(" << Kilobytes(NOXMABVYXGetPoolTotals().obtainedBytes) << ')';
  out << " MEMDUMP(" << Kilobytes(report.trackedBytes) << ')';
  out << " delta= " << (isAllocation ? '+' : '-') << std::setw(10) << bytes << " bytes : \"" << text << "\"\n";
  out.flush();
}

void ComplainOfPeak() {
  if (report.stream != nullptr) {
    *report.stream << "<** NOXMABVYXDebugMemoryPeak OVERFLOW. Current peak is " << report.trackedBytes << " > "
                   << report.authorizedPeak << " authorized bytes .\n";
  }
  NOXMABVYXBreakHook();
}

}  // namespace

void SetMemoryReportStream(std::ostream* stream) {
  // Only a file opened by SetMemoryReportFile is deleted; a caller's stream must outlive its use
  // here.
  delete std::exchange(report.file, nullptr);
  report.stream = stream;
}

bool SetMemoryReportFile(const char* path) {
  // Opened before anything is changed, so that a path that fails leaves the running report as it
  // was.
  std::ofstream file(path);
  if (!file) return false;
  SetMemoryReportStream(nullptr);
  report.stream = report.file = new std::ofstream(std::move(file));
  return true;
}

void SetAuthorizedPeak(std::uint64_t bytes) { report.authorizedPeak = bytes; }

void NOXMABVYXSetReportHook(MemoryReportHook hook) { report.hook = hook; }

bool IsMemoryReportOn() { return report.stream != nullptr || report.hook != nullptr; }

// The total changes first, so the line shows it as it is after the event. A release takes off at
// most what is tracked, by adding a negated unsigned value that wraps around: 300 bytes off a
// total of 100 leave 0.
void NOXMABVYXWriteMemoryLine(bool isAllocation, std::uint64_t bytes, const char* text) {
  // What was taken before the report began has never been tracked.
  report.trackedBytes += isAllocation ? bytes : -std::min(bytes, report.trackedBytes);
  if (report.stream != nullptr) WriteLine(*report.stream, isAllocation, bytes, text);
  if (report.hook != nullptr) report.hook(isAllocation, bytes, text);
  if (isAllocation && report.trackedBytes > report.authorizedPeak) ComplainOfPeak();
}

void NOXMABVYXReportAllocation(std::uint64_t bytes, const char* text) {
  if (IsMemoryReportOn()) NOXMABVYXWriteMemoryLine(true, bytes, text);
}

void NOXMABVYXReportRelease(std::uint64_t bytes, const char* text) {
  if (IsMemoryReportOn()) NOXMABVYXWriteMemoryLine(false, bytes, text);
}

void NOXMABVYXReportText(const char* text) {
  if (report.stream == nullptr) return;
  CallInstrumentation(&NOXMABMathODT::WriteReport, *report.stream, ReportLevel::kBrief);
  *report.stream << text << '\n' << std::flush;
}

void CloseMemoryReport() {
  NOXMABVYXSetReportHook(nullptr);
  SetMemoryReportStream(nullptr);
}

void NOXMABVYXSetDumpFilePrefix(const char* prefix) {
  // A null prefix keeps the present name, but the service is still called.
  if (prefix != nullptr) {
    delete std::exchange(dumpFile.name, new std::string(std::string(prefix) + "MABCX_MEMORY"));
    InitializedMemorySettings().Set(MemoryFlag::kDumpFileNamed);
  }
  CallInstrumentation(&NOXMABMathODT::OnDumpFileNameChanged);
}

const char* NOXMABVYXGetDumpFileName() {
  // Opening the file for output creates or empties it, and `tried` limits that to once, so that
  // later writers can append. If it fails, the name is dropped and the answer is null.
  if (dumpFile.name != nullptr && !std::exchange(dumpFile.tried, true) && !std::ofstream(*dumpFile.name)) {
    ForgetDumpFileName();
  }
  return dumpFile.name != nullptr ? dumpFile.name->c_str() : nullptr;
}

// Pointers from NOXMABVYXGetDumpFileName end here, as they point into the deleted string.
void ForgetDumpFileName() {
  delete std::exchange(dumpFile.name, nullptr);
  memorySettings.Set(MemoryFlag::kDumpFileNamed, false);
}
