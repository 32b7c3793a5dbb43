#pragma once

/// The text that the settings service has for the switch; null when there is none, or no service.
const char* NOXMABHLRReadSwitchText(const char* name);
/// The number that the switch's text starts with; `fallback` when it has no text.
int NOXMABHLRReadSwitchInt(const char* name, int fallback);

// Each of these switches is read once.

/// "NEWCODE": a discretised curve that is known to be a circle is evaluated as one, by angle.
bool EvaluatesCirclesByAngle();
/// "HLRSAVE": entities are saved as they are built.
bool SavesBuiltEntities();
