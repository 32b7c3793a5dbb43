// Where a point lies in the parameter plane with respect to a region, and where the region's boundary points lie.

#include <algorithm>
#include <limits>

#include "hlr/framework/geometry/pcurve.h"
#include "hlr/motor/records/records.h"

namespace {

constexpr double kOnLevel = 1e-8;
constexpr double kEndMargin = 1e-7;
/// A share of the face's tolerance: a value this far within its range lies inside it, unless the border is narrower.
constexpr double kInsideDepth = 0.01;

/// How often the boundary crosses a line through a point, on either side of the point.
struct SideCounts {
  int before = 0;
  int beyond = 0;

  void Add(const NOXMABMath2DPoint& point, int along, const NOXMABMath2DPoint& start, const NOXMABMath2DPoint& end) {
    const int across = 1 - along;
    const double rise = end[across] - start[across];
    if (std::abs(point[across] - end[across]) < kOnLevel || std::abs(rise) < kOnLevel) return;
    const double ratio = (point[across] - start[across]) / rise;
    if ((ratio <= 0 || ratio >= 1) && std::abs(point[across] - start[across]) >= kOnLevel) return;
    ++(start[along] + ratio * (end[along] - start[along]) <= point[along] ? before : beyond);
  }
};

/// Calls `visit(piece, start, end)` for each piece of the region's loops, until it answers true.
template <class Visit>
void VisitChords(const NOXcSface& region, Visit visit) {
  for (const NOXcSloop& loop : region.Loops()) {
    if (!loop.FirstPiece()) continue;
    NOXMABSurParam start = loop.FirstPiece().LoopStartParam();
    for (const LoopPiece piece : loop.Pieces()) {
      const NOXMABSurParam end = piece.NextAlongLoop() ? piece.NextAlongLoop().LoopStartParam() : piece.LoopEndParam();
      if (visit(piece, std::exchange(start, end), end)) return;
    }
  }
}

Containment InRange(double value, double low, double high, double tolerance) {
  if (high - low < kMathTolerance) return Containment::kOutside;
  const double depth = std::min(value - low, high - value);
  const double borderZone = Tol() * (high - low);
  if (depth < -borderZone) return Containment::kOutside;
  return depth > std::min(borderZone, kInsideDepth * tolerance) ? Containment::kInside : Containment::kOnBorder;
}

}  // namespace

Containment NOXcSface::InParamBox(const NOXMABSurParam& uv) const {
  if (paramBox.IsEmpty()) return Containment::kOutside;
  return std::min(InRange(uv.GetParamU(), paramBox.GetUMin(), paramBox.GetUMax(), face->uTolerance),
                  InRange(uv.GetParamV(), paramBox.GetVMin(), paramBox.GetVMax(), face->vTolerance));
}

Containment NOXcSface::ClassifyPoint(const NOXMABSurParam& uv) const {
  if (const Containment inBox = InParamBox(uv); inBox != Containment::kInside) return inBox;
  if (!firstLoop || !firstLoop->FirstPiece()) return Containment::kOnBorder;

  SideCounts alongU;
  SideCounts alongV;
  const auto count = [&, point = uv.GetParams()](const NOXMABSurParam& start, const NOXMABSurParam& end) {
    alongU.Add(point, 0, start.GetParams(), end.GetParams());
    alongV.Add(point, 1, start.GetParams(), end.GetParams());
  };
  VisitChords(*this, [&](LoopPiece piece, const NOXMABSurParam& start, const NOXMABSurParam& end) {
    // Where the loop jumps in the parameter plane, as across a pole of which silhouettes have given this region no
    // part, the jump is a side of the region too.
    const NOXMABSurParam ownEnd = piece.EndsCosedge() ? piece.LoopEndParam() : end;
    count(start, ownEnd);
    if (!face->SameParam(ownEnd, end)) count(ownEnd, end);
    return false;
  });
  const int crossings = alongU.before % 2 == alongU.beyond % 2 ? alongU.beyond : alongV.beyond;
  return crossings % 2 == 1 ? Containment::kInside : Containment::kOutside;
}

std::optional<NOXcSface::BoundaryPoint> NOXcSface::FindBoundaryPoint(const NOXMABSurParam& uv) const {
  std::optional<BoundaryPoint> found;
  VisitChords(*this, [&](LoopPiece piece, const NOXMABSurParam& start, const NOXMABSurParam& end) {
    const NOXMABMath2DVector chord = end.Difference(start);
    if (chord.SquareNorm() < kMathSquareEpsilon) return false;
    const double ratio = Dot(uv.Difference(start), chord) / chord.SquareNorm();
    if (ratio < -Tol() || ratio > 1 + Tol() || !face->SameParam(ParamBetween(ratio, start, end), uv)) return false;
    const double inside = std::clamp(ratio, kEndMargin, 1 - kEndMargin);
    found = BoundaryPoint{piece.cosedge, ParamBetween(inside, piece.StartParam(), piece.EndParam())};
    return true;
  });
  return found;
}

NOXMABSurParam NOXcSface::ParamOfEdgePoint(const NOXcNode& node) const {
  const NOXcSedgeToNode* link =
      node.Links().Find([&](const NOXcSedgeToNode& link) { return link.stretch->FindCosedgeOnLoop(*this); });
  return link ? ParamOnEdge(*link->stretch, link->stretch->ParamAt(node)) : NearestPiece(node.point);
}

NOXMABSurParam NOXcSface::NearestPiece(const NOXMABMathPoint& point) const {
  LoopPiece nearest;
  double nearestSquare = std::numeric_limits<double>::infinity();
  for (const NOXcSloop& loop : Loops()) {
    for (const LoopPiece piece : loop.Pieces()) {
      const double square = piece.piece->point.SquareDistanceTo(point);
      if (!piece.piece->stretch->owner || square >= nearestSquare) continue;
      nearest = piece;
      nearestSquare = square;
    }
  }
  return nearest ? nearest.cosedge->GetSurfaceParam(nearest.piece->param) : NOXMABSurParam();
}

NOXMABSurParam NOXcSface::ParamOnEdge(const NOXcSedge& stretch, const NOXMABCrvParam& param) const {
  const NOXcCosedge* cosedge = stretch.FindCosedgeOnLoop(*this);
  return cosedge ? cosedge->GetSurfaceParam(param) : NOXMABSurParam();
}

NOXMABSurParam NOXcSface::ParamOnEdgeAt(const NOXcSedge& stretch, double globalParam) const {
  return ParamOnEdge(stretch, NOXMABCrvParam(globalParam, stretch.startParam));
}
