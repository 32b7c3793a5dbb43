#include "hlr/motor/edge_on/view_trace.h"

#include <algorithm>
#include <vector>

#include "hlr/motor/view/view.h"

namespace {

constexpr int kMostSteps = 30;
/// A bound is found once a place lies within this share of the trace's tolerance of it.
constexpr double kBoundReached = 0.1;
/// In `Tol10`: two circles are one when their centres' distance and their radii's difference add up to no more.
constexpr double kSameCircle = 2;

struct ParamSpan {
  NOXMABCrvParam start;
  NOXMABCrvParam end;
};

/// The spans must be in the stretch's order.
void HideSpans(NOXcSedge& stretch, const std::vector<ParamSpan>& spans) {
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    if (ParamDistance(span->end, span->start) <= 2 * stretch.ParamTolerance()) continue;
    stretch.SplitAt(span->end);
    NOXcSedge& covered = stretch.SplitAt(span->start).divided ? *stretch.next : stretch;
    covered.state = StretchState::kBehindEdgeOnFace;
  }
}

}  // namespace

/// Finds the spans of a stretch that project into a range of the trace.
class NOXcViewTrace::SpanFinder {
 public:
  SpanFinder(const NOXcViewTrace& trace, const NOXcSedge& stretch, const TraceRange& range)
      : trace_(trace), stretch_(stretch), range_(range) {}

  std::vector<ParamSpan> Find() {
    for (const NOXcMedge& piece : stretch_.Pieces()) AddPiece(piece);
    return std::move(spans_);
  }

 private:
  struct Mark {
    NOXMABCrvParam param;
    double place;
  };

  void AddPiece(const NOXcMedge& piece) {
    Mark from{piece.param, trace_.PlaceOf(piece.viewStart, 0)};
    const Mark to{piece.GetEndParam(), trace_.PlaceOf(piece.ViewEnd(), from.place)};
    double bounds[] = {trace_.InTurnOf(range_.low, from.place), trace_.InTurnOf(range_.high, from.place)};
    if ((bounds[0] < bounds[1]) != (from.place < to.place)) std::swap(bounds[0], bounds[1]);

    for (const double bound : bounds) {
      const double clearance = std::min(bound - std::min(from.place, to.place), std::max(from.place, to.place) - bound);
      if (clearance <= trace_.Tolerance()) continue;
      const Mark cut = Locate(bound, from, to);
      AddIfCovered(std::exchange(from, cut), cut);
    }
    AddIfCovered(from, to);
  }

  void AddIfCovered(const Mark& from, const Mark& to) {
    const double place = trace_.InTurnOf((from.place + to.place) / 2, (range_.low + range_.high) / 2);
    const double slack = std::abs(to.place - from.place) < trace_.Tolerance() ? trace_.Tolerance() : 0;
    const bool wasCovered = std::exchange(isCovered_, place >= range_.low - slack && place <= range_.high + slack);
    if (!isCovered_) return;
    if (!wasCovered) spans_.push_back({from.param, to.param});
    spans_.back().end = to.param;
  }

  /// False position, with a bisection whenever that fails to come closer.
  Mark Locate(double bound, Mark a, Mark b) const {
    Mark mark = a;
    bool cameCloser = true;
    const double closeEnough = kBoundReached * trace_.Tolerance();
    for (int step = 0; step < kMostSteps && std::abs(mark.place - bound) >= closeEnough; ++step) {
      const double missBefore = std::abs(mark.place - bound);
      mark.param = ParamBetween(cameCloser ? (bound - a.place) / (b.place - a.place) : 0.5, a.param, b.param);
      mark.place = trace_.PlaceOf(TheView().Project(stretch_.PointAt(mark.param)), bound);
      cameCloser = std::abs(mark.place - bound) < missBefore / 2;
      ((mark.place < bound) == (a.place < bound) ? a : b) = mark;
    }
    return mark;
  }

  const NOXcViewTrace& trace_;
  const NOXcSedge& stretch_;
  const TraceRange& range_;
  std::vector<ParamSpan> spans_;
  bool isCovered_ = false;
};

std::optional<NOXcViewTrace> NOXcViewTrace::Of(const NOXcHface& face) {
  const SurfaceSpecType type = face.SpecType();
  if ((type != SurfaceSpecType::kPlane && type != SurfaceSpecType::kCylinder) || !face.IsEdgeOn()) return std::nullopt;
  const NOXcView& view = TheView();
  if (const auto* cylinder = face.Surface().GetSpecAs<NOXMABHLRCylinderSpec>()) {
    return NOXcViewTrace(Flat(view.Project(cylinder->GetOrigin())), NOXMABMath2DI, cylinder->GetRadius());
  }

  // The plane's own origin may lie far from the face, and even behind the eye.
  if (!face.firstRegion || !face.firstRegion->firstLoop) return std::nullopt;
  const NOXMABMathPoint& point = face.firstRegion->firstLoop->firstCosedge->GetStartNode()->point;
  const NOXMABMathVector normal = face.Surface().GetSpecAs<NOXMABHLRPlaneSpec>()->GetNormal();
  const NOXMABMathVector along = UnitVector(Cross(normal, view.Direction()));
  const NOXMABMath2DPoint origin = Flat(view.Project(point));
  return NOXcViewTrace(origin, (Flat(view.Project(point + along)) - origin).Normalized(), 0);
}

double NOXcViewTrace::InTurnOf(double place, double near) const {
  return IsCircle() ? near + std::remainder(place - near, kTwoPi) : place;
}

double NOXcViewTrace::PlaceOf(const NOXMABMathPoint& inView, double near) const {
  const NOXMABMath2DVector offset = Flat(inView) - origin_;
  return IsCircle() ? InTurnOf(std::atan2(offset.y, offset.x), near) : Dot(offset, direction_);
}

TraceRange NOXcViewTrace::RangeOf(const NOXcSedge& stretch) const {
  TraceRange range;
  double place = 0;
  for (const NOXcMedge& piece : stretch.Pieces()) range.Add(place = PlaceOf(piece.viewStart, place));
  range.Add(PlaceOf(stretch.projectedEnd, place));
  return range;
}

TraceRange NOXcViewTrace::RangeOf(const NOXcSface& region) const {
  TraceRange range;
  double place = 0;
  for (const LoopPiece piece : region.firstLoop->Pieces()) {
    if (piece.cosedge->pcurve) range.Add(place = PlaceOf(piece.ViewStart(), place));
  }
  return range;
}

bool NOXcViewTrace::Carries(const NOXcViewTrace& other, const NOXcSface& region) const {
  if (IsCircle() != other.IsCircle()) return false;
  if (IsCircle()) return origin_.DistanceTo(other.origin_) + std::abs(radius_ - other.radius_) <= kSameCircle * Tol10();

  const auto liesOnLine = [&](double place) {
    return std::abs(Cross(direction_, other.origin_ + place * other.direction_ - origin_)) <= Tol10();
  };
  const TraceRange range = other.RangeOf(region);
  return liesOnLine(range.low) && liesOnLine(range.high);
}

std::optional<double> NOXcViewTrace::DepthAt(const NOXcSedge& stretch, double place) const {
  std::optional<double> nearest;
  for (const NOXcMedge& piece : stretch.Pieces()) {
    const double from = PlaceOf(piece.viewStart, place);
    const double to = PlaceOf(piece.ViewEnd(), from);
    if (from == to || (place - from) * (place - to) > 0) continue;
    const double depth = TheView().Project(stretch.PointAt(piece.ParamAtRatio((place - from) / (to - from)))).z;
    nearest = std::max(nearest.value_or(depth), depth);
  }
  return nearest;
}

void NOXcViewTrace::HideWithin(NOXcSedge& stretch, const TraceRange& range) const {
  HideSpans(stretch, SpanFinder(*this, stretch, range).Find());
}

void NOXcViewTrace::HideBehind(NOXcSedge& stretch, const NOXcSedge& front) const {
  const TraceRange range = RangeOf(front);
  std::vector<ParamSpan> spans = SpanFinder(*this, stretch, range).Find();
  std::erase_if(spans, [&](const ParamSpan& span) {
    const NOXMABMathPoint middle = TheView().Project(stretch.PointAt(ParamBetween(0.5, span.start, span.end)));
    const auto depth = DepthAt(front, PlaceOf(middle, 0));
    return !depth || *depth <= middle.z;
  });
  HideSpans(stretch, spans);
}
