/*
 * Reads debug switches from the settings service as text, numbers or flags.
 */
#include "hlr/framework/debug/switches.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "system/services/settings_service.h"

const char* NOXMABHLRReadSwitchText(const char* name) { return NOXMABMathGetDebugSwitchText(name); }

int NOXMABHLRReadSwitchInt(const char* name, int fallback) {
  const char* text = NOXMABHLRReadSwitchText(name);
  if (text == nullptr) return fallback;
  // Text that starts with no number gives 0, not `fallback`. The clamp keeps the cast in range:
  // "3000000000" gives 2147483647.
  return static_cast<int>(std::clamp<long>(std::strtol(text, nullptr, 10), INT_MIN, INT_MAX));
}

bool EvaluatesCirclesByAngle() {
  static const bool isOn = NOXMABMathHasDebugSwitch("NEWCODE");
  return isOn;
}

bool SavesBuiltEntities() {
  static const bool isOn = NOXMABMathHasDebugSwitch("HLRSAVE");
  return isOn;
}
