#include "hlr/framework/temporary/temporaries.h"

#include <algorithm>

#include "hlr/framework/geometry/surface.h"
#include "math/geometry/parameters/surface_param_set.h"

namespace {

/// Stands in for the chord that each end lacks.
constexpr double kSquareChordBeyondEnds = 1e5;

void ClampTangents(std::span<const NOXMABMathPoint> points, std::span<NOXMABMathVector> tangents) {
  double before = kSquareChordBeyondEnds;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double after = k + 1 < points.size() ? points[k].SquareDistanceTo(points[k + 1]) : kSquareChordBeyondEnds;
    const double limit = std::min(before, after);
    const double square = tangents[k].SquareNorm();
    if (square > limit) tangents[k] *= std::sqrt(limit / square);
    before = after;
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
  faceCount_ = 1;
}
