#pragma once

#include "host/geometry/spline_basis.h"

/// Cuts a spline curve down to the spans that hold `range`; every point of those keeps its parameter. A range that is
/// empty, a single value, or not inside the curve's leaves the curve whole.
void trim_spline(spline_basis& basis, std::vector<control_point>& points, const NOXinterval& range);
