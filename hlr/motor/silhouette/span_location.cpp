// Whether a span of a chain lies on the face.

#include <vector>

#include "hlr/motor/silhouette/chain_span.h"
#include "hlr/motor/silhouette/param_box.h"

namespace {

/// No symmetry of a part is likely to put a boundary at this ratio between two points.
constexpr double kSampleRatio = 0.53782;

/// The stretch of the loop that passes within ten tolerances of the point, if one does.
const NOXcSedge* StretchThrough(const NOXcSloop& loop, const NOXMABSurParam& uv, const NOXMABMathPoint& point) {
  const NOXcSedge* nearest = nullptr;
  double nearestSquare = Square(Tol10());
  for (const LoopPiece piece : loop.Pieces()) {
    const NOXMABSurParam start = piece.LoopStartParam();
    const NOXMABMath2DVector chord = piece.LoopEndParam().Difference(start);
    // The foot on the chord is found in the parameter plane, but the distance is measured in
    // space. With a chord from (0, 0) to (4, 0) and uv (1, 0.5) the ratio is 4 / 16 = 0.25, so the
    // surface is evaluated at (1, 0). A chord of almost no length is judged by its start alone.
    const double ratio = chord.SquareNorm() > kMathEpsilon ? Dot(uv.Difference(start), chord) / chord.SquareNorm() : 0;
    if (ratio < -Tol() || ratio > 1 + Tol()) continue;
    const double square =
        loop.region->face->Surface().EvalPoint(start.Translate(ratio * chord)).SquareDistanceTo(point);
    if (square >= nearestSquare) continue;
    nearest = piece.cosedge->stretch;
    nearestSquare = square;
  }
  return nearest;
}

bool StepFollowsLoop(const ChainSpan& step, const NOXcSloop& loop) {
  for (const double ratio : {0.25, 0.5, 0.75}) {
    const NOXMABSurParam uv = ParamBetween(ratio, step.first.uv, step.last.uv);
    if (!StretchThrough(loop, uv, loop.region->face->Surface().EvalPoint(uv))) return false;
  }
  return true;
}

// Both ends must be anchored, as `crossing` is read unchecked; StretchAlongBoundary makes sure of
// that before it calls.
bool SpansWholeBox(const ChainSpan& span, const NOXMABSurLimits& box) {
  const NOXMABMath2DVector reach = span.last.crossing->uv.Difference(span.first.crossing->uv);
  return std::abs(std::abs(reach.x) - Diagonal(box).x) < kMathEpsilon ||
         std::abs(std::abs(reach.y) - Diagonal(box).y) < kMathEpsilon;
}

bool StretchAlongBoundary(const FaceSilhouettes& found, const ChainSpan& span) {
  if (!found.boundaryIsTangent || !span.first.crossing || !span.last.crossing) return false;
  const NOXcSloop* loop = span.first.crossing->loop;
  if (!loop || loop != span.last.crossing->loop) return false;

  const NOXcSedge* stretch = StretchThrough(*loop, span.first.uv, span.first.point);
  bool changesStretch = false;
  span.ForEachStep([&](const NOXcSnode&, const NOXcSnode& point) {
    if (stretch) changesStretch |= std::exchange(stretch, StretchThrough(*loop, point.uv, point.point)) != stretch;
  });
  // A null stretch means that some point of the span lies off the loop: the walk looks up nothing
  // more after the first such point.
  if (!stretch || !changesStretch) return stretch != nullptr;
  // Two ends on the loop do not show that the way between them follows it, so a single step is
  // sampled inside too.
  return span.IsOneStep() ? StepFollowsLoop(span, *loop) : !SpansWholeBox(span, found.region.paramBox);
}

/// Samples the span from its middle outwards, since its ends lie on the boundary.
Containment Classify(const NOXcSface& region, const ChainSpan& span) {
  std::vector<const NOXcSnode*> points = {&span.first};
  span.ForEachStep([&](const NOXcSnode&, const NOXcSnode& point) { points.push_back(&point); });
  const int steps = static_cast<int>(points.size()) - 1;
  // Two points give middle 1, the far end, so only a sample between them is classified. Five give
  // middle 2, and the samples run from 2 to 3, 2 to 1, 3 to 4 and 1 to 0.
  const int middle = points.size() / 2;
  if (middle < steps && region.ClassifyPoint(points[middle]->uv) == Containment::kOutside) return Containment::kOutside;

  for (int distance = 0; distance < middle; ++distance) {
    for (const int direction : {1, -1}) {
      const int from = middle + direction * distance;
      if (from + direction > steps) continue;
      const Containment sample =
          region.ClassifyPoint(ParamBetween(kSampleRatio, points[from]->uv, points[from + direction]->uv));
      // A sample on the border tells nothing about the side, so the search moves outwards until
      // one is inside or outside.
      if (sample != Containment::kOnBorder) return sample;
    }
  }
  return Containment::kOnBorder;
}

}  // namespace

bool StretchInsideFace(const FaceSilhouettes& found, const ChainSpan& span) {
  return !StretchAlongBoundary(found, span) && Classify(found.region, span) == Containment::kInside;
}
