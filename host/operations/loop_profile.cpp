#include "host/operations/loop_profile.h"

namespace {

/// At a pole, an edge within this fraction of the scale of the line's direction counts as leaving along the line.
constexpr double kPolarTolerance = 2e-4;
/// A stretch on the line that is shorter than this fraction of the scale has no direction.
constexpr double kShortestRun = 1e-9;

}  // namespace

/// One lap round the loop, through the zones into which a line's copies divide the plane. Zone 2k is the copy k periods
/// on, with its tolerance; the odd zones lie between. All decisions follow from the zones of the stations, each of
/// which is judged once, so they cannot contradict each other.
class LoopProfile::Walk {
 public:
  Walk(const LoopProfile& profile, double value)
      : chart_(profile.loop_.chart()),
        across_(profile.axis_),
        along_(other(across_)),
        value_(value),
        period_(chart_.period(across_)),
        winding_(profile.loop_.winding()),
        zonesPerLap_(period_ == 0 ? 0 : 2 * std::lround(winding_[across_] / period_)) {
    const std::vector<Station>& stations = profile.stations_;
    marks_.reserve(stations.size() + 2);
    const long firstZone = zone_of(stations.front().position);
    for (const Station& station : stations) {
      const long zone = marks_.empty() ? firstZone : zone_of(station.position);
      if (!marks_.empty()) add_crossings_before(zone);
      marks_.push_back({station, zone});
    }
    add_crossings_before(firstZone + zonesPerLap_);
  }

  Meeting meeting() const {
    Meeting meeting;
    for (size_t first = 1; first <= marks_.size(); ++first) {
      const long zone = mark(first).zone;
      if (!is_on_line(zone)) continue;
      meeting.touches = true;
      if (mark(first - 1).zone == zone) continue;
      size_t last = first;
      while (mark(last + 1).zone == zone) ++last;
      add_contacts_of_run(first, last, meeting.contacts);
    }
    return meeting;
  }

 private:
  struct Mark : Station {
    long zone;
  };

  static bool is_on_line(long zone) { return zone % 2 == 0; }
  double line_in(long zone) const { return value_ + 0.5 * static_cast<double>(zone) * period_; }

  /// The pole at this point if the line ends in it.
  const Pole* pole_on_line(const NOXpar_pos& uv) const {
    const Pole* const pole = chart_.pole_at(uv);
    return pole && pole->axis == along_ ? pole : nullptr;
  }

  long zone_of(const NOXpar_pos& uv) const {
    const long nearestLine = period_ == 0 ? 0 : 2 * std::lround((uv[across_] - value_) / period_);
    const double offset = uv[across_] - line_in(nearestLine);
    const bool onLine = pole_on_line(uv) ? std::abs(offset) <= kPolarTolerance * chart_.scale(across_)
                                         : chart_.is_negligible(across_, offset, uv);
    if (onLine) return nearestLine;
    return offset > 0 ? nearestLine + 1 : nearestLine - 1;
  }

  /// Marks where the stretch from the last mark crosses the line on its way to `nextZone`.
  void add_crossings_before(long nextZone) {
    const long step = nextZone > marks_.back().zone ? 1 : -1;
    for (long zone = marks_.back().zone + step; (nextZone - zone) * step > 0; zone += step) {
      if (!is_on_line(zone)) continue;
      const Station from = marks_.back();
      const double t = from.arc->track.param_at(across_, line_in(zone), {from.t, from.nextT});
      marks_.back().nextT = t;
      marks_.push_back({{from.arc, t, from.nextT, from.arc->track.eval_position(t)}, zone});
    }
  }

  /// Indices go on into further laps.
  Mark mark(size_t index) const {
    const auto lap = static_cast<long>(index / marks_.size());
    Mark found = marks_[index % marks_.size()];
    found.zone += lap * zonesPerLap_;
    found.position = found.position + static_cast<double>(lap) * winding_;
    return found;
  }

  /// Whether the zone lies on the side of the line on which the face lies when its loop runs up the line.
  bool is_left_of(long zone, long line) const {
    return (zone < line) == ((across_ == par_axis::kU) == (chart_.orientation() > 0));
  }

  void add_contacts_of_run(size_t first, size_t last, std::vector<Contact>& contacts) const {
    const Mark before = mark(first - 1);
    const Mark arrival = mark(first);
    const Mark departure = mark(last);
    const bool fromLeft = is_left_of(before.zone, arrival.zone);
    const bool toLeft = is_left_of(mark(last + 1).zone, arrival.zone);
    const double rise = departure.position[along_] - arrival.position[along_];
    if (fromLeft != toLeft) {
      // Crossing from the left, the loop has the face above it: the line enters at the run's upper end.
      contacts.push_back(contact_at(fromLeft == (rise > 0) ? departure : arrival, fromLeft));
      return;
    }
    const bool hasDirection = std::abs(rise) > kShortestRun * chart_.scale(along_);
    if (hasDirection ? fromLeft == (rise < 0) : is_reflex(before, departure)) {
      contacts.push_back(contact_at(arrival, fromLeft));
      contacts.push_back(contact_at(departure, !fromLeft));
    }
  }

  /// Whether the face takes more than half a turn at the corner between two stretches.
  bool is_reflex(const Mark& arriving, const Mark& leaving) const {
    const double turn = turn_at_corner({arriving.arc->track, arriving.nextT, arriving.t},
                                       {leaving.arc->track, leaving.t, leaving.nextT});
    return chart_.orientation() * turn < 0;
  }

  Contact contact_at(const Mark& at, bool enters) const {
    COEDGE* const coedge = at.arc->coedge;
    return {.coedge = coedge,
            .t = at.arc->isBridge ? coedge->param_range().start_pt() : at.t,
            .along = at.position[along_],
            .offset = pole_on_line(at.position) ? 0 : at.position[across_] - line_in(at.zone),
            .enters = enters};
  }

  const FaceChart& chart_;
  par_axis across_;
  par_axis along_;
  double value_;
  double period_;
  NOXpar_vec winding_;
  long zonesPerLap_;
  std::vector<Mark> marks_;
};

LoopProfile::LoopProfile(const LoopTrack& loop, par_axis axis) : loop_(loop), axis_(axis) {
  stations_.reserve(loop.arcs().size());
  for (const TrackArc& arc : loop.arcs()) {
    const NOXinterval& range = arc.track.param_range();
    stations_.push_back({&arc, range.start_pt(), range.end_pt(), arc.track.start()});
    for (const double t : arc.track.turning_params(axis)) {
      stations_.back().nextT = t;
      stations_.push_back({&arc, t, range.end_pt(), arc.track.eval_position(t)});
    }
  }
}

LoopProfile::Meeting LoopProfile::meet(double value) const {
  return stations_.empty() ? Meeting() : Walk(*this, value).meeting();
}

NOXpar_pos LoopProfile::lowest_point() const {
  const auto isLower = [this](const Station& a, const Station& b) { return a.position[axis_] < b.position[axis_]; };
  return std::min_element(stations_.begin(), stations_.end(), isLower)->position;
}
