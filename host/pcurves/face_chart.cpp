#include "host/pcurves/face_chart.h"

namespace {

/// Parameters that differ by less than this fraction of their scale are equal but for rounding.
constexpr double kRounding = 1e-11;
/// A change of more than this fraction of a parameter's scale counts even where it hardly moves the point.
constexpr double kAlwaysSignificant = 1e-2;
/// Only a few points of each edge are measured, and two things may each be off by a gap.
constexpr double kTolerancePerGap = 3;
/// An edge's own tolerance is an upper bound already. Cuts have one, and must not widen that of the next cut much.
constexpr double kTolerancePerEdgeTolerance = 1.25;
/// In a face with gaps, whatever comes this near to a pole is meant to reach it: on which side it passes is chance.
constexpr double kPoleReach = 2 * NOXresfit;

/// How far apart the coedge's curve, its vertices and the surface lie.
double measure_gap(const surface& shape, const COEDGE& coedge) {
  const auto offSurface = [&](const NOXposition& point, double t) {
    const PCURVE* const track = coedge.geometry();
    return distance(point, shape.eval_position(track ? track->equation().eval_position(t) : shape.param(point)));
  };
  const NOXinterval range = coedge.param_range();
  const EDGE& edge = *coedge.edge();
  double gap = offSurface(coedge.start()->coords(), range.start_pt());
  if (!edge.geometry()) return gap;

  const auto pointAt = [&](double t) {
    return edge.geometry()->equation().eval_position(coedge.sign_along_curve() * t);
  };
  return std::max({gap, offSurface(edge.mid_pos(), range.mid_pt()),
                   distance(pointAt(range.start_pt()), coedge.start()->coords()),
                   distance(pointAt(range.end_pt()), coedge.end()->coords())});
}

double tolerance_of(const surface& shape, const COEDGE& coedge) {
  return coedge.is_tolerant() ? kTolerancePerEdgeTolerance * coedge.edge()->tolerance()
                              : kTolerancePerGap * measure_gap(shape, coedge);
}

}  // namespace

FaceChart::FaceChart(const FACE& face)
    : face_(face),
      shape_(face.geometry()->shape()),
      range_(shape_->param_range()),
      periods_{shape_->param_period_u(), shape_->param_period_v()} {
  for (const par_axis axis : kParAxes) {
    if (period(axis) != 0) continue;
    add_pole_if_singular(axis, false);
    add_pole_if_singular(axis, true);
  }
}

void FaceChart::add_pole_if_singular(par_axis axis, bool atHighEnd) {
  const double value = atHighEnd ? range(axis).end_pt() : range(axis).start_pt();
  if (!std::isfinite(value) || !shape_->singular(axis, value)) return;
  NOXpar_pos uv;
  uv[axis] = value;
  uv[other(axis)] = range(other(axis)).mid_pt();
  poles_.push_back({axis, value, atHighEnd, shape_->eval_position(uv)});
}

NOXpar_vec FaceChart::periods_between(const NOXpar_pos& from, const NOXpar_pos& to) const {
  NOXpar_vec shift;
  for (const par_axis axis : kParAxes) {
    if (period(axis) != 0) shift[axis] = period(axis) * std::round((to[axis] - from[axis]) / period(axis));
  }
  return shift;
}

const Pole* FaceChart::pole_at(const NOXpar_pos& uv) const {
  for (const Pole& pole : poles_) {
    if (std::abs(uv[pole.axis] - pole.value) <= kRounding * (scale(pole.axis) + std::abs(pole.value))) return &pole;
  }
  return nullptr;
}

const Pole* FaceChart::pole_at(const NOXposition& point) const {
  for (const Pole& pole : poles_) {
    const double away = distance(point, pole.point);
    if (is_negligible(away) || (away <= kPoleReach && tolerance() > kLeastTolerance)) return &pole;
  }
  return nullptr;
}

int FaceChart::direction_along(const Pole& pole) const {
  // Anticlockwise, a rectangle's right and bottom sides are run forward.
  return pole.atHighEnd == (pole.axis == par_axis::kU) ? orientation() : -orientation();
}

bool FaceChart::is_negligible(double length) const {
  return length <= kLeastTolerance || (length <= kMostTolerance && length <= tolerance());
}

bool FaceChart::is_negligible(par_axis axis, double change, const NOXpar_pos& at) const {
  const double fraction = std::abs(change) / scale(axis);
  if (fraction <= kRounding) return true;
  if (fraction > kAlwaysSignificant) return false;
  const surface_point point = shape_->eval(at, 1);
  return is_negligible(std::abs(change) * (axis == par_axis::kU ? point.du : point.dv).len());
}

double FaceChart::tolerance() const {
  if (!tolerance_) {
    double greatest = 0;
    for (const LOOP* loop : face_.loops()) {
      for (const COEDGE* coedge : loop->coedges()) greatest = std::max(greatest, tolerance_of(*shape_, *coedge));
    }
    tolerance_ = greatest;
  }
  return *tolerance_;
}
