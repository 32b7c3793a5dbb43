// Finding the band that a drawable edge bounds.

#include <algorithm>
#include <optional>

#include "hlr/framework/geometry/pcurve.h"
#include "hlr/motor/model/band.h"
#include "hlr/motor/model/piece_refinement.h"

namespace {

/// Of the drawable edge's patch spans, in each direction, that the opposite side of a face of odd side count spans.
constexpr double kNearlyAsLong = 0.9;
/// Holes and short sides of one face, beyond which the band is not cut.
constexpr std::size_t kMostObstacles = 10;

// An edge that bounds no band is refined to about as many pieces as half the patches of its face.
constexpr int kFewPieces = 4;        ///< Up to this many pieces, the edge is refined only for a face this long,
constexpr int kPatchesPerPiece = 4;  ///< in patches per piece,
constexpr int kEnoughPieces = 12;    ///< and then to this many pieces.
constexpr double kPiecesPerHalfPatch = 1.07;  ///< With more pieces, per half of the face's patches.

PatchCounts PatchesAlong(const NOXcCosedge& cosedge) {
  return PatchCounts::Between(cosedge.GetSurfaceParam(cosedge.stretch->startParam),
                              cosedge.GetSurfaceParam(cosedge.stretch->endParam));
}

/// The number of cosedges of the ring; 0 when a link is missing.
int RingLength(const NOXcCosedge& start) {
  int count = 1;
  for (const NOXcCosedge* cosedge = start.next; cosedge != &start; cosedge = cosedge->next, ++count) {
    if (!cosedge) return 0;
  }
  return count;
}

/// The cosedge across the face from `side`, in a ring of odd length.
NOXcCosedge* FindLongOppositeSide(const NOXcCosedge& side, const PatchCounts& own, int ringLength) {
  NOXcCosedge* other = side.next->next;
  for (int successor = 2; successor <= ringLength - 2; ++successor, other = other->next) {
    const PatchCounts spanned = PatchesAlong(*other);
    if (spanned.u >= kNearlyAsLong * own.u && spanned.v >= kNearlyAsLong * own.v) return other;
  }
  return nullptr;
}

/// The cosedges of the two faces on one stretch, met by walking the rings of `side` forwards and of `partner`
/// backwards in step.
std::optional<std::array<NOXcCosedge*, 2>> FindSharedOppositeSide(const NOXcCosedge& side, const NOXcCosedge& partner,
                                                                  int ringLength) {
  NOXcCosedge* forwards = side.next;
  NOXcCosedge* backwards = partner.previous;
  for (int step = 1; step < ringLength; ++step, forwards = forwards->next, backwards = backwards->previous) {
    if (forwards->stretch == backwards->stretch) return std::array{forwards, backwards};
  }
  return std::nullopt;
}

/// The box of the short side from `after` (left out) up to `before` (left out); empty when the side does not come
/// to `before`.
std::optional<NOXMABSurLimits> BoxOfShortSide(const NOXcCosedge& after, const NOXcCosedge& before) {
  NOXMABSurLimits box;
  const NOXcCosedge* const start = after.next;
  for (const NOXcCosedge* cosedge = start; cosedge != &before;) {
    if (!cosedge) return std::nullopt;
    if (cosedge->pcurve && !cosedge->pcurve->IsUConstant() && !cosedge->pcurve->IsVConstant()) {
      for (const NOXcMedge& piece : cosedge->stretch->Pieces()) box.Extend(cosedge->GetSurfaceParam(piece.param));
      box.Extend(cosedge->GetSurfaceParam(cosedge->stretch->endParam));
    }
    if ((cosedge = cosedge->next) == start) return std::nullopt;
  }
  return box;
}

/// The face's holes, then its short sides, or what the pass does instead when they cannot be told: a band with too
/// many obstacles is not cut, and a short side that does not reach the other long side shows no band at all.
std::optional<BandOutcome> CollectObstacles(BandFace& face) {
  if (const NOXcSface* region = face.side->Region()) {
    for (NOXcSloop& loop : region->Loops()) {
      if (&loop != face.side->loop) face.holes.push_back({&loop, loop.ParamBox()});
    }
  }
  std::size_t count = face.holes.size();
  if (count > kMostObstacles) return BandOutcome::kDone;
  const std::array<std::array<const NOXcCosedge*, 2>, 2> ends = {
      {{face.side, face.opposite}, {face.opposite, face.side}}};
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const auto box = BoxOfShortSide(*ends[k][0], *ends[k][1]);
    if (!box) return BandOutcome::kRefine;
    if (++count > kMostObstacles) return BandOutcome::kDone;
    face.shortSides[k] = *box;
  }
  return std::nullopt;
}

/// The band between the two faces of `side`, or what the pass does when there is none.
std::optional<BandOutcome> FindBand(NOXcCosedge& side, Band& band) {
  NOXcCosedge* partner = side.nextOfStretch;
  if (!partner) return BandOutcome::kDone;
  const int sides = RingLength(side);
  if (sides == 0 || sides != RingLength(*partner)) return BandOutcome::kRefine;

  std::array<NOXcCosedge*, 2> opposite{};
  if (sides % 2 == 1) {
    opposite[0] = FindLongOppositeSide(side, PatchesAlong(side), sides);
    opposite[1] = opposite[0] ? opposite[0]->nextOfStretch : nullptr;
    if (!opposite[1]) return BandOutcome::kDone;
  } else if (const auto shared = FindSharedOppositeSide(side, *partner, sides)) {
    opposite = *shared;
  } else {
    return BandOutcome::kRefine;
  }
  band.faces = {BandFace{&side, opposite[0]}, BandFace{partner, opposite[1]}};
  for (BandFace& face : band.faces) {
    if (const auto outcome = CollectObstacles(face)) return outcome;
  }
  return std::nullopt;
}

/// An edge that bounds no band gets about as many pieces as half the patches of its face.
void RefineAlongPatches(NOXcSedge& stretch, int half) {
  const int count = stretch.Pieces().Count();
  const bool isFew = count <= kFewPieces;
  const int wanted = isFew ? kEnoughPieces : static_cast<int>(kPiecesPerHalfPatch * half);
  if (isFew ? half < kPatchesPerPiece * count : wanted <= count) return;
  RefinePieces(stretch, wanted);
  MatchDiscretisationToPieces(stretch);
}

BandOutcome CutBandAlong(NOXcCosedge& side, int strength) {
  Band band{{}, strength};
  if (const auto outcome = FindBand(side, band)) return *outcome;
  CutIntoStrips(band);
  return BandOutcome::kDone;
}

}  // namespace

void NOXcHedge::CutFaceBand(int strength) {
  NOXcCosedge* side = firstStretch ? firstStretch->firstCosedge : nullptr;
  const NOXcHface* face = side ? side->Face() : nullptr;
  if (bordersBand || !face) return;

  const PatchCounts ofFace = PatchCounts::Of(face->GetBox());
  const PatchCounts ofEdge = PatchesAlong(*side);
  if (ofFace.u / 2 > ofEdge.u || ofFace.v / 2 > ofEdge.v) return;
  if (CutBandAlong(*side, strength) == BandOutcome::kRefine) {
    RefineAlongPatches(*firstStretch, std::max(ofFace.u, ofFace.v) / 2);
  }
}
