#include "host/pcurves/face_track.h"

namespace {

/// The two rims of a band may be one line, a period apart. This fraction of the period settles the tie.
constexpr double kTieBreak = 1e-7;

/// Answers the loop's box where it then lies.
NOXpar_box move_near(LoopTrack& loop, const NOXpar_pos& target) {
  const NOXpar_box box = loop.box();
  const NOXpar_vec shift = loop.chart().periods_between(box.mid(), target);
  loop.shift(shift);
  return box + shift;
}

NOXpar_box arrange_peripheries(std::vector<LoopTrack>& loops, const NOXpar_pos& middle) {
  NOXpar_box box;
  for (LoopTrack& loop : loops) {
    if (loop.type() == loop_type::kPeriphery) box |= move_near(loop, middle);
  }
  return box;
}

/// The range between the rims that run round a face. Where one is missing the face reaches to the surface's end.
NOXinterval arrange_rims(const FaceChart& chart, std::vector<LoopTrack>& loops, par_axis across, NOXpar_pos target) {
  double low = chart.range(across).start_pt();
  double high = chart.range(across).end_pt();
  for (LoopTrack& loop : loops) {
    if (!loop.winds() || !loop.is_lower_rim()) continue;
    const NOXinterval extent = move_near(loop, target)[across];
    low = extent.start_pt();
    target[across] = extent.mid_pt() + (0.5 + kTieBreak) * chart.period(across);
  }
  for (LoopTrack& loop : loops) {
    if (loop.winds() && !loop.is_lower_rim()) high = move_near(loop, target)[across].end_pt();
  }
  return {low, high};
}

/// The box of a face without a periphery: a band, a cap, or all of the surface.
NOXpar_box arrange_closed_face(const FaceChart& chart, std::vector<LoopTrack>& loops, const NOXpar_box& range) {
  const auto rim = std::find_if(loops.begin(), loops.end(), [](const LoopTrack& loop) { return loop.winds(); });
  if (rim == loops.end()) return range;
  const par_axis across = other(rim->winding_axis());
  const NOXinterval band = arrange_rims(chart, loops, across, range.mid());
  const NOXpar_box box = across == par_axis::kU ? NOXpar_box(band, range.v_range()) : NOXpar_box(range.u_range(), band);
  const NOXpar_vec shift = chart.periods_between(box.mid(), range.mid());
  for (LoopTrack& loop : loops) loop.shift(shift);
  return box + shift;
}

}  // namespace

std::vector<LoopTrack> track_loops(const FaceChart& chart, const FACE& face) {
  std::vector<LoopTrack> loops;
  loops.reserve(face.loops().count());
  for (const LOOP* loop : face.loops()) loops.emplace_back(chart, *loop);
  return loops;
}

NOXpar_box arrange_loops(const FaceChart& chart, std::vector<LoopTrack>& loops) {
  const NOXpar_box range(chart.range(par_axis::kU), chart.range(par_axis::kV));
  NOXpar_box box = arrange_peripheries(loops, range.mid());
  if (box.empty()) box = arrange_closed_face(chart, loops, range);
  for (LoopTrack& loop : loops) {
    if (chart.is_periodic() && loop.type() == loop_type::kHole) move_near(loop, box.mid());
  }
  return box;
}
