#include "hlr/motor/edge_on/edge_on_pass.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "hlr/motor/edge_on/view_trace.h"
#include "hlr/motor/grid/cell_grid.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"

namespace {

/// In `Tol10`: how far beside a stretch's box in the view another stretch of the same face may lie and still be
/// compared with it.
constexpr double kOwnEdgeReach = 10;

/// Whether a part of a stretch that lies within a trace's range is to be hidden.
using MayHide = std::function<bool(const NOXcSedge&)>;

void AddOnce(std::vector<NOXcSedge*>& stretches, NOXcSedge& stretch) {
  if (std::find(stretches.begin(), stretches.end(), &stretch) == stretches.end()) stretches.push_back(&stretch);
}

/// The stretches of the region's loops that are drawn and not yet under another line.
void AddDrawnStretches(const NOXcSface& region, std::vector<NOXcSedge*>& stretches) {
  for (const NOXcSloop& loop : region.Loops()) {
    for (const NOXcCosedge& cosedge : loop.Cosedges()) {
      if (cosedge.pcurve && !cosedge.stretch->IsUnderOtherLine()) AddOnce(stretches, *cosedge.stretch);
    }
  }
}

/// Those of the stretch, the region or the face that the trace was made for.
std::vector<NOXcSedge*> DrawnStretchesOf(const NOXcViewTrace& trace) {
  std::vector<NOXcSedge*> stretches;
  if (NOXcSedge* edge = trace.Edge()) {
    if (!edge->IsUnderOtherLine()) stretches.push_back(edge);
  } else if (const NOXcSface* region = trace.Region()) {
    AddDrawnStretches(*region, stretches);
  } else {
    for (const NOXcSface& region : trace.Face().Regions()) AddDrawnStretches(region, stretches);
  }
  return stretches;
}

/// The stretches of the outer loops of all the face's regions.
std::vector<NOXcSedge*> OutlineStretches(const NOXcHface& face) {
  std::vector<NOXcSedge*> stretches;
  for (const NOXcSface& region : face.Regions()) {
    if (!region.firstLoop) continue;
    for (const NOXcCosedge& cosedge : region.firstLoop->Cosedges()) {
      if (cosedge.pcurve) AddOnce(stretches, *cosedge.stretch);
    }
  }
  return stretches;
}

std::vector<NOXcSedge*> PartsUpTo(NOXcSedge& first, const NOXcSedge* beyond) {
  std::vector<NOXcSedge*> parts;
  for (NOXcSedge* part = &first; part != beyond; part = part->next) parts.push_back(part);
  return parts;
}

/// Hides the start of the stretch up to where its pieces leave the trace's range, or leaves it as it is up to where
/// they enter it, and answers the rest, which is to be handled in turn. Null when nothing is left.
NOXcSedge* HideStart(NOXcSedge& stretch, const NOXcViewTrace& trace, const MayHide& mayHide) {
  const auto hide = [&] {
    if (mayHide(stretch)) stretch.state = StretchState::kBehindEdgeOnFace;
  };
  const double tolerance = stretch.ParamTolerance();
  NOXcViewTrace::PieceCover first = trace.Cover(*stretch.firstPiece);
  if (first.cover == TraceCover::kPartly) {
    const bool entersAtStart = ParamDistance(first.entry, stretch.firstPiece->param) <= tolerance;
    if (stretch.SplitAt(entersAtStart ? first.exit : first.entry).divided) {
      if (entersAtStart) hide();
      return stretch.next;
    }
    // The cut lies within the tolerance of an end of the stretch, so the piece lies wholly on one side of it.
    const bool leavesAtEnd = ParamDistance(first.exit, stretch.endParam) <= tolerance;
    first.cover = entersAtStart && leavesAtEnd ? TraceCover::kInside : TraceCover::kOutside;
  }
  for (const NOXcMedge& piece : Chain(stretch.firstPiece->next)) {
    const NOXcViewTrace::PieceCover cover = trace.Cover(piece);
    if (cover.cover == first.cover) continue;
    if (!stretch.SplitAt(cover.cover == TraceCover::kPartly ? cover.entry : piece.param).divided) continue;
    if (first.cover != TraceCover::kOutside) hide();
    return stretch.next;
  }
  if (first.cover == TraceCover::kInside) hide();
  return nullptr;
}

/// Splits the stretch where its image enters and leaves the trace's range, and hides the parts within, where
/// `mayHide` lets it.
void HideAlong(NOXcSedge& stretch, const NOXcViewTrace& trace, const MayHide& mayHide) {
  for (NOXcSedge* part = &stretch; part && part->firstPiece;) part = HideStart(*part, trace, mayHide);
}

/// The depth of the stretch's nearest layer at a place of its own trace, if it reaches there.
std::optional<double> DepthAlong(const NOXcViewTrace& trace, const NOXcSedge& stretch, double place) {
  std::optional<double> nearest;
  for (const NOXcMedge& piece : stretch.Pieces()) {
    const double from = trace.ParamOf(piece.viewStart);
    const double to = trace.ParamOfEnd(piece, from);
    const double at = trace.Kind() == TraceKind::kArc ? from + std::remainder(place - from, kTwoPi) : place;
    if (from == to || (at - from) * (at - to) > 0) continue;
    const double depth = TheView().Project(stretch.PointAt(piece.ParamAtRatio((at - from) / (to - from)))).z;
    nearest = std::max(nearest.value_or(depth), depth);
  }
  return nearest;
}

/// Whether the stretch `front`, whose trace is given, lies nearer to the eye than the middle of `part`.
bool IsNearerThan(const NOXcViewTrace& frontTrace, const NOXcSedge& part) {
  const NOXMABMathPoint middle = TheView().Project(part.PointAt(part.Midpoint()));
  const auto depth = DepthAlong(frontTrace, *frontTrace.Edge(), frontTrace.ParamOf(middle));
  return depth && *depth > middle.z;
}

/// Whether `front` may hide a part of `part` along their common trace.
bool MayLieInFront(const NOXcSedge& front, const NOXcSedge& part) {
  return &front != &part && !front.IsUnderOtherLine() && !front.box->IsEmpty() &&
         front.box->Overlaps2D(*part.box, kOwnEdgeReach * Tol10()) && front.box->high.z > part.box->low.z;
}

/// Hides the parts of the face's edges that lie behind another edge of its outline, along the face's trace. Two
/// stretches along one line cover each other's ranges, so only the one nearer to the eye hides: otherwise whichever of
/// them came first would be hidden, the near edge of a plate too.
void HideOwnEdges(const NOXcHface& face, const NOXcViewTrace& trace) {
  std::vector<NOXcSedge*> stretches;
  for (const NOXcSface& region : face.Regions()) AddDrawnStretches(region, stretches);
  for (NOXcSedge* whole : stretches) {
    const NOXcSedge* const beyond = whole->next;
    // The parts split off so far, and the outline as it is now, of which parts may be hidden already.
    for (NOXcSedge* front : OutlineStretches(face)) {
      if (front == whole || front->IsUnderOtherLine()) continue;
      std::optional<NOXcViewTrace> along;
      for (NOXcSedge* part : PartsUpTo(*whole, beyond)) {
        if (part->IsUnderOtherLine() || !MayLieInFront(*front, *part)) continue;
        if (!along) along.emplace(face, nullptr, front);
        if (along->Kind() != trace.Kind()) break;
        HideAlong(*part, *along, [&](const NOXcSedge& behind) { return IsNearerThan(*along, behind); });
      }
    }
  }
}

void HideRegionsBehind(const NOXcViewTrace& trace, NOXcSface& front, NOXcCellGrid& grid) {
  grid.ForEachCell(front.box, [&](const NOXcCell2D& cell) {
    for (const NOXcSfaceInCell& link : cell.Regions()) {
      NOXcSface& back = *link.record;
      if (back.face == front.face || std::exchange(back.lastPartner, &front) == &front) continue;
      if (front.box.low.z < back.box.high.z || !front.box.Overlaps2D(back.box, Tol10())) continue;
      if (NOXcViewTrace::KindOf(*back.face) == trace.Kind()) HideBehindTrace(NOXcViewTrace(*back.face, &back), trace);
    }
  });
}

}  // namespace

TraceCover HideBehindTrace(const NOXcViewTrace& behind, const NOXcViewTrace& front) {
  const TraceCover cover = front.Compare(behind).cover;
  if (cover == TraceCover::kOutside) return cover;
  if (NOXcSedge* edge = behind.Edge(); edge && cover == TraceCover::kInside) {
    edge->state = StretchState::kBehindEdgeOnFace;
    return cover;
  }
  const MayHide always = [](const NOXcSedge&) { return true; };
  for (NOXcSedge* stretch : DrawnStretchesOf(behind)) {
    if (cover == TraceCover::kInside) {
      stretch->state = StretchState::kBehindEdgeOnFace;
    } else {
      HideAlong(*stretch, front, always);
    }
  }
  return cover;
}

bool HideBehindEdgeOnFaces(NOXcCellGrid& grid) {
  for (const NOXcHface& face : TheModel().Faces()) {
    if (!face.firstRegion || NOXcViewTrace::KindOf(face) == TraceKind::kNone) continue;
    HideOwnEdges(face, NOXcViewTrace(face));
  }
  for (const NOXcHface& face : TheModel().Faces()) {
    if (NOXcViewTrace::KindOf(face) == TraceKind::kNone) continue;
    const NOXcViewTrace trace(face);
    for (NOXcSface& region : face.Regions()) HideRegionsBehind(trace, region, grid);
    if (StopRequested()) return false;
  }
  return true;
}
