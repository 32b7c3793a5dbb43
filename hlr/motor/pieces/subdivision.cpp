#include <algorithm>

#include "hlr/framework/geometry/pcurve.h"
#include "hlr/motor/records/records.h"

namespace {

constexpr int kDeepestSplit = 10;
constexpr double kShortestSpan = 1e-13;

/// A curve of this many arcs is discretised by its shortest piece, not by the number of its pieces.
constexpr int kManyArcs = 20;

/// Halves a piece until each part is nearly its own chord. The quarter points that test a piece become the middles of
/// its halves, so no point is evaluated twice.
class Subdivision {
 public:
  Subdivision(const NOXcHedge& edge, double wholeSpan)
      : edge_(edge),
        isUniform_(edge.geometry == GeometryClass::kCircle),
        shortestSpan_(std::max(wholeSpan / (10 * NOXcTolerances::ArcSteps), kShortestSpan)) {}

  void Subdivide(NOXcMedge& piece, int depth) {
    if (uniformDepth_ != 0) return SubdivideUniformly(piece, depth);

    const double span = ParamDistance(piece.GetEndParam(), piece.param);
    if (depth > kDeepestSplit || span < shortestSpan_) return;
    speed_ = std::max(speed_, piece.Length() / span);

    const Quarters quarters = QuartersOf(piece);
    if (IsFinal(piece, quarters)) {
      if (isUniform_) uniformDepth_ = depth;
      return;
    }
    Halve(piece, quarters, depth);
  }

  /// The largest ratio of chord to parameter span that was met.
  double Speed() const { return speed_; }

 private:
  struct Quarters {
    NOXMABMathPoint first;
    NOXMABMathPoint third;
  };

  /// A circle is equally flat everywhere, so the first flat piece tells the depth for all.
  void SubdivideUniformly(NOXcMedge& piece, int depth) {
    if (depth < uniformDepth_) Halve(piece, QuartersOf(piece), depth);
  }

  Quarters QuartersOf(const NOXcMedge& piece) const {
    return {edge_.PointAt(piece.ParamAtRatio(0.25)), edge_.PointAt(piece.ParamAtRatio(0.75))};
  }

  void Halve(NOXcMedge& piece, const Quarters& quarters, int depth) {
    NOXcMedge& second = piece.InsertAfter(piece.ParamAtRatio(0.5), piece.middle);
    piece.middle = quarters.first;
    second.middle = quarters.third;
    second.kind = PieceKind::kMiddleInSpace;
    Subdivide(piece, depth + 1);
    Subdivide(second, depth + 1);
  }

  bool IsFinal(const NOXcMedge& piece, const Quarters& quarters) const {
    const NOXMABMathVector chord = (piece.GetEnd() - piece.point).Normalized();
    const auto followsChord = [&](const NOXMABMathPoint& point) { return FollowsChord(point - piece.point, chord); };
    if (!followsChord(piece.middle) || !followsChord(quarters.first) || !followsChord(quarters.third)) return false;

    if (edge_.referencePCurve) return !SpansPatches(piece);
    // The samples of a helix can all fall on its chord, at any depth. Its tangent gives it away.
    return isUniform_ || StartsAlongChord(piece, chord);
  }

  static bool FollowsChord(const NOXMABMathVector& offset, const NOXMABMathVector& chord) {
    const NOXcTolerances& tolerances = motorState.tolerances;
    const double along2 = Square(Dot(offset, chord));
    return along2 >= tolerances.CosQuarterStep2 * offset.SquareNorm() && offset.SquareNorm() - along2 < tolerances.Sag2;
  }

  bool StartsAlongChord(const NOXcMedge& piece, const NOXMABMathVector& chord) const {
    const NOXMABMathVector tangent = edge_.Curve()->EvalFirstDerivative(piece.param);
    return Square(Dot(tangent, chord)) >= motorState.tolerances.CosHalfStep2 * tangent.SquareNorm();
  }

  bool SpansPatches(const NOXcMedge& piece) const {
    const NOXMABSurParam start = edge_.referencePCurve->EvalPoint(piece.param);
    const NOXMABSurParam end = edge_.referencePCurve->EvalPoint(piece.GetEndParam());
    const bool samePatch = start.GetPatchU() == end.GetPatchU() && start.GetPatchV() == end.GetPatchV();
    return !samePatch && start.SquareDistance(end) >= 1.0;
  }

  const NOXcHedge& edge_;
  const bool isUniform_;
  const double shortestSpan_;
  int uniformDepth_ = 0;
  double speed_ = 0;
};

double SubdivideAndMeasureSpeed(const NOXcHedge& edge, NOXcMedge& piece) {
  const double span = ParamDistance(piece.GetEndParam(), piece.param);
  if (edge.IsStraight()) return span > 0 ? piece.Length() / span : 0;

  Subdivision subdivision(edge, span);
  subdivision.Subdivide(piece, 0);
  return subdivision.Speed();
}

/// Half the number of times that the stretch's shortest piece fits into it.
int CountByShortestPiece(const NOXcSedge& stretch) {
  const double span = ParamDistance(stretch.endParam, stretch.startParam);
  double shortest = span;
  for (const NOXcMedge& piece : stretch.Pieces()) {
    shortest = std::min(shortest, ParamDistance(piece.GetEndParam(), piece.param));
  }
  return shortest > 0 ? (static_cast<int>(span / shortest) + 1) / 2 : 0;
}

}  // namespace

int NOXcSedge::BuildPieces() {
  if (!startNode) return 0;
  firstPiece = lastPiece = new NOXcMedge(*this, startParam, startNode->point);
  MakePieces(*firstPiece);

  const int count = Pieces().Count();
  const int arcCount = endParam.GetArc() - startParam.GetArc() + 1;
  return arcCount >= kManyArcs ? std::max(count, CountByShortestPiece(*this)) : count;
}

void NOXcSedge::MakePieces(NOXcMedge& piece) {
  piece.middle = PointAt(piece.ParamAtRatio(0.5));
  piece.kind = PieceKind::kMiddleInSpace;
  if (!owner) return;

  const double speed = SubdivideAndMeasureSpeed(*owner, piece);
  owner->paramTolerance = static_cast<float>(speed > kMathTolerance ? Tol() / speed : Tol());
}
