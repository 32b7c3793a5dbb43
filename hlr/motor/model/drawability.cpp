// Recognising edges that wind along a long face, as those of a thread or a coil do.

#include <algorithm>
#include <vector>

#include "hlr/framework/geometry/pcurve.h"
#include "hlr/motor/model/piece_refinement.h"
#include "hlr/motor/records/records.h"
#include "math/linear/point_set/point_set.h"

namespace {

/// A face one patch wide and longer than this many patches is a strip.
constexpr int kLongRow = 5;
constexpr int kFewPieces = 4;      ///< Pieces of an edge, up to which it is looked at again when refined,
constexpr int kEnoughPieces = 12;  ///< to this many pieces, from which on it may coil.
/// Pieces, beyond which two turns of a chord may be uneven, and the most pieces the depth fit takes.
constexpr int kManyPieces = 20;
constexpr int kPatchesPerPiece = 8;  ///< An edge of fewer pieces per patch of its face is refined first.
/// The change of angle from chord to chord, as a share of the angle before, beyond which a turn is uneven.
constexpr double kLargestChangeOfTurn = 0.1;
constexpr int kMostUnevenTurns = 2;
/// A coil seen along its axis: the circle of its view, in radii per depth of the edge.
constexpr double kLargestRadiusPerDepth = 30;

bool IsMarkedAsStrip(const NOXcCosedge& cosedge) { return cosedge.Face()->face->GetMotorFlag() == StripFlag::kStrip; }

void MarkFacesAsStrips(const NOXcSedge& stretch) {
  NOXcCosedge* first = stretch.firstCosedge;
  for (const NOXcCosedge* cosedge : {first, first ? first->nextOfStretch : nullptr}) {
    if (cosedge && cosedge->Face()) cosedge->Face()->face->SetMotorFlag(StripFlag::kStrip);
  }
}

/// Whether the stretch's chords turn by nearly the same angle each, and far enough to turn back.
bool CoilsEvenly(const NOXcSedge& stretch) {
  std::vector<NOXMABMathVector> chords;
  for (const NOXcMedge& piece : stretch.Pieces()) {
    if (piece.Length() < kMathEpsilon) return false;
    chords.push_back(UnitVector(piece.GetEnd() - piece.point));
  }
  int unevenTurns = 0;
  bool turnsBack = false;
  for (std::size_t i = 2; i < chords.size(); ++i) {
    const double before = chords[i - 2].GetAngle(chords[i - 1]);
    const double change = std::abs(chords[i - 1].GetAngle(chords[i]) - before);
    if (before <= kMathTolerance || change > kLargestChangeOfTurn * before) ++unevenTurns;
    turnsBack = turnsBack || Dot(chords[i - 1] - chords[0], chords[i] - chords[0]) < kMathEpsilon;
  }
  return turnsBack && unevenTurns <= (chords.size() > kManyPieces ? kMostUnevenTurns : 0);
}

/// Takes back a refinement, which only inserted pieces between these.
void KeepOnlyPieces(NOXcSedge& stretch, const std::vector<NOXcMedge*>& pieces) {
  stretch.lastPiece = nullptr;
  for (NOXcMedge* piece : pieces) {
    piece->kind = PieceKind::kUnprojected;
    piece->next = nullptr;
    piece->previous = std::exchange(stretch.lastPiece, piece);
    if (piece->previous) piece->previous->next = piece;
  }
}

/// Decides about an edge whose kind does not tell. Its cosedges must all have a face and a pcurve.
class CoilTest {
 public:
  explicit CoilTest(NOXcSedge& stretch) : stretch_(stretch) {
    const NOXcCosedge& first = *stretch.firstCosedge;
    const bool firstIsStrip = !first.Face()->isStrip && IsMarkedAsStrip(first);
    const NOXcCosedge& studied = firstIsStrip || !first.nextOfStretch ? first : *first.nextOfStretch;
    isOnStrip_ = &studied == &first ? firstIsStrip : IsMarkedAsStrip(studied);
    patches_ = PatchCounts::Of(studied.Face()->GetBox());
  }

  bool Passes() const { return LiesOnGeneralFaces() && RunsAlongLongFace() && HasPiecesOfCoil(); }

 private:
  bool LiesOnGeneralFaces() const {
    return !stretch_.Cosedges().Any([](const NOXcCosedge& cosedge) {
      return cosedge.Face()->SpecType() != SurfaceSpecType::kGeneral || cosedge.Face()->face->GetCoarseGridFlag();
    });
  }

  bool RunsAlongLongFace() const {
    if (!isOnStrip_ && !patches_.IsRowLongerThan(kLongRow)) return false;
    const NOXcCosedge& first = *stretch_.firstCosedge;
    const NOXcCosedge* second = first.nextOfStretch;
    if (stretch_.IsSilhouette()) return CrossesMostPatches(first) && (!second || CrossesMostPatches(*second));
    return FollowsRow(first) || !second || FollowsRow(*second);
  }

  bool CrossesMostPatches(const NOXcCosedge& cosedge) const {
    const NOXMABCrvLimits limits = cosedge.pcurve->GetLimits();
    const auto spanned =
        PatchCounts::Between(cosedge.PCurvePoint(limits.GetLow()), cosedge.PCurvePoint(limits.GetHigh()));
    return spanned.u > patches_.u / 2 && spanned.v > patches_.v / 2;
  }

  bool FollowsRow(const NOXcCosedge& cosedge) const {
    return (cosedge.pcurve->IsUConstant() && patches_.v > kLongRow) ||
           (cosedge.pcurve->IsVConstant() && patches_.u > kLongRow);
  }

  bool HasPiecesOfCoil() const {
    const int count = stretch_.Pieces().Count();
    if (count > kFewPieces) return isOnStrip_ || (count >= kEnoughPieces && CoilsEvenly(stretch_));
    if (kPatchesPerPiece * count >= std::max(patches_.u, patches_.v)) return isOnStrip_;
    if (!isOnStrip_) return CoilsWhenRefined();

    if (RefinePieces(stretch_, kEnoughPieces) != count) MatchDiscretisationToPieces(stretch_);
    return true;
  }

  bool CoilsWhenRefined() const {
    std::vector<NOXcMedge*> original;
    for (NOXcMedge& piece : stretch_.Pieces()) original.push_back(&piece);
    if (RefinePieces(stretch_, kEnoughPieces) < kEnoughPieces || !CoilsEvenly(stretch_)) return false;
    KeepOnlyPieces(stretch_, original);
    return true;
  }

  NOXcSedge& stretch_;
  bool isOnStrip_;
  PatchCounts patches_;
};

/// Otherwise the answer is no for this run only.
bool CanBeDecided(const NOXcHedge& edge) {
  const auto lacksGeometry = [](const NOXcCosedge& use) {
    return !use.pcurve || !use.Face() || !use.Face()->HasSurface();
  };
  return !(edge.IsSilhouette() && edge.silhouetteFace->isStrip) && !edge.firstStretch->Cosedges().Any(lacksGeometry);
}

}  // namespace

int NOXcHedge::IsDrawable() {
  if (drawability != Drawability::kUndecided) return drawability == Drawability::kDrawable ? 1 : 0;
  if (edge->GetKind() < kCoiledEdge && edge->GetKind() != kPlainEdge && CanBeDecided(*this)) {
    edge->SetKind(firstStretch->firstCosedge && CoilTest(*firstStretch).Passes() ? kCoiledEdge : kPlainEdge);
  }
  const int strength = std::max(edge->GetKind(), 0);
  drawability = strength > 0 ? Drawability::kDrawable : Drawability::kNotDrawable;
  if (strength > 0) MarkFacesAsStrips(*firstStretch);
  return strength;
}

bool NOXcHedge::DepthFitTest() {
  if (IsDrawable() == 0) return false;
  NOXMABMathSetOfPointsND points(3, kManyPieces + 1);
  NOXMABMathBoxf box;
  int count = 0;
  for (const NOXcSedge& stretch : Stretches()) {
    for (const NOXcMedge* piece = stretch.firstPiece; piece && count <= kManyPieces; piece = piece->next, ++count) {
      const double flat[] = {piece->viewStart.x, piece->viewStart.y, 0};
      points.AddPoint(flat);
      box.AddPoint(piece->viewStart);
    }
  }
  if (count < kFewPieces || box.GetExtent().z < Tol10()) return false;
  FittedCircle circle;
  return points.IsCircle({0, 1, 2}, circle, Tol10(), 0) && circle.radius <= kLargestRadiusPerDepth * box.GetExtent().z;
}
