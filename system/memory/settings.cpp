/*
 * Brings the memory layer up on the first request for its settings.
 */
#include "system/memory/settings.h"

#include <cstdlib>

#include "system/configuration.h"
#include "system/core/internal_error.h"
#include "system/memory/diagnostics/exit.h"
#include "system/memory/pool/named_pool.h"
#include "system/services/settings_service.h"

void NOXMABVYXInitializeMemory() {
  if (memorySettings.initialized) return;
  // Set before the steps below, so that a request for the settings made during them returns at
  // once instead of starting over.
  memorySettings.initialized = true;
  memorySettings.Set(MemoryFlag::kMultithread, NOXMABMathGetDebugSwitchValue("VYXMULTITHREAD") > 0);
  NOXMABVYXCreatePermPool();
  std::atexit(NOXMABVYXAtProcessExit);
}

MemorySettings& ConfigureMemory() { return InitializedMemorySettings(); }

void NOXMABVYXBreakHook() {}

void NOXMABVYXNoOpHook() {}

void NOXMABVYXUnsupported() {
  NOXMABVYXInitializeMemory();
  NOXMABVYXRaiseInternalError();
}
