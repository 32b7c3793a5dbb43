/*
 * Forwards each question or notice to the installed settings service and supplies a neutral answer
 * when there is none.
 */
#include "system/services/settings_service.h"

#include "system/configuration.h"

namespace {

constinit NOXMABMathDebug* service = nullptr;

}  // namespace

// Only the pointer is kept: the caller still owns the service and must install null or another
// before destroying it.
void InstallSettingsService(NOXMABMathDebug* newService) { service = newService; }

NOXMABMathDebug* NOXMABMathDebug::GetService() { return service; }

bool NOXMABVYXHasSettingsService() { return service != nullptr; }

int NOXMABMathGetDebugSwitchValue(const char* name) { return service != nullptr ? service->GetSwitchValue(name) : 0; }

const char* NOXMABMathGetDebugSwitchText(const char* name) {
  return service != nullptr ? service->GetSwitchText(name) : nullptr;
}

// An empty text still counts as present.
bool NOXMABMathHasDebugSwitch(const char* name) { return NOXMABMathGetDebugSwitchText(name) != nullptr; }

void NOXMABMathNotifyStage(const char* stage) {
  if (service != nullptr) service->NotifyStage(stage);
}

void NOXMABMathNotifyObject(const void* object) {
  if (service != nullptr) service->NotifyObject(object);
}

ServiceCounters NOXMABMathGetServiceCounters() {
  // Starts at zero, so figures the service leaves alone read as 0.
  ServiceCounters counters;
  if (service != nullptr) service->GetCounters(counters);
  return counters;
}
