// Cutting a face into regions along the rings that its silhouettes have closed.

#include <cmath>
#include <utility>

#include "hlr/motor/records/records.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/regions/stage.h"

namespace {

constexpr double kSideStep = 0.01;  ///< In the parameter plane.

NOXcSloop& LoopOfRing(NOXcCosedge& first) {
  auto& loop = *new NOXcSloop;
  loop.AdoptRing(first);
  return loop;
}

NOXcSface& RegionWithin(NOXcHface& face, NOXcSloop& loop) {
  auto& region = *new NOXcSface(face);
  region.AddLoop(loop);
  region.paramBox = loop.ParamBox();
  return region;
}

void FindFacing(NOXcSface& region) { region.SetFacing(NOXcSmodel::LoopFacing(*region.firstLoop, false)); }

/// Whether the loop's inside, and not its outside, lies to its left.
bool EnclosesItsLeft(const NOXcSface& region) {
  const NOXcCosedge& cosedge = *region.firstLoop->firstCosedge;
  const NOXMABCrvParam middle = cosedge.stretch->Midpoint();
  const NOXMABSurParam left = cosedge.GetSurfaceParam(middle).Translate(kSideStep * cosedge.SideInParams(middle));
  return region.ClassifyPoint(left) == Containment::kInside;
}

/// Where a closed silhouette is cut in two: at the traced point nearest to its middle, the traced points lying at the
/// whole numbers of its parameter. Between two of them the curve in space and its curve on the face part by up to the
/// sag of the trace, so a node there would lie off the face, and a fold of the face that passes within that gap of the
/// node's line of sight, as beside a cusp, would be taken for the node's own place. A ring of one arc is cut halfway.
NOXMABCrvParam CutOfRing(const NOXcSedge& silhouette) {
  NOXMABCrvParam cut = silhouette.Midpoint();
  const double tracedPoint = std::round(cut.GetParam());
  if (tracedPoint > silhouette.startParam.GetParam() && tracedPoint < silhouette.endParam.GetParam()) {
    cut.SetParam(tracedPoint);
  }
  return cut;
}

/// A closed silhouette is the outer loop of a new region and a hole in the old one.
void CutOutIsland(NOXcSface& whole, NOXcSedge& silhouette) {
  silhouette.SplitAt(CutOfRing(silhouette));
  NOXcSloop* rim = &LoopOfRing(*silhouette.firstCosedge);
  NOXcSloop* hole = &LoopOfRing(*silhouette.firstCosedge->nextOfStretch);

  NOXcSface& island = RegionWithin(*whole.face, *rim);
  if (!EnclosesItsLeft(island)) std::swap(rim, hole);
  whole.AddLoop(*hole);
  island.firstLoop = nullptr;
  island.AddLoop(*rim);

  if (whole.facing == 0) FindFacing(whole);
  FindFacing(island);
}

int CutOutIslands(NOXcSface& whole) {
  int count = 0;
  for (const NOXcSilHedge& link : whole.face->Silhouettes()) {
    NOXcSedge& stretch = *link.edge->firstStretch;
    if (stretch.startNode != stretch.endNode) continue;
    CutOutIsland(whole, stretch);
    ++count;
  }
  return count;
}

/// Answers whether there was any ring through an open silhouette.
bool MakeRegionsOfOpenSilhouettes(NOXcHface& face) {
  const NOXcSface* const before = face.firstRegion;
  for (const NOXcSilHedge& link : face.Silhouettes()) {
    for (NOXcCosedge& cosedge : link.edge->firstStretch->Cosedges()) {
      if (!cosedge.loop) FindFacing(RegionWithin(face, LoopOfRing(cosedge)));
    }
  }
  return face.firstRegion != before;
}

/// The facing across a silhouette from the region, when a region there has one.
int FacingAcrossSilhouettes(const NOXcSface& region) {
  for (const NOXcSloop& loop : region.Loops()) {
    for (const NOXcCosedge& cosedge : loop.Cosedges()) {
      if (!cosedge.stretch->IsSilhouette()) continue;
      for (const NOXcCosedge& other : cosedge.stretch->Cosedges()) {
        const NOXcSface* beyond = other.Region();
        if (beyond && beyond != &region && beyond->facing != 0) return beyond->facing;
      }
    }
  }
  return 0;
}

/// The face turns from the eye at a silhouette, so the regions on its two sides face opposite ways. That decides a
/// region on which the face is too nearly edge-on to tell by its own normals.
void FaceAwayAcrossSilhouettes(const NOXcHface& face) {
  for (NOXcSface& region : face.Regions()) {
    if (region.facing == 0) region.SetFacing(-FacingAcrossSilhouettes(region));
  }
}

void Unlist(NOXcSface& region) {
  NOXcSface** link = &region.face->firstRegion;
  while (*link != &region) link = &(*link)->next;
  *link = region.next;
}

void PlaceInnerLoop(NOXcSloop& loop, bool isAroundIsland) {
  const NOXcSface& whole = *loop.region;
  if (loop.Cosedges().Any([&](const NOXcCosedge& cosedge) { return cosedge.Region() != &whole; })) {
    return Trace(TraceTopic::kRegions, 1, " Impossible to place the inner loop of the face ");
  }
  const int facing = NOXcSmodel::LoopFacing(loop, false) * (isAroundIsland ? -1 : 1);
  const NOXMABSurParam start = loop.FirstPiece().LoopStartParam();
  NOXcSface* home = whole.face->Regions().Find([&](const NOXcSface& region) {
    return region.facing == facing && region.InParamBox(start) == Containment::kInside;
  });
  if (home) home->AddLoop(loop);
}

/// The island whose rim encloses the loop, which lies wholly on one side of each rim; null when none does.
NOXcSface* IslandAround(const NOXcSloop& loop, const NOXcSface& whole) {
  const NOXMABSurParam start = loop.FirstPiece().LoopStartParam();
  return whole.face->Regions().Find([&](const NOXcSface& region) {
    return &region != &whole && region.ClassifyPoint(start) == Containment::kInside;
  });
}

/// Where a face's closed silhouettes leave the rest of it whole, each inner loop of the face goes to the island that
/// encloses it, and the others stay. The first `islands` inner loops are the holes around the islands.
void MoveInnerLoopsIntoIslands(NOXcSface& whole, int islands) {
  NOXcSloop* loop = std::exchange(whole.firstLoop->next, nullptr);
  while (loop) {
    NOXcSloop& inner = *std::exchange(loop, loop->next);
    NOXcSface* const island = islands-- > 0 ? nullptr : IslandAround(inner, whole);
    (island ? *island : whole).AddLoop(inner);
  }
}

}  // namespace

void NOXcSmodel::SplitFaceRegions(NOXcHface& face) {
  NOXcSface* whole = face.firstRegion;
  if (!whole || !whole->firstLoop) return;
  int islands = CutOutIslands(*whole);
  if (!MakeRegionsOfOpenSilhouettes(face)) return MoveInnerLoopsIntoIslands(*whole, islands);

  Unlist(*whole);
  FaceAwayAcrossSilhouettes(face);
  // The holes around islands were added last, so they come first.
  for (NOXcSloop* loop = whole->firstLoop->next; loop;) PlaceInnerLoop(*std::exchange(loop, loop->next), islands-- > 0);
}
