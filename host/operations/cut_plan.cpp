/*
 * Works out which stretches of a constant-parameter line lie inside a face. The line's contacts
 * with all loops are gathered first, then sorted along the line and paired, entry with exit.
 * Periods and poles decide what happens to a contact left without a partner at either end. A line
 * with no contacts is either wholly inside or wholly outside, which a second line across it
 * settles.
 */
#include "host/operations/cut_plan.h"

#include <numeric>

namespace {

/// Parameters within this fraction of their scale are the same.
constexpr double kSameParameter = 1e-8;
/// Where across a loop to lay a probing line: a fraction that no symmetry of a model singles out.
constexpr double kProbeFraction = 0.4142;

// Rounding down keeps negative values in range: modulo(-1, 10) is 9, where std::fmod would give
// -1.
double modulo(double value, double period) { return value - period * std::floor(value / period); }

/// The contact's parameter, so biased that where a line leaves the face and enters it at one point, it leaves first.
double ordinal_param(const FaceChart& chart, par_axis along, const Contact& contact) {
  // The bias serves ordering only; segment ends are computed from the unbiased parameter. With
  // scale 10, contacts at 5 sort as 5 - 1e-7 for leaving and 5 + 1e-7 for entering.
  return contact.along + (contact.enters ? kSameParameter : -kSameParameter) * chart.scale(along);
}

LoopProfile::Meeting meet_all(const std::vector<LoopTrack>& loops, const IsoLine& line) {
  LoopProfile::Meeting all;
  for (const LoopTrack& loop : loops) {
    const LoopProfile::Meeting one = LoopProfile(loop, line.axis).meet(line.value);
    all.contacts.insert(all.contacts.end(), one.contacts.begin(), one.contacts.end());
    all.touches |= one.touches;
  }
  return all;
}

bool ends_in_pole(const FaceChart& chart, par_axis axis, bool atHighEnd) {
  return std::any_of(chart.poles().begin(), chart.poles().end(),
                     [&](const Pole& pole) { return pole.axis == axis && pole.atHighEnd == atHighEnd; });
}

/// Whether a line that meets no loop lies inside the face. A line across it, through a loop, tells.
bool lies_inside(const FaceChart& chart, const std::vector<LoopTrack>& loops, const IsoLine& line) {
  const par_axis along = other(line.axis);
  const bool endless =
      chart.period(along) != 0 || (ends_in_pole(chart, along, false) && ends_in_pole(chart, along, true));
  const auto isPeriphery = [](const LoopTrack& loop) { return loop.type() == loop_type::kPeriphery; };
  // A line that meets no loop can stay inside only if it never has to end at a boundary, so it
  // must close on itself or run from pole to pole.
  if (!endless || std::any_of(loops.begin(), loops.end(), isPeriphery)) return false;
  if (loops.empty()) return true;

  const IsoLine probe{along, loops.front().box()[along].interpolate(kProbeFraction)};
  const std::vector<Contact> contacts = meet_all(loops, probe).contacts;
  if (contacts.empty()) return true;
  // Contacts above the line on a parameter without a period all have infinite drop, so the second
  // member of the pair picks the lowest of them, the nearest above.
  const auto nearness = [&](const Contact& contact) {
    const double param = ordinal_param(chart, line.axis, contact);
    return std::pair(distance_down(chart, line.axis, line.value, param), param);
  };
  const Contact& nearest = *std::min_element(
      contacts.begin(), contacts.end(), [&](const Contact& a, const Contact& b) { return nearness(a) < nearness(b); });
  const bool isBelow = std::isfinite(nearness(nearest).first);
  // Inside means that the probe entered at the nearest contact below, or will leave at the nearest
  // above. For a line at 5, an entry at 2 gives true; if the nearest contact is an entry at 6, the
  // answer is false.
  return nearest.enters == isBelow;
}

/// Pairs the contacts off into the segments between them.
class Pairing {
 public:
  // Needs at least one contact, as the front of the order is read. The contacts are held by
  // reference and must outlive this object.
  Pairing(const FaceChart& chart, par_axis along, const std::vector<Contact>& contacts)
      : chart_(chart), along_(along), contacts_(contacts), order_(contacts.size()) {
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) { return place_of(a) < place_of(b); });
    // On a closed line, a leading exit belongs to the last entry, so it moves to the end. With
    // period 10 from 0, an exit at 1 and an entry at 8 become the segment from 8 to 11.
    if (chart.period(along) != 0 && !contacts[order_.front()].enters) {
      std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    }
  }

  std::vector<CutSegment> segments() const {
    std::vector<CutSegment> found;
    for (size_t i = 0; i < order_.size();) {
      std::optional<size_t> entry;
      std::optional<size_t> exit;
      // Only the first contact may be an exit without an entry; that segment starts at the low
      // pole. Exit 2, entry 5, exit 7 gives pole to 2, then 5 to 7. Two neighbours of the same
      // kind raise the error below.
      if (i > 0 || contacts_[order_[i]].enters) entry = order_[i++];
      if (i < order_.size()) exit = order_[i++];
      if ((entry && !contacts_[*entry].enters) || (exit && contacts_[*exit].enters)) sys_error(ApiError::kSplitFailed);
      found.push_back({range_between(entry, exit), entry, exit});
    }
    return found;
  }

 private:
  double place_of(size_t index) const {
    const double place = ordinal_param(chart_, along_, contacts_[index]);
    const double period = chart_.period(along_);
    const double start = chart_.range(along_).start_pt();
    return period == 0 ? place : start + modulo(place - start, period);
  }

  /// The contact's parameter, in the period of `place`.
  double param_near(size_t index, double place) const {
    return nearest_equivalent(contacts_[index].along, place, chart_.period(along_));
  }

  double pole_value(bool atHighEnd) const {
    if (!ends_in_pole(chart_, along_, atHighEnd)) sys_error(ApiError::kSplitFailed);
    return atHighEnd ? chart_.range(along_).end_pt() : chart_.range(along_).start_pt();
  }

  NOXinterval range_between(std::optional<size_t> entry, std::optional<size_t> exit) const {
    const double start = entry ? param_near(*entry, place_of(*entry)) : pole_value(false);
    if (!exit) return {start, pole_value(true)};
    // An exit that sorts before its entry lies one period on, so the range still runs upwards.
    const bool wraps = entry && place_of(*exit) < place_of(*entry);
    return {start, param_near(*exit, place_of(*exit) + (wraps ? chart_.period(along_) : 0))};
  }

  const FaceChart& chart_;
  par_axis along_;
  const std::vector<Contact>& contacts_;
  std::vector<size_t> order_;
};

}  // namespace

double distance_down(const FaceChart& chart, par_axis axis, double from, double to) {
  // The small deduction makes equal parameters count as just missed: with period 10, going from 5
  // to 5 takes almost 10, and without a period the answer is infinite.
  const double drop = from - to - kSameParameter * chart.scale(axis);
  if (chart.period(axis) != 0) return modulo(drop, chart.period(axis));
  return drop >= 0 ? drop : NOXinterval::kUnbounded;
}

CutPlan plan_cut(const FaceChart& chart, const std::vector<LoopTrack>& loops, const IsoLine& line) {
  const par_axis along = other(line.axis);
  LoopProfile::Meeting meeting = meet_all(loops, line);
  CutPlan plan{std::move(meeting.contacts), {}};
  if (!plan.contacts.empty()) {
    // Pairing sorts indices, not contacts, so the segments' indices stay valid for the plan.
    plan.segments = Pairing(chart, along, plan.contacts).segments();
  } else if (!meeting.touches && lies_inside(chart, loops, line)) {
    plan.segments.push_back({chart.range(along), std::nullopt, std::nullopt});
  }
  return plan;
}
