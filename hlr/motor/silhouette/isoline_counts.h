#pragma once

#include <array>
#include <optional>

#include "hlr/motor/records/forward.h"
#include "math/geometry/parameters/surface_limits.h"

/// Indices of what exists once for each direction of the parameter plane.
inline constexpr int kU = 0;
inline constexpr int kV = 1;

/// The numbers of isolines in u and in v.
using IsolineCounts = std::array<int, 2>;

/// Only a strip grid may have more.
inline constexpr int kMostIsolines = 128;

/// Chooses how densely `box` is searched for silhouettes of the face, from how far the normal turns along its two
/// middle isolines; nothing when it hardly turns at all. Also sets the face's u and v tolerances.
std::optional<IsolineCounts> SetIsolineGrid(NOXcHface& face, const NOXMABSurLimits& box);
