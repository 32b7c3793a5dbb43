// How a piece lies along a trace, and where it crosses the trace's bounds.

#include <algorithm>
#include <cmath>

#include "hlr/motor/edge_on/trace_angles.h"
#include "hlr/motor/edge_on/view_trace.h"
#include "hlr/motor/edge_on/zero_in_bracket.h"
#include "hlr/motor/view/view.h"

namespace {

/// Model units, or radians: a piece whose image is shorter than this along the trace has no length there.
constexpr double kNoLength = 1e-12;
/// Along a line a piece's share of `Tol10` is at most this share of its own length, so that a short piece is not
/// taken wholly for a bound's neighbourhood.
constexpr double kShareOfLength = 0.01;
/// Where a piece is cut, a bound within twice the tolerance of one of its ends lies at that end.
constexpr double kCutTolerance = 2;
/// Turns by which a place on a circle is brought into the angles that a piece spans.
constexpr int kMostTurns = 5;

}  // namespace

NOXcViewTrace::PieceCover NOXcViewTrace::Cover(const NOXcMedge& piece) const {
  if (kind_ == TraceKind::kNone || range_.IsEmpty()) return {};
  if (isFullCircle_) return {TraceCover::kInside, {}, {}};
  const bool isLine = kind_ == TraceKind::kLine;
  double atStart = ParamOf(piece.viewStart);
  double atEnd = ParamOfEnd(piece, atStart);
  if (!isLine && std::max(atStart, atEnd) < 0) {
    atStart += kTwoPi;
    atEnd += kTwoPi;
  }
  double a = std::min(atStart, atEnd);
  double b = std::max(atStart, atEnd);
  double e = isLine ? std::min(Tol10(), kShareOfLength * (b - a)) : Tolerance();
  if (isLine && (range_.high - kNoLength < a || b < range_.low + kNoLength)) return {};

  const double turns[] = {0, kTwoPi};
  const int turnCount = isLine ? 1 : 2;
  for (int i = 0; i < turnCount; ++i) {
    if (range_.low - e <= a + turns[i] && b + turns[i] <= range_.high + e) return {TraceCover::kInside, {}, {}};
  }
  const double* overlapping = std::find_if(
      turns, turns + turnCount, [&](double turn) { return a + turn < range_.high - e && range_.low + e < b + turn; });
  if (overlapping == turns + turnCount) return {};
  if (b - a < kNoLength) return {TraceCover::kInside, {}, {}};

  a += *overlapping;
  b += *overlapping;
  atStart += *overlapping;
  atEnd += *overlapping;
  if (isLine) e *= kCutTolerance;
  // The part within the range, from the smaller parameter to the larger. A bound that the piece only grazes is none.
  const double from = b - range_.low <= e ? b : std::max(a, range_.low);
  const double to = range_.high - a <= e ? a : std::min(b, range_.high);
  const auto paramAt = [&](double place) {
    if (place == atStart) return piece.param;
    if (place == atEnd) return piece.GetEndParam();
    // In perspective the image of a straight piece is no longer divided in the ratio of its parameter.
    if (!piece.IsCurved() && !TheView().IsPerspective()) return PlaceOnStraightPiece(piece, place);
    return FindPlaceOnPiece(piece, place).value_or(PlaceOnStraightPiece(piece, place));
  };
  const bool runsUp = atStart <= atEnd;
  return {.cover = TraceCover::kPartly, .entry = paramAt(runsUp ? from : to), .exit = paramAt(runsUp ? to : from)};
}

NOXMABCrvParam NOXcViewTrace::PlaceOnStraightPiece(const NOXcMedge& piece, double place) const {
  const double atStart = ParamOf(piece.viewStart);
  double atEnd = ParamOfEnd(piece, atStart);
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
    for (int turn = 0; turn < kMostTurns && (place < low || place > high); ++turn)
      place += place < low ? kTwoPi : -kTwoPi;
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
  return piece.ParamAtRatio(ZeroInBracket(miss, f0, f1, tolerance));
}
