#pragma once

// Everything about the system services that can be set but that the library itself leaves at its default.
// Not exported: this is for tests and for diagnostic builds.

#include <cstdint>
#include <iosfwd>

#include "system/memory/settings.h"

class NOXMABMathDebug;

/// The memory layer's settings, after its initialisation. A pool keeps those that it was created with.
MemorySettings& ConfigureMemory();

/// Null removes the service. The memory layer reads its own switches only once, when it initialises.
void InstallSettingsService(NOXMABMathDebug* service);

/// The description of a test run of the host. The texts are copied.
struct RunDescription {
  bool active = false;
  bool disabled = false;           ///< Refuses diagnostics although the run is active.
  const char* runText = nullptr;   ///< The command or path of the run.
  const char* copyText = nullptr;  ///< What `NOXMABVYXCopyRunText` hands out.
};

void SetRunContext(const RunDescription& run);

/// What `NOXMABVYXApplyFPRequest` is to apply. `text` must outlive the request.
void SetFloatingPointRequest(std::uint32_t value, std::uint32_t mask, const char* text);

/// Sends the memory report to `stream`; null ends that.
void SetMemoryReportStream(std::ostream* stream);
/// Sends the memory report to a file that stays open until the clean-up. False when it cannot be created.
bool SetMemoryReportFile(const char* path);
/// The traced bytes above which the report complains.
void SetAuthorizedPeak(std::uint64_t bytes);
/// While quiet, the exit routine ignores what the leak checks answer.
void SetLeakChecksQuiet(bool quiet);
