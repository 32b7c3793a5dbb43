#include "hlr/motor/classify/sampled_layers.h"

#include <algorithm>
#include <limits>

#include "hlr/motor/classify/line_of_sight.h"

namespace {

using Hit = LineOfSight::Hit;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLeastLead = 1e-6;

void DropHitsOutside(const NOXcSface& region, std::vector<Hit>& hits) {
  std::erase_if(hits, [&](const Hit& hit) { return region.ClassifyPoint(hit.uv) == Containment::kOutside; });
}

/// The outline is drawn with arcs, and a region can be thinner than a cell. Either way a layer that covers the point
/// but cannot be found lies right beside the outline, and has the outline's depth.
double LeadOfNearestOutline(const NOXcSface& region, const NOXMABMathPoint& inView) {
  double nearest = kInfinity;
  double depth = inView.z;
  const auto tryChord = [&](const NOXMABMathPoint& from, const NOXMABMathPoint& to) {
    const NOXMABMath2DVector chord = Flat(to) - Flat(from);
    const double along = Dot(Flat(inView) - Flat(from), chord) / std::max(chord.SquareNorm(), kMathSquareEpsilon);
    const NOXMABMathPoint foot = from + std::clamp(along, 0.0, 1.0) * (to - from);
    if (const double square = Flat(foot).SquareDistanceTo(Flat(inView)); square < nearest) {
      nearest = square;
      depth = foot.z;
    }
  };
  for (const NOXcSloop& loop : region.Loops()) {
    for (const LoopPiece piece : loop.Pieces()) {
      if (!piece.cosedge->pcurve) continue;
      tryChord(piece.ViewStart(), piece.piece->middle);
      tryChord(piece.piece->middle, piece.ViewEnd());
    }
  }
  return depth - inView.z;
}

}  // namespace

SampledLayers Classify(const SampleGrid& grid, ViewRecord& point, int coverage, double tolerance) {
  std::vector<Hit> hits = LineOfSight(grid, point.point).FindHits(kInfinity);
  const auto isInFront = [&](double lead) {
    const bool touches = !point.onFace && std::abs(lead) < 10 * tolerance;
    point.undetermined = point.undetermined || touches;
    return !touches && lead > kLeastLead;
  };
  DropHitsOutside(grid.Region(), hits);

  SampledLayers layers{.located = static_cast<int>(hits.size())};
  for (const Hit& hit : hits) layers.inFront += isInFront(hit.lead) ? 1 : 0;
  if (layers.located < coverage && isInFront(LeadOfNearestOutline(grid.Region(), point.inView))) ++layers.inFront;
  return layers;
}

int CountFoldsOver(const SampleGrid& grid, const ViewRecord& point) {
  const NOXcSface& region = grid.Region();
  const NOXMABSurParam own =
      point.node ? region.ParamOfEdgePoint(*point.node) : region.ParamOnEdgeAt(*point.stretch, point.globalParam);

  // An edge may lie a little off its face, and a silhouette a little beside the true one.
  LineOfSight sight(grid, region.face->Surface().EvalPoint(own));
  sight.SetOwnLayer(own, point.onOwnSilhouette ? std::abs(region.face->SilhouetteFunction(own)) : 0);
  std::vector<Hit> hits = sight.FindHits(0);
  // Where the surface is edge-on the line of sight only touches it, as it does along the outline.
  const auto touches = [&](const Hit& hit) {
    return std::abs(region.face->SilhouetteFunction(hit.uv)) < kDotTolerance;
  };
  std::erase_if(hits, [&](const Hit& hit) { return hit.lead <= 0 || touches(hit); });
  DropHitsOutside(region, hits);
  return static_cast<int>(hits.size());
}
