// How a piece lies along a trace, and where it crosses the trace's bounds.

#include <algorithm>
#include <cmath>
#include <vector>

#include "hlr/motor/edge_on/trace_angles.h"
#include "hlr/motor/edge_on/trace_bound_search.h"
#include "hlr/motor/edge_on/view_trace.h"
#include "hlr/motor/view/view.h"

namespace {

/// Model units, or radians, fixed far below `Tol`: a piece whose image is shorter than this along the trace has no
/// length there.
constexpr double kNoLength = 1e-12;
/// A fixed share, without unit: along a line the tolerance of a piece's test is at most this share of the length of its
/// image, so that a short piece is not taken wholly for a bound's neighbourhood.
constexpr double kShareOfLength = 0.01;
/// A multiple, without unit, of the tolerance of a piece's test: where a piece along a line is cut, a bound within
/// this many tolerances of one of its ends lies at that end.
constexpr double kCutTolerance = 2;
/// Turns by which a place on a circle is brought into the angles that a piece spans.
constexpr int kMostTurns = 5;

}  // namespace

NOXcViewTrace::PieceSpan NOXcViewTrace::SpanOf(const NOXcMedge& piece) const {
  PieceSpan span;
  span.atStart = ParamOf(piece.viewStart);
  span.atEnd = ParamOfEnd(piece, span.atStart);
  if (kind_ == TraceKind::kArc && span.High() < 0) span = span.Turned(kTwoPi);
  return span;
}

NOXcViewTrace::PieceCover NOXcViewTrace::Cover(const NOXcMedge& piece) const {
  constexpr PieceCover kInside{TraceCover::kInside, {}, {}};
  if (kind_ == TraceKind::kNone || range_.IsEmpty()) return {};
  if (isFullCircle_) return kInside;
  const bool isLine = kind_ == TraceKind::kLine;
  const PieceSpan span = SpanOf(piece);
  const double e = isLine ? std::min(Tol10(), kShareOfLength * span.Length()) : Tolerance();
  if (isLine && (range_.high - kNoLength < span.Low() || span.High() < range_.low + kNoLength)) return {};

  // An arc's span may lie in the turn after the range's start.
  const std::vector<PieceSpan> turns = isLine ? std::vector{span} : std::vector{span, span.Turned(kTwoPi)};
  const auto liesWithin = [&](const PieceSpan& turn) {
    return range_.low - e <= turn.Low() && turn.High() <= range_.high + e;
  };
  const auto overlaps = [&](const PieceSpan& turn) {
    return turn.Low() < range_.high - e && range_.low + e < turn.High();
  };
  if (std::any_of(turns.begin(), turns.end(), liesWithin)) return kInside;
  const auto overlapping = std::find_if(turns.begin(), turns.end(), overlaps);
  if (overlapping == turns.end()) return {};
  if (span.Length() < kNoLength) return kInside;
  return CutAtBounds(piece, *overlapping, isLine ? kCutTolerance * e : e);
}

NOXcViewTrace::PieceCover NOXcViewTrace::CutAtBounds(const NOXcMedge& piece, const PieceSpan& span, double e) const {
  // The part within the range, from the smaller parameter to the larger. A bound that the piece only grazes is none.
  const double from = span.High() - range_.low <= e ? span.High() : std::max(span.Low(), range_.low);
  const double to = range_.high - span.Low() <= e ? span.Low() : std::min(span.High(), range_.high);
  const auto paramAt = [&](double place) {
    if (place == span.atStart) return piece.param;
    if (place == span.atEnd) return piece.GetEndParam();
    // In perspective the image of a straight piece is no longer divided in the ratio of its parameter.
    if (!piece.IsCurved() && !TheView().IsPerspective()) return PlaceOnStraightPiece(piece, place);
    return FindPlaceOnPiece(piece, place).value_or(PlaceOnStraightPiece(piece, place));
  };
  const bool runsUp = span.atStart <= span.atEnd;
  return {TraceCover::kPartly, paramAt(runsUp ? from : to), paramAt(runsUp ? to : from)};
}

NOXMABCrvParam NOXcViewTrace::PlaceOnStraightPiece(const NOXcMedge& piece, double place) const {
  const double atStart = ParamOf(piece.viewStart);
  const double atEnd = ParamOfEnd(piece, atStart);
  if (kind_ == TraceKind::kArc) place = atStart + std::remainder(place - atStart, kTwoPi);
  if (atEnd == atStart) return piece.param;
  return piece.ParamAtRatio(std::clamp((place - atStart) / (atEnd - atStart), 0.0, 1.0));
}

std::optional<NOXMABCrvParam> NOXcViewTrace::FindPlaceOnPiece(const NOXcMedge& piece, double place) const {
  const double atStart = ParamOf(piece.viewStart);
  const double atEnd = ParamOfEnd(piece, atStart);
  const bool isLine = kind_ == TraceKind::kLine;
  if (!isLine) {
    const double low = std::min(atStart, atEnd);
    const double high = std::max(atStart, atEnd);
    for (int turn = 0; turn < kMostTurns && (place < low || place > high); ++turn) {
      place += place < low ? kTwoPi : -kTwoPi;
    }
    place = std::clamp(place, low, high);
  }
  const double f0 = atStart - place;
  const double f1 = atEnd - place;
  const double tolerance = isLine ? Tol() : Tolerance();
  if (std::abs(f0) < tolerance) return piece.param;
  if (std::abs(f1) < tolerance) return piece.GetEndParam();
  if ((f0 < 0) == (f1 < 0)) return std::nullopt;

  const NOXMABMath2DVector startDirection = Flat(piece.viewStart) - origin_;
  const auto miss = [&](double ratio) {
    const NOXMABMathPoint inView = TheView().Project(piece.stretch->PointAt(piece.ParamAtRatio(ratio)));
    const double at = isLine ? ParamOf(inView) : atStart + AngleFromTo(startDirection, Flat(inView) - origin_);
    return at - place;
  };
  return piece.ParamAtRatio(SearchTraceBound(miss, f0, f1, tolerance));
}
