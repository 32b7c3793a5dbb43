#pragma once

#include <cstdint>

#include "math/linear/point_set/point_set.h"

/// The process-wide scratch set of dimension 3. It is not locked, and keeps its room between uses.
NOXMABMathSetOfPointsND& PointSetWorkArea();

/// The scratch set holding `records` points of 3 doubles, undefined. When its room is short it grows to the larger of
/// its room plus `records` and 128, and the first growth leaves `NOXMABMathReleasePointSetWorkArea` to the exit.
NOXMABMathSetOfPointsND& PointSetWorkArea(int records);

/// The exit callback of the scratch set: gives back its spare room, and all of it for the final reason.
void NOXMABMathReleasePointSetWorkArea(std::uint32_t reason);
