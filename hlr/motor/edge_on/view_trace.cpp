#include "hlr/motor/edge_on/view_trace.h"

#include <cmath>

#include "hlr/motor/edge_on/trace_angles.h"
#include "hlr/motor/view/view.h"

namespace {

/// In `Tol10`: two circles are one when the distance of their centres and the difference of their radii add up to no
/// more.
constexpr double kSameCircle = 2;

const NOXMABHLRPlaneSpec* EdgeOnPlane(const NOXcHface& face) {
  const auto* plane = face.Surface().GetSpecAs<NOXMABHLRPlaneSpec>();
  if (!plane) return nullptr;
  const double across = Dot(plane->GetNormal(), TheView().DirectionAt(plane->GetOrigin()));
  return std::abs(across) < kDotTolerance ? plane : nullptr;
}

/// From a perspective eye on the axis the whole wall of a bore is seen, so only parallel views see a cylinder edge-on.
/// As for a plane, the test is one of angle: the sine between the axis and the view against the dot tolerance.
const NOXMABHLRCylinderSpec* EdgeOnCylinder(const NOXcHface& face) {
  const auto* cylinder = face.Surface().GetSpecAs<NOXMABHLRCylinderSpec>();
  if (!cylinder || TheView().IsPerspective()) return nullptr;
  const NOXMABMathVector along = TheView().DirectionAt(cylinder->GetOrigin());
  return Cross(cylinder->GetAxis(), along).Norm() < kDotTolerance ? cylinder : nullptr;
}

/// Joins two ranges of angles, each starting in the first turn, into the shortest range that holds both, and that
/// starts in the first turn too.
TraceRange JoinArcs(const TraceRange& a, const TraceRange& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  TraceRange best{0, kTwoPi * 2};
  for (const double shift : {-kTwoPi, 0.0, kTwoPi}) {
    TraceRange joined = a;
    joined.Add({b.low + shift, b.high + shift});
    if (joined.high - joined.low < best.high - best.low) best = joined;
  }
  const double turn = best.low < 0 ? kTwoPi : 0;
  return {best.low + turn, best.high + turn};
}

}  // namespace

/// The angle that points taken in order sweep about the centre of an arc trace, turns counted, or the range of
/// distances of points along a line trace.
struct NOXcViewTrace::Sweep {
  explicit Sweep(const NOXcViewTrace& trace) : trace(trace) {}

  void Add(const NOXMABMathPoint& inView) {
    if (trace.kind_ == TraceKind::kLine) return lineRange.Add(trace.ParamOf(inView));
    const NOXMABMath2DVector direction = Flat(inView) - trace.origin_;
    if (count++ > 0) swept += AngleFromTo(last, direction);
    last = direction;
    if (count == 1 || swept < lowest) std::tie(lowest, atLowest) = std::pair(swept, direction);
    if (count == 1 || swept > highest) std::tie(highest, atHighest) = std::pair(swept, direction);
  }

  bool IsEmpty() const { return trace.kind_ == TraceKind::kLine ? lineRange.IsEmpty() : count == 0; }
  bool IsFullTurn() const { return trace.kind_ == TraceKind::kArc && highest - lowest >= kTwoPi; }

  /// Angles start in [0, 2 pi) where the sweep was smallest. A sweep of at least half a turn that ends where it began,
  /// to within `kSameDirection`, went round once.
  TraceRange Range() const {
    if (trace.kind_ == TraceKind::kLine) return lineRange;
    if (IsFullTurn()) return {0, kTwoPi};
    constexpr double kSameDirection = 1e-6;  // Radians, fixed: the rounding of a sweep that closes on itself.
    const double low = AngleInFirstTurn(AngleOf(atLowest));
    double span = AngleFromTo(atLowest, atHighest);
    if (highest - lowest >= kPi && span < 0) span += kTwoPi;
    span = std::max(span, 0.0);
    if (span < kSameDirection && highest - lowest >= kPi) span = kTwoPi;
    return {low, low + span};
  }

  const NOXcViewTrace& trace;
  TraceRange lineRange;
  int count = 0;
  double swept = 0;
  double lowest = 0;
  double highest = 0;
  NOXMABMath2DVector last;
  NOXMABMath2DVector atLowest;
  NOXMABMath2DVector atHighest;
};

NOXcViewTrace::NOXcViewTrace(const NOXcHface& face, NOXcSface* region, NOXcSedge* edge)
    : face_(&face), region_(region), edge_(edge) {
  if (!face.HasSurface()) return;
  if (const auto* plane = EdgeOnPlane(face)) {
    SetLine(plane->GetOrigin(), plane->GetNormal());
  } else if (const auto* cylinder = EdgeOnCylinder(face)) {
    SetArc(cylinder->GetOrigin(), cylinder->GetRadius());
  }
  if (kind_ != TraceKind::kNone) FindRange();
}

TraceKind NOXcViewTrace::KindOf(const NOXcHface& face) {
  if (!face.HasSurface()) return TraceKind::kNone;
  if (EdgeOnPlane(face)) return TraceKind::kLine;
  return EdgeOnCylinder(face) ? TraceKind::kArc : TraceKind::kNone;
}

void NOXcViewTrace::SetLine(const NOXMABMathPoint& origin, const NOXMABMathVector& normal) {
  const NOXcView& view = TheView();
  const NOXMABMathVector along = UnitVector(Cross(normal, view.DirectionAt(origin)));
  origin_ = Flat(view.Project(origin));
  // In perspective the image of a unit step is no unit step.
  direction_ = (Flat(view.Project(origin + along)) - origin_).Normalized();
  kind_ = TraceKind::kLine;
}

void NOXcViewTrace::SetArc(const NOXMABMathPoint& centre, double radius) {
  origin_ = Flat(TheView().Project(centre));
  direction_ = {1, 0};
  radius_ = radius;
  kind_ = TraceKind::kArc;
}

double NOXcViewTrace::ParamOf(const NOXMABMathPoint& inView) const {
  const NOXMABMath2DVector offset = Flat(inView) - origin_;
  return kind_ == TraceKind::kArc ? AngleOf(offset) : Dot(offset, direction_);
}

NOXMABMath2DPoint NOXcViewTrace::PointAt(double param) const {
  if (kind_ == TraceKind::kArc) return origin_ + radius_ * NOXMABMath2DVector(std::cos(param), std::sin(param));
  return origin_ + param * direction_;
}

double NOXcViewTrace::Tolerance() const {
  constexpr double kSmallestRadius = 1e-12;  // Model units: below it the angle is taken as a distance.
  return kind_ == TraceKind::kArc && radius_ > kSmallestRadius ? Tol10() / radius_ : Tol10();
}

double NOXcViewTrace::ParamOfEnd(const NOXcMedge& piece, double atStart) const {
  if (kind_ == TraceKind::kLine) return ParamOf(piece.ViewEnd());
  return atStart + AngleFromTo(Flat(piece.viewStart) - origin_, Flat(piece.ViewEnd()) - origin_);
}

// Ranges.

void NOXcViewTrace::FindRange() {
  const auto sweepOver = [this](const auto& walked) {
    Sweep sweep(*this);
    SweepOver(walked, sweep);
    if (sweep.IsEmpty()) return;
    isFullCircle_ = isFullCircle_ || sweep.IsFullTurn();
    if (kind_ == TraceKind::kLine) return range_.Add(sweep.Range());
    range_ = JoinArcs(range_, sweep.Range());
    if (range_.high - range_.low > kTwoPi) isFullCircle_ = true;
  };
  if (edge_) {
    sweepOver(*edge_);
  } else if (region_) {
    sweepOver(*region_);
  } else {
    for (const NOXcSface& region : face_->Regions()) sweepOver(region);
  }
  if (isFullCircle_) range_ = {0, kTwoPi};
}

void NOXcViewTrace::SweepOver(const NOXcSedge& stretch, Sweep& sweep) const {
  if (!stretch.firstPiece) return;
  for (const NOXcMedge& piece : stretch.Pieces()) sweep.Add(piece.viewStart);
  sweep.Add(stretch.projectedEnd);
}

void NOXcViewTrace::SweepOver(const NOXcSface& region, Sweep& sweep) const {
  if (!region.firstLoop) return;
  if (kind_ == TraceKind::kLine) {
    for (const NOXcCosedge& cosedge : region.firstLoop->Cosedges()) {
      if (cosedge.pcurve) SweepOver(*cosedge.stretch, sweep);
    }
    return;
  }
  // Round the outline and back to where it began, so that the last piece sweeps its angle too.
  for (const LoopPiece piece : region.firstLoop->Pieces()) sweep.Add(piece.ViewStart());
  if (const LoopPiece first = region.firstLoop->FirstPiece()) sweep.Add(first.ViewStart());
}

// Comparison.

NOXcViewTrace::Comparison NOXcViewTrace::Compare(const NOXcViewTrace& behind) const {
  if (kind_ == TraceKind::kNone || kind_ != behind.kind_ || range_.IsEmpty() || behind.range_.IsEmpty()) return {};
  const TraceRange& other = behind.range_;

  if (kind_ == TraceKind::kLine) {
    const NOXMABMath2DPoint low = behind.PointAt(other.low);
    const NOXMABMath2DPoint high = behind.PointAt(other.high);
    const auto isOff = [&](const NOXMABMath2DPoint& point) {
      return std::abs(Cross(direction_, point - origin_)) > Tol10();
    };
    if (isOff(low) || isOff(high)) return {};
    TraceRange onThis;
    onThis.Add(Dot(low - origin_, direction_));
    onThis.Add(Dot(high - origin_, direction_));
    const double e = Tol10();
    if (onThis.low >= range_.low - e && onThis.high <= range_.high + e) return {TraceCover::kInside, onThis};
    if (onThis.low < range_.high - e && onThis.high > range_.low + e) return {TraceCover::kPartly, onThis};
    return {TraceCover::kOutside, onThis};
  }

  if (origin_.DistanceTo(behind.origin_) + std::abs(radius_ - behind.radius_) > kSameCircle * Tol10()) return {};
  if (isFullCircle_) return {TraceCover::kInside, other};
  const double e = Tolerance();
  TraceRange front = range_;
  TraceRange back = other;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const TraceRange inTurnOfThis{back.low - (front.low - range_.low), back.high - (front.low - range_.low)};
    if (back.low >= front.low - e && back.high <= front.high + e) return {TraceCover::kInside, inTurnOfThis};
    if (back.low < front.high - e && back.high > front.low + e) return {TraceCover::kPartly, inTurnOfThis};
    TraceRange& lower = back.low < front.low ? back : front;
    lower = {lower.low + kTwoPi, lower.high + kTwoPi};
  }
  return {TraceCover::kOutside, other};
}
