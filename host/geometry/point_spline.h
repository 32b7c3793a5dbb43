#pragma once

#include <span>

#include "host/geometry/spline_curve.h"

/// A cubic spline through the points in their order, with continuous tangents, whose parameter is the length of the
/// polygon through them: point i sits at the length up to it. The tangent at an inner point is that of the circle
/// through it and its neighbours' chords (the chord-length form of Catmull and Rom); at an end, the end's chord's.
/// When the first and the last point are one, the curve is closed and the tangent there joins both ends. Points within
/// `NOXresabs` of the one before are passed over. Raises `kBadGeometry` for fewer than two distinct points.
std::shared_ptr<const spline_curve> spline_through_points(std::span<const NOXposition> points);
