#pragma once

#include <cstdint>

/// Figures that a settings service keeps; what they count is its own affair.
struct ServiceCounters {
  int status = 0;
  std::uint64_t values[4] = {};
};

/// The optional service through which a host answers the engine's named debug switches.
class NOXMABMathDebug {
 public:
  virtual ~NOXMABMathDebug() = default;

  /// The installed service, or null.
  static NOXMABMathDebug* GetService();

  virtual int GetSwitchValue(const char* name) = 0;
  /// Null when the switch is absent.
  virtual const char* GetSwitchText(const char* name) = 0;
  /// The engine has reached the named stage.
  virtual void NotifyStage(const char* stage) = 0;
  virtual void NotifyObject(const void* object) = 0;
  virtual void GetCounters(ServiceCounters& counters) = 0;
};

bool NOXMABVYXHasSettingsService();

// These ask the service. Without one they answer 0, null or false, and do nothing.
int NOXMABMathGetDebugSwitchValue(const char* name);
const char* NOXMABMathGetDebugSwitchText(const char* name);
bool NOXMABMathHasDebugSwitch(const char* name);
void NOXMABMathNotifyStage(const char* stage);
void NOXMABMathNotifyObject(const void* object);
ServiceCounters NOXMABMathGetServiceCounters();
