/*
 * Keeps a loop's cosedges in a closed ring, where the first one's `previous` is the last, so
 * appending needs no walk.
 */
#include "hlr/motor/records/records.h"

void NOXcSloop::Append(NOXcCosedge& cosedge) {
  if (firstCosedge) {
    firstCosedge->previous->LinkTo(cosedge);
  } else {
    firstCosedge = &cosedge;
  }
  // A lone cosedge is linked to itself.
  cosedge.LinkTo(*firstCosedge);
}

void NOXcSloop::AdoptRing(NOXcCosedge& first) {
  firstCosedge = &first;
  for (NOXcCosedge& cosedge : Cosedges()) cosedge.loop = this;
}

NOXMABSurLimits NOXcSloop::ParamBox() const {
  NOXMABSurLimits box;
  for (const LoopPiece piece : Pieces()) box.Extend(piece.LoopStartParam());
  return box;
}
