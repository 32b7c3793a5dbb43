#pragma once

#include <string>

#include "examples/draw/drawing.h"

/// The drawing as an SVG document, framed to fit: visible lines solid, hidden ones thin and dashed underneath.
/// Each line is one `<polyline>` of class "visible" or "hidden" through the points (x, -y), in model units.
std::string ToSvg(const Drawing& drawing);
