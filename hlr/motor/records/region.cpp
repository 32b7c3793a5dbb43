/*
 * Links regions and loops into the chains of their face, and derives a region's sign, size and
 * hidden state from them.
 */
#include "hlr/motor/records/records.h"

NOXcSface::NOXcSface(NOXcHface& face) : next(std::exchange(face.firstRegion, this)), face(&face) {}

void NOXcSface::AddLoop(NOXcSloop& loop) {
  loop.region = this;
  // After the outer loop A, adding B and then C gives the chain A, C, B.
  loop.next = std::exchange(firstLoop ? firstLoop->next : firstLoop, &loop);
}

void NOXcSface::MarkHiddenNodes(NOXcSface& hider) {
  for (const NOXcSloop& loop : Loops()) {
    for (const NOXcCosedge& cosedge : loop.Cosedges()) {
      if (cosedge.pcurve) cosedge.stretch->MarkEndNodesHidden(hider);
    }
  }
  covered = true;
}

int NOXcSface::ContourSign() const { return face->NormalSign() * facing * face->orientation; }

bool NOXcSface::IsLargeGrid() const {
  if (!face->IsStripGrid()) return false;
  if (face->firstRegion == this && !next) return true;
  const PatchCounts own = PatchCounts::Of(paramBox);
  const PatchCounts whole = PatchCounts::Of(face->GetBox());
  // Of 8 patches in a direction, the region must span at least 5.
  return own.u > whole.u / 2 && own.v > whole.v / 2;
}
