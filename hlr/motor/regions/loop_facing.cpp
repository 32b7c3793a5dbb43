#include <algorithm>

#include "hlr/motor/records/records.h"
#include "hlr/motor/regions/stage.h"
#include "hlr/motor/view/view.h"

namespace {

// Values of the silhouette function that are enough to tell the facing.
constexpr double kClearAlone = 0.5;
constexpr double kClearOnBoundary = 0.01;
constexpr double kClearOnTorusBoundary = 0.05;
constexpr double kClearAtLast = 0.001;
constexpr double kSideStep = 0.01;  ///< In the parameter plane.

int SignBeyond(double value, double threshold) { return std::abs(value) > threshold ? SignOf(value) : 0; }

bool IsWorthSampling(const NOXcCosedge& cosedge) {
  const NOXcSedge& stretch = *cosedge.stretch;
  return cosedge.pcurve && !stretch.IsSilhouette() &&
         ParamDistance(stretch.endParam, stretch.startParam) >= stretch.ParamTolerance();
}

double ValueAtMiddle(const NOXcHface& face, const NOXcCosedge& cosedge) {
  const NOXMABCrvParam middle = cosedge.stretch->Midpoint();
  const NOXMABMathVector toEye = TheView().DirectionOnEdge(*cosedge.stretch->owner, middle);
  return Dot(face.OrientedNormal(cosedge.PCurvePoint(middle)), toEye);
}

int FacingFromRange(double smallest, double largest, SurfaceSpecType type) {
  if (smallest * largest < 0 && std::abs(smallest + largest) < kDotTolerance) return 0;
  if (smallest == largest) return SignBeyond(largest, kClearAtLast);
  const double dominant = std::abs(largest) < std::abs(smallest) ? smallest : largest;
  return SignBeyond(dominant, type == SurfaceSpecType::kTorus ? kClearOnTorusBoundary : kClearOnBoundary);
}

/// Nothing when the edges leave it open; a plane's first edge never does.
std::optional<int> FacingOnBoundary(const NOXcHface& face, const NOXcSloop& loop) {
  double smallest = 1;
  double largest = -1;
  for (const NOXcCosedge& cosedge : loop.Cosedges()) {
    if (!IsWorthSampling(cosedge)) continue;
    const double value = ValueAtMiddle(face, cosedge);
    if (face.SpecType() == SurfaceSpecType::kPlane) return SignBeyond(value, kDotTolerance);
    if (std::abs(value) > kClearAlone) return SignOf(value);
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  }
  const int facing = smallest <= largest ? FacingFromRange(smallest, largest, face.SpecType()) : 0;
  return facing != 0 ? std::optional(facing) : std::nullopt;
}

/// Where the facing of the inside is sampled: the middle of the loop's parameter box, unless that lies outside the
/// region, as it does for a crescent between a silhouette and an edge; then a point beside the middle of an edge.
NOXMABSurParam InsidePoint(const NOXcSloop& loop) {
  const NOXMABSurParam middle(0.5, 0.5, loop.ParamBox());
  const NOXcSface& region = *loop.region;
  // An inner loop is not what the region's test of containment asks about.
  if (&loop != region.firstLoop || region.ClassifyPoint(middle) != Containment::kOutside) return middle;
  for (const NOXcCosedge& cosedge : loop.Cosedges()) {
    if (!IsWorthSampling(cosedge)) continue;
    const NOXMABCrvParam along = cosedge.stretch->Midpoint();
    for (const double side : {kSideStep, -kSideStep}) {
      const NOXMABSurParam beside = cosedge.GetSurfaceParam(along).Translate(side * cosedge.SideInParams(along));
      if (region.ClassifyPoint(beside) == Containment::kInside) return beside;
    }
  }
  return middle;
}

}  // namespace

int NOXcSmodel::LoopFacing(const NOXcSloop& loop, bool mustDecide) {
  if (!loop.region || !loop.region->face->HasSurface() || !loop.FirstPiece()) return 0;
  const NOXcHface& face = *loop.region->face;
  if (const auto facing = FacingOnBoundary(face, loop)) return *facing;

  const double inside = face.SilhouetteFunction(InsidePoint(loop));
  return mustDecide ? SignOf(inside + kMathEpsilon) : SignBeyond(inside, kClearAtLast);
}
