#include <algorithm>

#include "hlr/motor/records/records.h"

namespace {

constexpr double kRatioStep = 0.01;
/// In tolerances: the search on the arc narrows its step until a step is no longer than this along the piece.
constexpr double kFinestStep = 1;
/// In steps along the piece: how much nearer than the best place so far a place within one step may lie on the arc.
constexpr double kBeyondStep = 2;
/// In squares of the tolerance: a point this near to a chord lies on the stretch; a farther one is sought on the arc.
constexpr double kOnChord = 5;
/// In tolerances: how near the arc a point must be found.
constexpr double kOnArc = 10;

/// A place on a piece, and how far it is from the point that is sought.
struct Candidate {
  const NOXcMedge* piece;
  double ratio;
  double squareDistance;

  static Candidate At(const NOXcMedge& piece, double ratio, const NOXMABMathPoint& sought) {
    const NOXMABMathPoint point = piece.IsCurved() ? piece.stretch->PointAt(piece.ParamAtRatio(ratio))
                                                   : piece.point + ratio * (piece.GetEnd() - piece.point);
    return {&piece, ratio, point.SquareDistanceTo(sought)};
  }
};

std::optional<Candidate> NearestByChords(const NOXcSedge& stretch, const NOXMABMathPoint& point) {
  std::optional<Candidate> best;
  for (const NOXcMedge& piece : stretch.Pieces()) {
    if (piece.SquareLength() < kMathTolerance) continue;
    const double ratio = Dot(point - piece.point, piece.GetEnd() - piece.point) / piece.SquareLength();
    if (ratio <= -Tol() || ratio >= 1 + Tol()) continue;
    const Candidate candidate = Candidate::At(piece, ratio, point);
    if (!best || candidate.squareDistance < best->squareDistance) best = candidate;
  }
  return best;
}

Candidate Descend(Candidate best, double step, const NOXMABMathPoint& point) {
  while (best.ratio + step > 0 && best.ratio + step < 1) {
    const Candidate next = Candidate::At(*best.piece, best.ratio + step, point);
    if (next.squareDistance >= best.squareDistance) break;
    best = next;
  }
  return best;
}

/// The nearest place on the arc of the best piece, found within a step that is a length and not a share of the piece:
/// a share leaves a place on a long piece far along the arc from the nearest, and that is no distance from the curve.
/// The search stops early once even the nearest place within a step must lie farther than `reach`.
Candidate DescendOnArc(Candidate best, double tolerance, double reach, const NOXMABMathPoint& point) {
  const double length = best.piece->Length();
  for (double step = kRatioStep;; step /= 2) {
    best = Descend(Descend(best, step, point), -step, point);
    const double stepLength = step * length;
    if (stepLength <= kFinestStep * tolerance || best.squareDistance > Square(reach + kBeyondStep * stepLength)) {
      return best;
    }
  }
}

}  // namespace

std::optional<NOXMABCrvParam> NOXcSedge::CrossEdge(const NOXMABMathPoint& point, double tolerance) const {
  auto best = owner ? NearestByChords(*this, point) : std::nullopt;
  if (!best) return std::nullopt;

  if (best->squareDistance >= kOnChord * Square(tolerance)) {
    if (owner->IsStraight() || best->squareDistance > best->piece->SquareLength()) return std::nullopt;
    best = DescendOnArc(*best, tolerance, kOnArc * tolerance, point);
    if (best->squareDistance >= Square(kOnArc * tolerance)) return std::nullopt;
  }
  return best->piece->ParamAtRatio(best->ratio);
}
