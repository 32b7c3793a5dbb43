// Where the silhouettes of a face meet its boundary.

#include <algorithm>

#include "hlr/motor/silhouette/root_search.h"
#include "hlr/motor/silhouette/steps.h"
#include "hlr/motor/view/view.h"

namespace {

using Place = FaceSilhouettes::Place;

/// Up to this value at its start, the piece behind a crossing is taken to hold no other.
constexpr double kStillAtCrossing = 0.1;
/// From this value at one end of a piece on, a zero at its other end is a clean crossing.
constexpr double kClearOfSilhouette = 0.01;
/// Below this the silhouette function counts as zero where the crossing search closes in on it.
constexpr double kFineDotTolerance = kDotTolerance / 10;
/// In radians: one step of a full turn of a curve's subdivision. A boundary along which the normal turns further while
/// the function stays within the dot tolerance grazes the view.
constexpr double kArcStep = kTwoPi / NOXcTolerances::ArcSteps;
/// Below this at one end of a piece, and at the place found, a shrunk grid's chains may meet the piece.
constexpr double kNearSilhouette = 10 * kDotTolerance;
/// In curve parameters. A crossing this near the start of its piece, at a new node, lets the piece after it be passed
/// over while its value is still small.
constexpr double kFarAlongCurve = 0.5;
/// In the face's parametric tolerances, which are floats: how far outside a narrowed grid's box a crossing is still
/// recorded.
constexpr float kBesideNarrowedBox = 10;

/// The path that the normal and the line of sight take along one piece on a surface given by equations is taken to be
/// at most this many times as long as the straight lines between their ends (about 1.01 for a circle's piece of a step
/// of the subdivision on a surface of revolution).
constexpr double kLongestTurnPerChord = 2;

/// The silhouette function at a place of the boundary, with the two unit vectors whose product it is.
struct EndValue {
  double value = 0;
  NOXMABMathVector normal;
  NOXMABMathVector sight;
};

/// A piece of the boundary, with the silhouette function at its ends in the order of the loop.
struct SampledPiece : LoopPiece {
  NOXMABSurParam start;
  NOXMABSurParam end;
  double atStart;
  double atEnd;
  /// The distance between the normals at the ends plus that between the lines of sight: the function moves along the
  /// piece by no more than the length of their paths.
  double turn;
};

struct Crossing {
  NOXMABCrvParam param;
  Place place = Place::kFront;
};

std::optional<Crossing> AsCrossing(const std::optional<NOXMABCrvParam>& param, Place place = Place::kFront) {
  return param ? std::optional(Crossing{*param, place}) : std::nullopt;
}

/// Where along the piece the line through two chain points meets it. NaN when they are parallel.
double RatioOnPiece(const SampledPiece& piece, const NOXcSnode& a, const NOXcSnode& b) {
  const NOXMABMath2DVector line = b.uv.Difference(a.uv);
  const double determinant = Cross(piece.end.Difference(piece.start), line);
  return std::abs(determinant) > kMathTolerance ? Cross(a.uv.Difference(piece.start), line) / determinant : NAN;
}

bool IsOnPiece(double ratio) { return ratio > -kMathTolerance && ratio < 1 + kMathTolerance; }

class LoopSearch {
 public:
  LoopSearch(FaceSilhouettes& found, const IsolineGrid& grid, NOXcSloop& loop)
      : found_(found), face_(found.face), grid_(grid), loop_(loop), isTolerant_(grid.State() == GridState::kShrunk) {}

  void Run() {
    // Splits insert cosedges on either side of the first one, so the walk ends at a place rather than at a record.
    for (const NOXcCosedge& cosedge : loop_.Cosedges()) ++cosedgesLeft_, (void)cosedge;
    for (LoopPiece piece = loop_.FirstPiece(); piece && cosedgesLeft_ > 0;) {
      const LoopPiece examined = Examine(piece);
      cosedgesLeft_ -= examined.EndsCosedge();
      piece = examined.NextAlongLoop();
    }
  }

 private:
  /// Answers the piece with which the walk has got that far.
  LoopPiece Examine(LoopPiece next) {
    const bool startsEdge = std::exchange(edge_, next.piece->stretch->owner) != edge_;
    if (startsEdge) followsCrossing_ = false, followsNewNode_ = isTolerant_;

    SampledPiece piece = Sampled(next);
    if (const auto across = PlaceAcrossSilhouette(piece)) piece = Sampled(FirstPartOf(piece, *across));
    if (startsEdge) beforeBand_.reset();
    if (std::abs(piece.atStart) >= kDotTolerance) beforeBand_ = Sample{piece.start, piece.atStart};
    if (followsCrossing_ && followsNewNode_ && std::abs(piece.atStart) <= kStillAtCrossing) {
      followsCrossing_ = false, followsNewNode_ = isTolerant_;
      return piece;
    }

    auto crossing = CrossingOn(piece, startsEdge);
    if (!crossing && isTolerant_) crossing = AsCrossing(CrossingByChains(piece));
    followsCrossing_ = crossing.has_value();
    return crossing ? Record(piece, *crossing) : piece;
  }

  EndValue EndValueAt(const NOXMABSurParam& uv, const NOXMABMathPoint& point) const {
    const NOXMABMathVector normal = face_.OrientedNormal(uv);
    const NOXMABMathVector sight = TheView().DirectionAt(point);
    return {Dot(normal, sight), normal, sight};
  }

  double ValueAt(const NOXMABSurParam& uv, const NOXMABMathPoint& point) const { return EndValueAt(uv, point).value; }

  SampledPiece Sampled(LoopPiece piece) {
    const bool isKnown = piece == following_;
    following_ = piece.NextAlongLoop();
    const NOXMABSurParam start = isKnown ? followingStart_ : piece.LoopStartParam();
    const EndValue atStart = isKnown ? atFollowingStart_ : EndValueAt(start, piece.LoopStartPoint());
    followingStart_ = following_.LoopStartParam();
    atFollowingStart_ = EndValueAt(followingStart_, following_.LoopStartPoint());
    const double turn =
        (atFollowingStart_.normal - atStart.normal).Norm() + (atFollowingStart_.sight - atStart.sight).Norm();
    return {piece, start, followingStart_, atStart.value, atFollowingStart_.value, turn};
  }

  /// Where, as a ratio along the loop, the piece lies across the silhouette from the one of its ends that is off the
  /// silhouette, though its ends show at most the crossing at one of them: its middle, or where a parabola through the
  /// function at its ends and middle comes nearest zero when the middle lies nearer zero than both ends. Pieces are cut
  /// to follow their edge in space, not the silhouette function, which may change sign twice within one (a straight
  /// edge is a single piece, however the surface twists along it; on a curved edge the pieces grow with the sag).
  std::optional<double> PlaceAcrossSilhouette(const SampledPiece& piece) const {
    const bool startsOnSilhouette = std::abs(piece.atStart) < kDotTolerance;
    const bool endsOnSilhouette = std::abs(piece.atEnd) < kDotTolerance;
    if (!edge_ || (startsOnSilhouette && endsOnSilhouette) || !MayDipAcross(piece)) return std::nullopt;
    const bool isWholeEdge = piece.StartsCosedge() && piece.EndsCosedge();
    const bool startsAtCrossing = followsCrossing_ && startsOnSilhouette;
    const bool showsNoCrossing = !startsOnSilhouette && !endsOnSilhouette && piece.atStart * piece.atEnd > 0;
    if (startsOnSilhouette && (isWholeEdge || !startsAtCrossing)) return std::nullopt;
    if (!startsOnSilhouette && !endsOnSilhouette && !showsNoCrossing) return std::nullopt;

    const double side = endsOnSilhouette ? piece.atStart : piece.atEnd;
    const double atMiddle = ValueAtRatio(piece, 0.5);
    if (IsAcross(atMiddle, side)) return 0.5;
    const bool dips = std::abs(atMiddle) < std::min(std::abs(piece.atStart), std::abs(piece.atEnd));
    if (!showsNoCrossing || !dips) return std::nullopt;
    const double nearest =
        (3 * piece.atStart + piece.atEnd - 4 * atMiddle) / (4 * (piece.atStart + piece.atEnd - 2 * atMiddle));
    if (IsAcross(ValueAtRatio(piece, nearest), side)) return nearest;
    return std::nullopt;
  }

  /// Whether `value` lies beyond the dot tolerance on the other side of the silhouette from `side`.
  static bool IsAcross(double value, double side) { return std::abs(value) >= kDotTolerance && value * side < 0; }

  /// `ratio` runs along the loop.
  double ValueAtRatio(const SampledPiece& piece, double ratio) const {
    const double alongCurve = piece.RunsForward() ? ratio : 1 - ratio;
    return face_.SilhouetteFunction(piece.cosedge->GetSurfaceParam(piece.piece->ParamAtRatio(alongCurve)));
  }

  /// Whether the function can reach the far side of zero and come back within the piece: its normal and line of sight
  /// must then travel at least the function's distance from zero at both ends. On a general surface a piece may twist
  /// however far (a straight edge is one piece), so it is always looked at.
  static bool MayDipAcross(const SampledPiece& piece) {
    if (piece.cosedge->onGeneralSurface) return true;
    return std::abs(piece.atStart) + std::abs(piece.atEnd) < kLongestTurnPerChord * piece.turn;
  }

  /// Splits the piece at `ratio` along the loop, and answers the part that comes first along the loop.
  LoopPiece FirstPartOf(LoopPiece piece, double ratio) {
    NOXcMedge& secondInCurve = piece.piece->SplitAt(piece.piece->ParamAtRatio(piece.RunsForward() ? ratio : 1 - ratio));
    piece.cosedge->stretch->ProjectPieces();
    piece.cosedge->stretch->ComputeBox();
    following_ = {};
    return {piece.cosedge, piece.RunsForward() ? piece.piece : &secondInCurve};
  }

  std::optional<Crossing> CrossingOn(const SampledPiece& piece, bool startsEdge) {
    const bool startsOnSilhouette = std::abs(piece.atStart) < kDotTolerance;
    const bool endsOnSilhouette = std::abs(piece.atEnd) < kDotTolerance;
    if (startsOnSilhouette && endsOnSilhouette) return CrossingOnTangentPiece(piece);
    std::optional<Crossing> crossing;
    if (startsOnSilhouette && !followsCrossing_) {
      crossing = CrossingAtEnd(piece, piece.StartParam(), startsEdge);
    } else if (endsOnSilhouette && !followsCrossing_) {
      crossing = CrossingAtEnd(piece, piece.EndParam(), following_.piece->stretch->owner != edge_);
    } else if (piece.atStart * piece.atEnd < 0) {
      crossing = AsCrossing(piece.piece->SilhouetteCrossing(face_, piece.atStart, piece.atEnd));
    }
    // Found within the dot tolerance only: the face on the other side of the edge must find the same point.
    if (crossing) crossing->param = piece.piece->ExactSilhouetteCrossing(face_, crossing->param);
    return crossing;
  }

  std::optional<Crossing> CrossingOnTangentPiece(const SampledPiece& piece) {
    found_.boundaryIsTangent = true;
    const bool isFlat = std::max(std::abs(piece.atStart), std::abs(piece.atEnd)) < kMathTolerance;
    if (followsCrossing_ && grid_.IsNotImproved() && isFlat) return std::nullopt;
    if (auto beside = AsCrossing(piece.piece->SilhouetteCrossing(face_, piece.atStart, piece.atEnd))) return beside;
    if (followsCrossing_ || !CrossesBand(piece)) return std::nullopt;
    return AsCrossing(piece.piece->SilhouetteZero(face_, piece.atStart, piece.atEnd));
  }

  /// Whether the function, which lies within the dot tolerance at both ends of the piece, passes through zero along
  /// it on its way across the tolerance, from one side to the other, while the normal turns by less than a step of
  /// the curves' subdivision. Where the pieces are short against the slope of the function, as they are where the
  /// model is large against the sag, a silhouette that crosses the boundary leaves both ends of the piece that it
  /// crosses within the tolerance, though the piece is not tangent to it. A band that the function leaves on the side
  /// on which it entered, that reaches an end of the edge, or along which the surface turns further, grazes the view
  /// along the boundary, and is left to the test beside the piece.
  bool CrossesBand(const SampledPiece& piece) const {
    const double nearer = std::min(std::abs(piece.atStart), std::abs(piece.atEnd));
    const double farther = std::max(std::abs(piece.atStart), std::abs(piece.atEnd));
    const bool changesSign = piece.atStart * piece.atEnd < 0 || nearer < kFineDotTolerance;
    if (!beforeBand_ || farther < kFineDotTolerance || !changesSign) return false;
    const auto after = AfterBand(piece);
    if (!after || after->value * beforeBand_->value >= 0) return false;
    const double turn = Dot(face_.OrientedNormal(beforeBand_->uv), face_.OrientedNormal(after->uv));
    return turn > std::cos(kArcStep);
  }

  /// The first place along the rest of the edge where the function lies beyond the dot tolerance.
  std::optional<Sample> AfterBand(LoopPiece ahead) const {
    for (; ahead && ahead.piece->stretch->owner == edge_; ahead = ahead.NextAlongLoop()) {
      const NOXMABSurParam end = ahead.LoopEndParam();
      if (const double value = ValueAt(end, face_.Surface().EvalPoint(end)); std::abs(value) >= kDotTolerance) {
        return Sample{end, value};
      }
    }
    return std::nullopt;
  }

  std::optional<Crossing> CrossingAtEnd(const SampledPiece& piece, const NOXMABCrvParam& end, bool isVertex) const {
    if (std::max(std::abs(piece.atStart), std::abs(piece.atEnd)) >= kClearOfSilhouette)
      return Crossing{end, Place::kBack};
    return AsCrossing(piece.piece->SilhouetteZero(face_, piece.atStart, piece.atEnd),
                      isVertex ? Place::kBack : Place::kFront);
  }

  /// The chains of a shrunk grid stop short of the boundary: this is where one of them would meet the piece.
  std::optional<NOXMABCrvParam> CrossingByChains(const SampledPiece& piece) const {
    if (std::min(std::abs(piece.atStart), std::abs(piece.atEnd)) >= kNearSilhouette) return std::nullopt;
    if (piece.start.SquareDistance(piece.end) <= kMathTolerance) return std::nullopt;
    for (const NOXcSilhSurface& chain : found_.Chains()) {
      if (!chain.first->next) continue;
      double ratio = RatioOnPiece(piece, *chain.first, *chain.first->next);
      if (const NOXcSnode* last = chain.Last(); last && !std::isnan(ratio) && !IsOnPiece(ratio)) {
        ratio = RatioOnPiece(piece, *last->previous, *last);
      }
      if (!IsOnPiece(ratio)) continue;
      const NOXMABCrvParam param = ParamBetween(std::clamp(ratio, 0.0, 1.0), piece.StartParam(), piece.EndParam());
      if (std::abs(face_.SilhouetteFunction(piece.cosedge->GetSurfaceParam(param))) <= kNearSilhouette) return param;
    }
    return std::nullopt;
  }

  /// Splits the boundary at the crossing, and answers the piece that ends there, or else the same piece.
  LoopPiece Record(const SampledPiece& piece, const Crossing& crossing) {
    NOXcCosedge& cosedge = *piece.cosedge;
    const bool isNearStart = ParamDistance(crossing.param, piece.StartParam()) <= kFarAlongCurve;
    const NOXcSedge::Split split = cosedge.stretch->SplitAt(crossing.param);
    // Where a pole is divided, the crossing must lie where its two parts meet, or the silhouette would be spliced in
    // beside the wrong part, and one region would lose its side along the pole.
    const NOXMABSurParam uv =
        cosedge.pcurve || split.divided ? cosedge.GetSurfaceParam(crossing.param) : InterpolatedZero(piece);
    followsNewNode_ = split.nodeIsNew && (isNearStart || !cosedge.pcurve);
    if (split.node && cosedge.pcurve) split.node->point = face_.Surface().EvalPoint(uv);

    const double margin = kBesideNarrowedBox * std::max(face_.uTolerance, face_.vTolerance);
    if (grid_.State() != GridState::kNarrowed || grid_.Box().ContainsWithTolerance(uv, margin)) {
      found_.AddCrossingPoint(&loop_, uv, split.node, !cosedge.pcurve, crossing.place);
    }
    if (!split.divided) return piece;

    ++cosedgesLeft_;
    following_ = {};
    if (cosedge.RunsForward()) return {&cosedge, cosedge.stretch->lastPiece};
    return {cosedge.previous, cosedge.previous->stretch->firstPiece};
  }

  static NOXMABSurParam InterpolatedZero(const SampledPiece& piece) {
    const double drop = piece.atStart - piece.atEnd;
    const double ratio = std::abs(drop) < kMathEpsilon ? drop * piece.atStart > 0 : piece.atStart / drop;
    return ParamBetween(std::clamp(ratio, 0.0, 1.0), piece.start, piece.end);
  }

  FaceSilhouettes& found_;
  const NOXcHface& face_;
  const IsolineGrid& grid_;
  NOXcSloop& loop_;
  const bool isTolerant_;

  int cosedgesLeft_ = 0;
  const NOXcHedge* edge_ = nullptr;
  bool followsCrossing_ = false;
  bool followsNewNode_ = false;
  std::optional<Sample> beforeBand_;  ///< The last place along the edge where the value lies beyond the dot tolerance.

  // The end of one piece is the start of the next.
  LoopPiece following_;
  NOXMABSurParam followingStart_;
  EndValue atFollowingStart_;
};

/// Silhouettes that run into a pole end there: both rulings of a cone end in its apex, and on other surfaces a
/// silhouette may pass through the pole, which parts it into two chains at two angles round it. The walk along the
/// boundary finds no crossing there when the silhouette function changes sign twice along the pole.
void AddPoleCrossings(FaceSilhouettes& found) {
  const bool isCone = found.face.SpecType() == SurfaceSpecType::kCone;
  if (isCone && found.Chains().Count() != 2) return;
  const NOXcCosedge* pole = found.region.firstLoop->Cosedges().Find([](const NOXcCosedge& use) { return !use.pcurve; });
  if (!pole) return;
  NOXcNode& node = *pole->stretch->startNode;
  const auto isAtPole = [&](const NOXcSnode& point) { return NOXcNode::SamePoint(point.point, node.point, Tol()); };
  const bool hasCrossingAtPole = found.CrossingPoints().Any([&](const NOXcInterSilh& at) { return at.node == &node; });
  if (!isCone && hasCrossingAtPole) return;
  for (const NOXcSilhSurface& chain : found.Chains()) {
    if (isCone) {
      if (const NOXcSnode* point = chain.Points().Find(isAtPole)) {
        found.AddCrossingPoint(pole->loop, point->uv, &node, true, Place::kBack);
      }
      continue;
    }
    for (const NOXcSnode* end : {chain.first, chain.Last()}) {
      if (end && !end->crossing && isAtPole(*end))
        found.AddCrossingPoint(pole->loop, end->uv, &node, true, Place::kBack);
    }
  }
}

}  // namespace

void FindBoundaryCrossings(FaceSilhouettes& found, const IsolineGrid& grid) {
  for (NOXcSloop& loop : found.region.Loops()) LoopSearch(found, grid, loop).Run();
  AddPoleCrossings(found);
}
