#pragma once

#include <optional>

#include "hlr/motor/classify/view_record.h"

enum class SideOfSurface { kInFront, kBehind, kUndetermined };

/// On which side of a region of a plane, sphere, cylinder or cone a point lies that the region covers in the view.
/// Nothing for any other surface.
std::optional<SideOfSurface> ClassifyAnalytically(const NOXcSface& region, const ViewRecord& point, double tolerance);
