/*
 * Represents a track in the parameter plane as a linear part plus an optional shape, and derives
 * its bounds, turning points and swept area. A linear track is answered directly from its ends.
 * Otherwise sketch supplies sample points with derivatives, and the cubics between neighbours show
 * where a coordinate turns or how much area lies beyond the chord. Turning points are then refined
 * on the true derivative by find_zero, and bound builds on them.
 */
#include "host/geometry/pcurve.h"

namespace {

/// A coordinate that changes by less than this between two points of a sketch is constant there.
constexpr double kNoise = 1e-12;

/// The zero of a function that changes its sign over `span`, by the Illinois method; without one, the better end.
template <class Function>
double find_zero(const Function& function, const NOXinterval& span) {
  constexpr int kMostSteps = 100;
  constexpr double kRelativePrecision = 1e-15;
  double kept = span.start_pt();
  double latest = span.end_pt();
  double atKept = function(kept);
  double atLatest = function(latest);
  // This also covers a zero exactly at an end, which is returned as it is.
  if (!(atKept * atLatest < 0)) return std::abs(atKept) <= std::abs(atLatest) ? kept : latest;

  const double precision = kRelativePrecision * (std::abs(kept) + std::abs(latest));
  for (int step = 0; step < kMostSteps && atLatest != 0; ++step) {
    // For t * t - 2 over [1, 2] the steps run 1.333, 1.4, 1.423: halving the kept value after 1.4
    // carries the third past the root at 1.414, so the bracket closes from both sides.
    const double next = span.clamp(latest - atLatest * (latest - kept) / (atLatest - atKept));
    if (std::abs(next - latest) <= precision) break;
    const double atNext = function(next);
    if ((atNext > 0) == (atLatest > 0)) {
      atKept /= 2;
    } else {
      kept = latest;
      atKept = atLatest;
    }
    latest = next;
    atLatest = atNext;
  }
  return latest;
}

/// The derivative, half way, of the cubic between two points.
NOXpar_vec middle_derivative(const pcurve_point& a, const pcurve_point& b) {
  return 1.5 / (b.t - a.t) * (b.position - a.position) - 0.25 * (a.derivative + b.derivative);
}

/// The area between the cubic from `a` to `b` and its chord.
double area_over_chord(const pcurve_point& a, const pcurve_point& b) {
  const NOXpar_vec chord = b.position - a.position;
  const NOXpar_vec leaving = (b.t - a.t) * a.derivative;
  const NOXpar_vec arriving = (b.t - a.t) * b.derivative;
  // For y = x (1 - x) from (0, 0) to (1, 0), leaving is (1, 1) and arriving (1, -1): -2 / 10 + 2 /
  // 60 = -1 / 6, negative because the arc runs clockwise over its chord.
  return cross(leaving - arriving, chord) / 10 - cross(leaving, arriving) / 60;
}

}  // namespace

pcurve::pcurve(const NOXinterval& range, const NOXpar_pos& start, const NOXpar_pos& end,
               std::shared_ptr<const pcurve_shape> shape)
    : range_(range),
      slope_(range.length() > 0 ? 1 / range.length() * (end - start) : NOXpar_vec()),
      origin_(start - NOXpar_pos() - range.start_pt() * slope_),
      shape_(std::move(shape)) {}

pcurve pcurve::shifted(const NOXpar_vec& shift) const {
  pcurve moved = *this;
  moved.origin_ = origin_ + shift;
  return moved;
}

pcurve pcurve::restricted(const NOXinterval& range) const {
  pcurve part = *this;
  // Slope and origin stay as they are, so each t keeps its position.
  part.range_ = range;
  return part;
}

NOXpar_box pcurve::bound() const {
  NOXpar_box box(start());
  box |= end();
  for (const par_axis axis : kParAxes) {
    // A coordinate takes its extremes at the ends or where it turns back, so these points suffice.
    for (const double t : turning_params(axis)) box |= eval_position(t);
  }
  return box;
}

std::vector<double> pcurve::turning_params(par_axis axis) const {
  std::vector<double> turns;
  if (is_linear()) return turns;
  const auto rate = [&](double t) { return eval_deriv(t)[axis]; };
  const auto addTurnIn = [&](double from, double to) {
    const double t = find_zero(rate, {from, to});
    // Neighbouring spans can both report the sample they share; demanding a strictly larger t
    // keeps the list ascending and free of duplicates.
    if (t > (turns.empty() ? range_.start_pt() : turns.back()) && t < range_.end_pt()) turns.push_back(t);
  };

  const std::vector<pcurve_point> points = sketch();
  for (size_t i = 1; i < points.size(); ++i) {
    const pcurve_point& a = points[i - 1];
    const pcurve_point& b = points[i];
    if ((std::abs(a.derivative[axis]) + std::abs(b.derivative[axis])) * (b.t - a.t) < kNoise) continue;
    const bool rising = a.derivative[axis] > 0;
    const double middle = 0.5 * (a.t + b.t);
    if (rising != (b.derivative[axis] > 0)) {
      addTurnIn(a.t, b.t);
    } else if (rising != (middle_derivative(a, b)[axis] > 0) && rising != (rate(middle) > 0)) {
      addTurnIn(a.t, middle);
      addTurnIn(middle, b.t);
    }
  }
  return turns;
}

double pcurve::param_at(par_axis axis, double value, const NOXinterval& span) const {
  // If the value is not reached in the span, the result is the end whose coordinate comes closer
  // to it.
  return find_zero([&](double t) { return eval_position(t)[axis] - value; }, span);
}

double pcurve::swept_area(const NOXpar_pos& centre) const {
  if (is_linear()) return cross(start() - centre, end() - centre) / 2;
  const std::vector<pcurve_point> points = sketch();
  double area = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    // The triangle from the centre to the chord; the next line adds what lies between chord and
    // track.
    area += cross(points[i - 1].position - centre, points[i].position - centre) / 2;
    area += area_over_chord(points[i - 1], points[i]);
  }
  return area;
}

std::vector<pcurve_point> pcurve::sketch() const {
  // Needs a shape, so callers deal with linear tracks first. The shape's points lack the linear
  // part, which is added below to both position and derivative.
  std::vector<pcurve_point> points = shape_->sketch(range_);
  for (pcurve_point& point : points) {
    point.position = point.position + (origin_ + point.t * slope_);
    point.derivative = point.derivative + slope_;
  }
  return points;
}
