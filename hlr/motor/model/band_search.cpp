// Finding the band that a drawable edge bounds.

#include <algorithm>

#include "hlr/framework/geometry/pcurve.h"
#include "hlr/motor/model/band.h"
#include "hlr/motor/model/piece_refinement.h"

namespace {

constexpr double kNearlyAsLong = 0.9;
constexpr std::size_t kMostObstacles = 10;
constexpr int kFewestRungs = 10;
constexpr int kMostRungs = 500;
constexpr int kHalvingStrength = 2;

constexpr int kFewPieces = 4;
constexpr int kEnoughPieces = 12;
constexpr int kPatchesPerPiece = 4;
constexpr double kPiecesPerPatch = 1.07;

PatchCounts PatchesAlong(const NOXcCosedge& cosedge) {
  return PatchCounts::Between(cosedge.GetSurfaceParam(cosedge.StartParam()),
                              cosedge.GetSurfaceParam(cosedge.EndParam()));
}

const NOXcCosedge* FindLongOppositeSide(const NOXcCosedge& side) {
  const PatchCounts own = PatchesAlong(side);
  for (const NOXcCosedge* other = side.next->next; other != &side && other != side.previous; other = other->next) {
    const PatchCounts spanned = PatchesAlong(*other);
    if (other->pcurve && spanned.u >= kNearlyAsLong * own.u && spanned.v >= kNearlyAsLong * own.v) return other;
  }
  return nullptr;
}

const NOXcCosedge* FindSharedOppositeSide(const NOXcCosedge& side, const NOXcCosedge& partner) {
  const NOXcCosedge* backwards = partner.previous;
  for (const NOXcCosedge* other = side.next; other != &side; other = other->next, backwards = backwards->previous) {
    if (other->stretch == backwards->stretch) return other;
  }
  return nullptr;
}

NOXMABSurLimits BoxOfSlantedSides(NOXcCosedge& after, const NOXcCosedge& before) {
  NOXMABSurLimits box;
  for (NOXcCosedge* cosedge = after.next; cosedge != &before; cosedge = cosedge->next) {
    if (!cosedge->pcurve || cosedge->pcurve->IsUConstant() || cosedge->pcurve->IsVConstant()) continue;
    for (const NOXcMedge& piece : cosedge->stretch->Pieces()) box.Extend(cosedge->GetSurfaceParam(piece.param));
    box.Extend(cosedge->GetSurfaceParam(cosedge->stretch->endParam));
  }
  return box;
}

std::optional<BandFace> FaceBetween(NOXcCosedge& side, const NOXcSedge& opposite) {
  const NOXcSface& region = *side.Region();
  BandFace face{&side, opposite.FindCosedgeOnLoop(region)};
  if (side.loop != region.firstLoop || !face.opposite || face.opposite->loop != side.loop) return std::nullopt;

  for (NOXcSloop& loop : Chain(side.loop->next)) face.holes.push_back({&loop, loop.ParamBox()});
  face.slantedEnds = {BoxOfSlantedSides(side, *face.opposite), BoxOfSlantedSides(*face.opposite, side)};
  std::erase_if(face.slantedEnds, [](const NOXMABSurLimits& box) { return box.IsEmpty(); });
  if (face.holes.size() + face.slantedEnds.size() > kMostObstacles) return std::nullopt;
  return face;
}

void CutBand(NOXcCosedge& side, const NOXcSedge& opposite, int strength) {
  auto first = FaceBetween(side, opposite);
  auto second = FaceBetween(*side.nextOfStretch, opposite);
  if (!first || !second || side.Face() == side.nextOfStretch->Face()) return;

  const PatchCounts spanned = PatchesAlong(side);
  const int rungs = std::max({spanned.u, spanned.v, kFewestRungs}) / (strength == kHalvingStrength ? 2 : 1);
  Band band{std::move(*first), std::move(*second)};
  CutIntoStrips(band, std::min(rungs, kMostRungs));
}

/// An edge that bounds no band gets about as many pieces as half the patches that it runs along.
void RefineAlongPatches(NOXcSedge& stretch, const PatchCounts& patches) {
  const int half = std::max(patches.u, patches.v) / 2;
  const int count = stretch.Pieces().Count();
  const int wanted = count <= kFewPieces ? kEnoughPieces : static_cast<int>(kPiecesPerPatch * half);
  if (count <= kFewPieces ? half < kPatchesPerPiece * count : wanted <= count) return;
  RefinePieces(stretch, wanted);
  MatchDiscretisationToPieces(stretch);
}

}  // namespace

void NOXcHedge::CutFaceBand(int strength) {
  NOXcCosedge* side = firstStretch->firstCosedge;
  const NOXcCosedge* partner = side ? side->nextOfStretch : nullptr;
  if (bordersBand || !partner || !side->Face() || !partner->Face()) return;

  const PatchCounts ofFace = PatchCounts::Of(side->Face()->GetBox());
  const PatchCounts ofEdge = PatchesAlong(*side);
  if (ofEdge.u < ofFace.u / 2 || ofEdge.v < ofFace.v / 2) return;

  const int sides = side->loop->Cosedges().Count();
  if (sides != partner->loop->Cosedges().Count()) return RefineAlongPatches(*firstStretch, ofFace);

  const bool isOdd = sides % 2 == 1;
  if (const NOXcCosedge* opposite = isOdd ? FindLongOppositeSide(*side) : FindSharedOppositeSide(*side, *partner)) {
    CutBand(*side, *opposite->stretch, strength);
  } else if (!isOdd) {
    RefineAlongPatches(*firstStretch, ofFace);
  }
}
