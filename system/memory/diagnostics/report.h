#pragma once

#include <cstdint>

// The memory report traces what the pools take from the system. It is on while it has a stream or a hook.

using MemoryReportHook = void (*)(bool isAllocation, std::uint64_t bytes, const char* text);

/// Null removes the hook.
void NOXMABVYXSetReportHook(MemoryReportHook hook);
bool IsMemoryReportOn();

/// Tracks the bytes, writes a line about the process's memory to the stream and calls the hook.
void NOXMABVYXWriteMemoryLine(bool isAllocation, std::uint64_t bytes, const char* text);
/// The same, if the report is on.
void NOXMABVYXReportAllocation(std::uint64_t bytes, const char* text);
void NOXMABVYXReportRelease(std::uint64_t bytes, const char* text);
/// Writes the instrumentation service's brief report and a line of text to the stream, if there is one.
void NOXMABVYXReportText(const char* text);

/// Switches the report off for good and closes its file.
void CloseMemoryReport();

/// Names the file that takes the instrumentation service's report at exit: `prefix` and "MABCX_MEMORY".
void NOXMABVYXSetDumpFilePrefix(const char* prefix);
/// The first call empties the file. Null when there is no name, or the file cannot be written.
const char* NOXMABVYXGetDumpFileName();
void ForgetDumpFileName();
