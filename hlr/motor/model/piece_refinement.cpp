/*
 * Makes the pieces of a stretch finer and then brings the point count of its curve into line with
 * them.
 */
#include "hlr/motor/model/piece_refinement.h"

#include <algorithm>

#include "hlr/motor/model/model.h"

int RefinePieces(NOXcSedge& stretch, int wanted) {
  constexpr int kMostPasses = 3;
  for (int pass = 0; pass < kMostPasses && stretch.Pieces().Count() < wanted; ++pass) {
    // The next piece is read before MakePieces inserts new ones, so a pass splits only the pieces
    // it found. After three passes the count may still be below `wanted`, so callers check the
    // result.
    for (NOXcMedge* piece = stretch.firstPiece; piece;) stretch.MakePieces(*std::exchange(piece, piece->next));
  }
  return stretch.Pieces().Count();
}

void MatchDiscretisationToPieces(const NOXcSedge& stretch) {
  NOXMABHLRCurve& curve = *stretch.owner->Curve();
  const double edgeSpan = ParamDistance(stretch.endParam, stretch.startParam);
  const double curveSpan = curve.GetEndParam().Difference(curve.GetStartParam());
  const int count = stretch.Pieces().Count();
  // With 12 pieces on a quarter of the curve, this is 13 * 4 = 52, so 208 points. The stretch must
  // have an owner with a curve.
  const double pieces = edgeSpan > kMathTolerance ? (count + 1) * curveSpan / edgeSpan : count;
  curve.SetDiscretisationCount(NOXcHmodel::kPointsPerPiece *
                               static_cast<int>(std::clamp(pieces, 1.0, NOXcHmodel::kMostPiecesOfCurve)));
}
