#include "host/pcurves/loop_track.h"

#include "host/pcurves/make_pcurve.h"

namespace {

/// Two edges that meet at a pole under less than this fraction of a turn may do so from either side.
constexpr double kNearlyTangent = 3e-3;
/// The length of a corner's chords, as a fraction of the shorter leg.
constexpr double kChordFraction = 0.05;

bool is_zero(const NOXpar_vec& vector) { return vector.du == 0 && vector.dv == 0; }

void move(TrackArc& arc, const NOXpar_vec& by) {
  if (is_zero(by)) return;
  arc.track = arc.track.shifted(by);
  arc.isStored = false;
}

TrackArc bridge(COEDGE* next, const NOXpar_pos& from, const NOXpar_pos& to) {
  return {.coedge = next, .track = pcurve({0, 1}, from, to), .isBridge = true};
}

NOXpar_vec chord(const CornerLeg& leg, double fraction) {
  return leg.track.eval_position(leg.corner + fraction * (leg.away - leg.corner)) - leg.track.eval_position(leg.corner);
}

}  // namespace

double turn_at_corner(const CornerLeg& back, const CornerLeg& onward, const NOXpar_vec& gap) {
  const double backLength = chord(back, kChordFraction).len();
  const double onwardLength = chord(onward, kChordFraction).len();
  const double length = std::min(backLength, onwardLength);
  if (length == 0) return 0;
  const NOXpar_vec arriving = -chord(back, kChordFraction * length / backLength);
  const NOXpar_vec leaving = gap + chord(onward, kChordFraction * length / onwardLength);
  return cross(arriving, leaving) / (arriving.len() * leaving.len());
}

LoopTrack::LoopTrack(const FaceChart& chart, const LOOP& loop)
    : chart_(&chart), loop_(loop.start() ? loop.start()->loop() : nullptr) {
  constexpr size_t kUsualArcs = 6;
  arcs_.reserve(kUsualArcs);
  for (COEDGE* coedge : loop.coedges()) {
    if (coedge->edge()->is_point()) continue;
    const PCURVE* const stored = coedge->geometry();
    append({.coedge = coedge,
            .track = stored ? stored->equation() : make_pcurve(chart, *coedge),
            .isStored = stored != nullptr});
  }
  if (!arcs_.empty()) {
    winding_ = join_to(TrackArc(arcs_.front()));
  } else if (loop.start()) {
    skirt_pole(loop.start());
  }
  type_ = classify();
}

void LoopTrack::append(TrackArc arc) {
  if (!arcs_.empty()) move(arc, join_to(arc));
  arcs_.push_back(std::move(arc));
}

/// A loop that is only the point of a pole runs once along all of that side of the range.
void LoopTrack::skirt_pole(COEDGE* apex) {
  const Pole* const pole = chart_->pole_at(apex->start()->coords());
  if (!pole) return;
  const par_axis free = other(pole->axis);
  NOXpar_pos start;
  start[pole->axis] = pole->value;
  winding_[free] = chart_->direction_along(*pole) * chart_->period(free);
  start[free] = chart_->range(free).mid_pt() - winding_[free] / 2;
  if (!is_zero(winding_)) arcs_.push_back(bridge(apex, start, start + winding_));
}

/// Answers the periods by which `next` must move to go on from the last arc, and bridges a pole between the two.
NOXpar_vec LoopTrack::join_to(const TrackArc& next) {
  if (chart_->poles().empty() && !chart_->is_periodic()) return {};
  const NOXpar_pos end = arcs_.back().track.end();
  NOXpar_pos resumption = end;
  if (const Pole* const pole = chart_->pole_at(end)) {
    resumption[other(pole->axis)] += angle_at_pole(*pole, arcs_.back().track, next.track);
    if ((resumption - end).len() > NOXresmch) arcs_.push_back(bridge(next.coedge, end, resumption));
  }
  return chart_->periods_between(next.track.start(), resumption);
}

/// The change of the free parameter that takes the loop from one pcurve to the other through the face.
double LoopTrack::angle_at_pole(const Pole& pole, const pcurve& arriving, const pcurve& leaving) const {
  const par_axis free = other(pole.axis);
  const double period = chart_->period(free);
  NOXpar_vec gap;
  gap[free] = nearest_equivalent(leaving.start()[free] - arriving.end()[free], 0, period);
  const int direction = chart_->direction_along(pole);
  bool isShortWay = gap[free] * direction > 0;
  if (std::abs(gap[free]) < kNearlyTangent * period) {
    const CornerLeg back{arriving, arriving.param_range().end_pt(), arriving.param_range().start_pt()};
    const CornerLeg onward{leaving, leaving.param_range().start_pt(), leaving.param_range().end_pt()};
    // The two sides of a seam make no turn at all, and have the whole period between them.
    const bool isSeam = arcs_.back().coedge->next()->edge() == arcs_.back().coedge->edge() &&
                        arcs_.back().coedge->next() != arcs_.back().coedge;
    isShortWay = !isSeam && chart_->orientation() * turn_at_corner(back, onward, gap) > NOXresnor;
  }
  return isShortWay ? gap[free] : gap[free] + direction * period;
}

loop_type LoopTrack::classify() const {
  if (arcs_.empty()) return loop_type::kUnknown;
  if (winding_.dv != 0) return loop_type::kWindsV;
  if (winding_.du != 0) return loop_type::kWindsU;
  const NOXpar_pos centre = arcs_.front().track.start();
  double area = 0;
  for (const TrackArc& arc : arcs_) area += arc.track.swept_area(centre);
  return chart_->orientation() * area > 0 ? loop_type::kPeriphery : loop_type::kHole;
}

bool LoopTrack::is_lower_rim() const {
  const double leftward = type_ == loop_type::kWindsU ? winding_.du : -winding_.dv;
  return chart_->orientation() * leftward > 0;
}

NOXpar_box LoopTrack::box() const {
  NOXpar_box box;
  for (const TrackArc& arc : arcs_) box |= arc.track.bound();
  return box;
}

void LoopTrack::shift(const NOXpar_vec& by) {
  for (TrackArc& arc : arcs_) move(arc, by);
}

void LoopTrack::store() const {
  for (const TrackArc& arc : arcs_) {
    if (!arc.isBridge && !arc.isStored) arc.coedge->set_pcurve(arc.track);
  }
}
