#include "hlr/motor/edge_on/edge_on_pass.h"

#include "hlr/motor/edge_on/view_trace.h"
#include "hlr/motor/grid/cell_grid.h"
#include "hlr/motor/model/model.h"

namespace {

/// In `Tol10`: how far beside another stretch's box in the view a stretch of the outer loop may lie and still be
/// looked at as being in front of it.
constexpr double kFrontReach = 10;

bool IsDrawn(const NOXcCosedge& cosedge) { return cosedge.pcurve && !cosedge.stretch->IsUnderOtherLine(); }

/// The parts that `hide` splits off a stretch are not given to it again.
template <class Hide>
void ForEachDrawnStretch(const NOXcSface& region, Hide hide) {
  std::vector<NOXcSedge*> stretches;
  for (const NOXcSloop& loop : region.Loops()) {
    for (const NOXcCosedge& cosedge : loop.Cosedges()) {
      if (IsDrawn(cosedge)) stretches.push_back(cosedge.stretch);
    }
  }
  for (NOXcSedge* stretch : stretches) hide(*stretch);
}

/// Hides the parts of the region's drawn stretches that lie behind a stretch of its outer loop, along the trace.
void HideOwnEdges(const NOXcViewTrace& trace, const NOXcSface& region) {
  ForEachDrawnStretch(region, [&](NOXcSedge& whole) {
    const NOXcSedge* const beyond = whole.next;
    const NOXMABMathBoxf box = *whole.box;
    const double reach = kFrontReach * Tol10();
    for (const NOXcCosedge& cosedge : region.firstLoop->Cosedges()) {
      const NOXcSedge& front = *cosedge.stretch;
      if (!IsDrawn(cosedge) || !front.box->Overlaps2D(box, reach) || front.box->high.z <= box.low.z) continue;
      for (NOXcSedge* part = &whole; part != beyond; part = part->next) {
        if (part != &front && !part->IsUnderOtherLine()) trace.HideBehind(*part, front);
      }
    }
  });
}

void HideRegionsBehind(const NOXcViewTrace& trace, NOXcSface& front, NOXcCellGrid& grid) {
  const TraceRange range = trace.RangeOf(front);
  grid.ForEachCell(front.box, [&](const NOXcCell2D& cell) {
    for (const NOXcSfaceInCell& link : cell.Regions()) {
      NOXcSface& back = *link.record;
      if (back.facing != 0 || back.face == front.face || std::exchange(back.lastPartner, &front) == &front) continue;
      if (front.box.low.z < back.box.high.z || !front.box.Overlaps2D(back.box, Tol10())) continue;
      if (const auto backTrace = NOXcViewTrace::Of(*back.face); backTrace && trace.Carries(*backTrace, back)) {
        ForEachDrawnStretch(back, [&](NOXcSedge& stretch) { trace.HideWithin(stretch, range); });
      }
    }
  });
}

template <class Visit>
void ForEachTracedRegion(Visit visit) {
  TheModel().ForEachRegion([&](NOXcSface& region) {
    if (region.workingFacing != 0 || !region.firstLoop) return;
    if (const auto trace = NOXcViewTrace::Of(*region.face)) visit(*trace, region);
  });
}

}  // namespace

bool HideBehindEdgeOnFaces(NOXcCellGrid& grid) {
  ForEachTracedRegion(HideOwnEdges);
  ForEachTracedRegion([&](const NOXcViewTrace& trace, NOXcSface& region) { HideRegionsBehind(trace, region, grid); });
  return !StopRequested();
}
