/*
 * Prepares the curves, pcurves and edges that live for one run. A curve shortens its tangents in
 * the array it was handed, so the caller sees the change; a pcurve turns a set of parameters into
 * global values in the caller's buffer.
 */
#include "hlr/framework/temporary/temporaries.h"

#include <algorithm>

#include "hlr/framework/geometry/surface.h"
#include "math/geometry/parameters/surface_param_set.h"

namespace {

// An end has only one chord. A fixed length standing in for the other would cut the end tangents of a long curve in a
// large model short, and the arcs there would no longer run evenly along their chords.
void ClampTangents(std::span<const NOXMABMathPoint> points, std::span<NOXMABMathVector> tangents) {
  const auto squareChordAfter = [&](std::size_t k) { return points[k].SquareDistanceTo(points[k + 1]); };
  const std::size_t last = points.size() - 1;
  for (std::size_t k = 0; k <= last; ++k) {
    // An inner point has a chord on each side and takes the shorter as its limit.
    const double limit = k == 0      ? squareChordAfter(0)
                         : k == last ? squareChordAfter(k - 1)
                                     : std::min(squareChordAfter(k - 1), squareChordAfter(k));
    const double square = tangents[k].SquareNorm();
    // Both values are squares, hence the root. Chords of 3 and 4 give a limit of 9; a tangent of
    // length 6 has square 36, and the factor 0.5 brings it to length 3. Coinciding neighbours
    // reduce it to zero.
    if (square > limit) tangents[k] *= std::sqrt(limit / square);
  }
}

}  // namespace

NOXMABHLRCurveTemp::NOXMABHLRCurveTemp(int id, std::span<const NOXMABMathPoint> points,
                                       std::span<NOXMABMathVector> tangents, const MABHLRCurveSpec* spec)
    : NOXMABHLRCurveDisc(id, points, tangents, nullptr, nullptr, spec) {
  ClampTangents(points, tangents);
}

NOXMABHLRPCurveTemp::NOXMABHLRPCurveTemp(int id, std::span<double> buffer, const NOXMABSetOfSurParams& parameters,
                                         NOXMABHLRContainer* container, const NOXMABHLRSurface* surface)
    : NOXMABHLRPCurveDisc(id, buffer, container, surface) {
  std::span<const NOXMABLocalParam> u;
  std::span<const NOXMABLocalParam> v;
  // The set's local parameters become global through the surface's reference if there is a
  // surface, otherwise through the set's own.
  parameters.GetArrays(u, v);
  (surface != nullptr ? surface->GetParamRef() : parameters.GetReference())->GetGlobalArray(u, v, buffer);
}

NOXMABHLREdgeTemp::NOXMABHLREdgeTemp(int id, int entityId, NOXMABHLRFace* face, NOXMABHLRContainer* container,
                                     NOXMABHLRVertex* start, NOXMABHLRVertex* end, const NOXMABCrvParam& startParam,
                                     const NOXMABCrvParam& endParam, NOXMABHLRCurve* curve)
    : NOXMABHLREdgeExact(id, entityId, container, start, end, curve),
      face_(face),
      startParam_(startParam),
      endParam_(endParam) {
  // Both sides are the same face, so it counts once.
  faceCount_ = 1;
}
