#pragma once

#include <optional>

#include "hlr/motor/classify/view_record.h"

enum class SideOfSurface { kInFront, kBehind, kUndetermined };

class NOXMABHLRConeSpec;

/// On which side of a region of a plane, sphere, cylinder or cone a point lies that the region covers in the view.
/// Nothing for any other surface.
std::optional<SideOfSurface> ClassifyAnalytically(const NOXcSface& region, const ViewRecord& point, double tolerance);

/// The same against the whole of a cone, on the side where its radius is not negative. No model has cones, whose faces
/// the binding describes otherwise. `toEye` must be unit, and `contourSign` is that of the region.
SideOfSurface ClassifyAgainstCone(const NOXMABHLRConeSpec& cone, const NOXMABMathPoint& point,
                                  const NOXMABMathVector& toEye, double tolerance, int contourSign);
