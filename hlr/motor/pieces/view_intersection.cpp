// Where two pieces cross in the view, each taken as a chord or as a circular arc.

#include <algorithm>
#include <array>

#include "hlr/motor/records/records.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/view/view.h"

namespace {

using ViewCircle = NOXcMedge::ViewCircle;
using PointPair = std::array<NOXMABMath2DPoint, 2>;

/// In square view units: below this a piece's three view points span too little to fix a circle, and the piece is
/// taken as its chord. Fit for a model of 10 units or more, which has a tolerance of at least 1e-5.
constexpr double kSmallestArcDeterminant = 1e-6;
/// In square tolerances: for a smaller model the same, so that its arcs keep their circles in any units. The
/// tolerance of a model under 10 units is 1e-6 of its size.
constexpr double kSmallestArcDeterminantInTolerances = 1e4;
constexpr double kLargestSquareRadiusRatio = 1e6;  ///< To the piece's squared length.
constexpr double kRatioSlack = 1e-4;
constexpr double kNearTangentDiscriminant = -0.01;
/// Of a chord: a crossing that lies this little beyond an end lies at that end, off by rounding alone. Where an edge
/// passes behind a corner of an outline, it crosses both chords at the corner, and either ratio may fall just outside.
constexpr double kChordEndRounding = 1e-12;
/// In `Tol10`: two crossings of pieces of different entities that lie closer are one contact.
constexpr double kContactOfEntities = 5;

/// How far along each of two pieces a crossing lies.
struct Ratios {
  double first;
  double second;
};

using RatioList = AtMostTwo<Ratios>;

RatioList Exchanged(const RatioList& list) {
  RatioList exchanged;
  for (const Ratios& ratios : list) exchanged.Add({ratios.second, ratios.first});
  return exchanged;
}

NOXMABMath2DVector ChordOf(const NOXcMedge& piece) { return Flat(piece.ViewEnd()) - Flat(piece.viewStart); }

/// Turns a ratio along the projected chord into one along the chord in space.
double UndoPerspective(const NOXcMedge& piece, double ratio) {
  if (!TheView().IsPerspective()) return ratio;
  const double toStart = TheView().EyeDepth() - piece.viewStart.z;
  const double toEnd = TheView().EyeDepth() - piece.ViewEnd().z;
  return ratio * toStart / (ratio * toStart + (1 - ratio) * toEnd);
}

/// A wire that stops a hair short of another entity's edge still meets it.
std::optional<double> KeepOnChord(const NOXcMedge& piece, const NOXcMedge& other, double ratio) {
  if (ratio >= -kChordEndRounding && ratio <= 1 + kChordEndRounding) return ratio;
  if (piece.stretch->firstCosedge || !piece.stretch->IsOfOtherEntity(*other.stretch)) return std::nullopt;
  const double end = ratio > 0 ? 1 : 0;
  if (Square(ratio - end) * ChordOf(piece).SquareNorm() >= Tol2()) return std::nullopt;
  return end;
}

std::optional<Ratios> IntersectSegments(const NOXcMedge& a, const NOXcMedge& b) {
  const NOXMABMath2DVector chordA = ChordOf(a);
  const NOXMABMath2DVector chordB = ChordOf(b);
  const double determinant = Cross(chordA, chordB);
  if (std::abs(determinant) < kMathTolerance) return std::nullopt;

  const NOXMABMath2DVector offset = Flat(b.viewStart) - Flat(a.viewStart);
  const auto onA = KeepOnChord(a, b, Cross(offset, chordB) / determinant);
  const auto onB = KeepOnChord(b, a, Cross(offset, chordA) / determinant);
  if (!onA || !onB) return std::nullopt;
  return Ratios{UndoPerspective(a, *onA), UndoPerspective(b, *onB)};
}

/// A line that misses the circle by less than `Tol10` touches it: both points are then the same.
std::optional<PointPair> LineCircle(const ViewCircle& circle, const NOXMABMath2DPoint& base,
                                    const NOXMABMath2DVector& direction) {
  // Measured along the axis that the line follows more closely.
  const NOXMABMath2DVector step = direction / direction[std::abs(direction.x) <= std::abs(direction.y) ? 1 : 0];
  const NOXMABMath2DPoint foot = base + Dot(circle.centre - base, step) / step.SquareNorm() * step;
  const double discriminant = step.SquareNorm() * (circle.squareRadius - foot.SquareDistanceTo(circle.centre));
  if (discriminant >= 0) {
    const NOXMABMath2DVector half = std::sqrt(discriminant) / step.SquareNorm() * step;
    return PointPair{foot + half, foot - half};
  }
  const bool touches = discriminant > kNearTangentDiscriminant &&
                       foot.DistanceTo(circle.centre) - std::sqrt(circle.squareRadius) <= Tol10();
  if (!touches) return std::nullopt;
  return PointPair{foot, foot};
}

std::optional<double> WithinPiece(double ratio) {
  if (!(ratio >= -kRatioSlack && ratio <= 1 + kRatioSlack)) return std::nullopt;
  return std::clamp(ratio, 0.0, 1.0);
}

std::optional<double> RatioOnChord(const NOXcMedge& piece, const NOXMABMath2DPoint& point) {
  const NOXMABMath2DVector chord = ChordOf(piece);
  const int axis = std::abs(chord.y) > std::abs(chord.x) ? 1 : 0;
  return WithinPiece((point[axis] - piece.viewStart[axis]) / chord[axis]);
}

bool HasNoAngle(const NOXMABMath2DVector& a, const NOXMABMath2DVector& b) {
  return std::abs(Cross(a, b)) < Tol() && std::abs(Dot(a, b)) < Tol();
}

std::optional<double> RatioOnArc(const NOXcMedge& piece, const ViewCircle& circle, const NOXMABMath2DPoint& point) {
  NOXMABMath2DVector toStart = Flat(piece.viewStart) - circle.centre;
  NOXMABMath2DVector toEnd = Flat(piece.ViewEnd()) - circle.centre;
  NOXMABMath2DVector toPoint = point - circle.centre;
  if (std::min({toStart.SquareNorm(), toEnd.SquareNorm(), toPoint.SquareNorm()}) < Tol2()) return std::nullopt;
  toPoint = toPoint / toStart.Norm();
  toStart.Normalize();
  toEnd.Normalize();

  if (Dot(toStart, toPoint) < -kDotTolerance || Dot(toEnd, toPoint) < -kDotTolerance) return std::nullopt;
  if (Cross(toPoint, toEnd) * Cross(toPoint, toStart) > Tol()) return std::nullopt;
  if (HasNoAngle(toPoint, toStart) || HasNoAngle(toStart, toEnd)) {
    Trace(TraceTopic::kPieces, 1, " atan2 error in viewplan \n");
  }
  const auto angleTo = [&](const NOXMABMath2DVector& to) { return std::atan2(Cross(toStart, to), Dot(toStart, to)); };
  return WithinPiece(angleTo(toPoint) / angleTo(toEnd));
}

/// Two crossings of two pieces that lie closer in the view are where the pieces touch.
double ContactWidth(const NOXcMedge& a, const NOXcMedge& b) {
  return a.stretch->IsOfOtherEntity(*b.stretch) ? kContactOfEntities * Tol10() : Tol();
}

/// Both crossings where they lie apart; where they touch, what `touch` makes of them.
template <class Touch>
RatioList BothOrTouch(const PointPair& points, const Ratios& one, const Ratios& other, double contactWidth,
                      Touch touch) {
  if (points[0].DistanceTo(points[1]) < contactWidth) return touch();
  RatioList both;
  both.Add(one);
  both.Add(other);
  return both;
}

RatioList IntersectArcSegment(const NOXcMedge& arc, const NOXcMedge& chord) {
  if (ChordOf(chord).SquareNorm() < Tol2()) return {};
  const auto circle = arc.ArcOfPiece();
  if (!circle) return IntersectSegments(arc, chord);
  const auto points = LineCircle(*circle, Flat(chord.viewStart), ChordOf(chord));
  if (!points) return {};

  const auto ratiosOf = [&](const NOXMABMath2DPoint& point) -> std::optional<Ratios> {
    const auto onChord = RatioOnChord(chord, point);
    const auto onArc = onChord ? RatioOnArc(arc, *circle, point) : std::nullopt;
    if (!onArc) return std::nullopt;
    return Ratios{*onArc, UndoPerspective(chord, *onChord)};
  };
  const auto one = ratiosOf((*points)[0]);
  const auto other = ratiosOf((*points)[1]);
  if (!one || !other) return one ? one : other;
  return BothOrTouch(*points, *one, *other, ContactWidth(arc, chord), [&]() -> RatioList {
    return std::optional<Ratios>({(one->first + other->first) / 2, (one->second + other->second) / 2});
  });
}

std::optional<PointPair> CircleCircle(const ViewCircle& a, const ViewCircle& b) {
  const NOXMABMath2DVector between = b.centre - a.centre;
  const double distance = between.Norm();
  if (distance >= std::sqrt(a.squareRadius) + std::sqrt(b.squareRadius) || distance < Tol()) return std::nullopt;
  const double toCommonChord = (a.squareRadius - b.squareRadius + between.SquareNorm()) / (2 * between.SquareNorm());
  return LineCircle(a, a.centre + toCommonChord * between, between.Perpendicular());
}

bool IsAtEnd(double ratio) { return ratio < kMathEpsilon || ratio > 1 - kMathEpsilon; }

RatioList IntersectArcs(const NOXcMedge& a, const NOXcMedge& b) {
  const auto circleA = a.ArcOfPiece();
  if (!circleA) return Exchanged(IntersectArcSegment(b, a));
  const auto circleB = b.ArcOfPiece();
  if (!circleB) return IntersectArcSegment(a, b);
  const auto points = CircleCircle(*circleA, *circleB);
  if (!points) return {};

  const auto ratiosOf = [&](const NOXMABMath2DPoint& point) -> std::optional<Ratios> {
    const auto onA = RatioOnArc(a, *circleA, point);
    const auto onB = onA ? RatioOnArc(b, *circleB, point) : std::nullopt;
    if (!onB) return std::nullopt;
    return Ratios{*onA, *onB};
  };
  const auto one = ratiosOf((*points)[0]);
  const auto other = ratiosOf((*points)[1]);
  if (!one || !other) return one ? one : other;
  // Arcs that touch away from their ends neither pass in front of nor behind one another.
  return BothOrTouch(*points, *one, *other, ContactWidth(a, b),
                     [&]() -> RatioList { return IsAtEnd(one->first) || IsAtEnd(one->second) ? one : std::nullopt; });
}

/// A wire that ends on a face is crossed with that face's silhouette by chords alone.
bool IsWireAgainstSilhouette(const NOXcSedge& wire, const NOXcSedge& other) {
  return !wire.firstCosedge && other.IsSilhouette() && wire.EndsAtContact();
}

RatioList Intersect(const NOXcMedge& a, const NOXcMedge& b) {
  if (IsWireAgainstSilhouette(*a.stretch, *b.stretch)) return IntersectSegments(a, b);
  if (a.IsCurved()) return b.IsCurved() ? IntersectArcs(a, b) : IntersectArcSegment(a, b);
  return b.IsCurved() ? Exchanged(IntersectArcSegment(b, a)) : IntersectSegments(a, b);
}

}  // namespace

std::optional<ViewCircle> NOXcMedge::ArcOfPiece() const {
  if (!IsCurved()) return std::nullopt;
  const NOXMABMath2DPoint end = Flat(ViewEnd());
  const NOXMABMath2DVector toStart = Flat(viewStart) - end;
  const NOXMABMath2DVector toMiddle = Flat(middle) - end;
  const double cross = Cross(toStart, toMiddle);
  const double smallest = std::min(kSmallestArcDeterminant, kSmallestArcDeterminantInTolerances * Tol2());
  if (4 * std::abs(cross) < smallest) return std::nullopt;

  const NOXMABMath2DVector toCentre =
      (toMiddle.SquareNorm() * toStart - toStart.SquareNorm() * toMiddle).Perpendicular() / (2 * cross);
  if (toCentre.SquareNorm() > kLargestSquareRadiusRatio * SquareLength()) return std::nullopt;
  return ViewCircle{end + toCentre, toCentre.SquareNorm()};
}

AtMostTwo<NOXcMedge::Crossing> NOXcMedge::IntersectInView(const NOXcMedge& other) const {
  AtMostTwo<Crossing> crossings;
  for (const Ratios& ratios : Intersect(*this, other)) {
    crossings.Add({ParamAtRatio(ratios.first), other.ParamAtRatio(ratios.second)});
  }
  return crossings;
}
