#pragma once

#include <cstdint>

#include "math/linear/point_set/point_set.h"

/// The process-wide scratch set of dimension 3. It is not locked, and keeps its room between uses.
NOXMABMathSetOfPointsND& PointSetWorkArea();

/// The exit callback of the scratch set: gives back its spare room, and all of it for the final reason.
void NOXMABMathReleasePointSetWorkArea(std::uint32_t reason);
