#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

/// Where a function of one variable was evaluated, and its value there. `Point` is a number, or any place between
/// which and another the caller can interpolate: a curve parameter, a point of a parameter plane.
template <class Point>
struct RootSample {
  Point at;
  double value;
};

/// How a search closes in on a zero between two ends whose values have opposite signs, and when it stops.
struct BracketSteps {
  enum class Rule {
    kFalsePosition,  ///< Where the chord between the ends crosses zero.
    kBisection,      ///< The middle of the bracket.
    /// False position, but the middle after a step that failed to halve the size of the value.
    kFalsePositionOrBisection,
  };

  /// Each step evaluates the function once.
  int mostSteps = 0;
  /// A value smaller than this in size is a root.
  double threshold = 0;
  Rule rule = Rule::kFalsePosition;
  /// False position divides the bracket at a ratio from its first end held within these, so that the bracket shrinks
  /// from both ends.
  double smallestRatio = 0;
  double largestRatio = 1;
  /// Hold the ratio only while the values at both ends are at least the threshold in size.
  bool holdsOnlyClearOfZero = false;
  /// When given, each value must be no larger in size than the one before it, and the first no larger than this: the
  /// search gives up at the first that is.
  std::optional<double> mustImproveOn = std::nullopt;
};

template <class Point>
struct BracketOutcome {
  enum class End {
    kRoot,        ///< `last` is a root.
    kGaveUp,      ///< `last` is larger in size than the value before it, or than `mustImproveOn`.
    kOutOfSteps,  ///< `last` is the last step's point.
    kNoRatio,     ///< The chord's ratio fell outside [0, 1]: the ends had one sign, or a value was not a number.
  };

  End end;
  /// The last point evaluated; the first end when no step was taken.
  RootSample<Point> last;
  /// The bracket as the search left it. Each step's point that is no root takes the place of the end whose value has
  /// the same sign, or of the first end when the first end's value is 0.
  RootSample<Point> first;
  RootSample<Point> second;

  bool IsRoot() const { return end == End::kRoot; }
};

namespace bracketed_root {

/// One search: the steps of `SearchBracket`.
template <class Point, class Function, class Between>
class Search {
 public:
  using Outcome = BracketOutcome<Point>;
  using End = typename Outcome::End;

  Search(const RootSample<Point>& first, const RootSample<Point>& second, const BracketSteps& steps, Function& function,
         Between& between)
      : steps_(steps),
        function_(function),
        between_(between),
        outcome_{End::kOutOfSteps, first, first, second},
        bar_(steps.mustImproveOn),
        previous_(first.value) {}

  Outcome Run() {
    for (int step = 0; step < steps_.mostSteps; ++step) {
      const std::optional<double> ratio = NextRatio();
      if (!ratio) return Ended(End::kNoRatio);
      const Point at = between_(*ratio, outcome_.first.at, outcome_.second.at);
      outcome_.last = {at, function_(at)};
      const double size = std::abs(outcome_.last.value);
      if (bar_ && size > *bar_) return Ended(End::kGaveUp);
      if (size < steps_.threshold) return Ended(End::kRoot);
      Narrow(size);
    }
    return outcome_;
  }

 private:
  /// Nothing when false position finds no ratio in [0, 1].
  std::optional<double> NextRatio() const {
    const bool bisects = steps_.rule == BracketSteps::Rule::kBisection ||
                         (steps_.rule == BracketSteps::Rule::kFalsePositionOrBisection && !halvedLastValue_);
    if (bisects) return 0.5;
    const double chord = outcome_.first.value / (outcome_.first.value - outcome_.second.value);
    if (!(chord >= 0 && chord <= 1)) return std::nullopt;
    return HoldsRatio() ? std::clamp(chord, steps_.smallestRatio, steps_.largestRatio) : chord;
  }

  bool HoldsRatio() const {
    const auto isClear = [&](const RootSample<Point>& end) { return std::abs(end.value) >= steps_.threshold; };
    return !steps_.holdsOnlyClearOfZero || (isClear(outcome_.first) && isClear(outcome_.second));
  }

  /// The last point, which is no root, takes the place of an end.
  void Narrow(double size) {
    if (bar_) bar_ = size;
    halvedLastValue_ = size < std::abs(previous_) / 2;
    previous_ = outcome_.last.value;
    (outcome_.last.value * outcome_.first.value >= 0 ? outcome_.first : outcome_.second) = outcome_.last;
  }

  Outcome Ended(End end) {
    outcome_.end = end;
    return outcome_;
  }

  const BracketSteps& steps_;
  Function& function_;
  Between& between_;
  Outcome outcome_;
  std::optional<double> bar_;
  double previous_;
  bool halvedLastValue_ = true;
};

}  // namespace bracketed_root

/// Closes in on a zero of `function` between `first` and `second`, which hold its values there. The ends themselves
/// are not tested: a caller for whom an end within the threshold is a root answers it before the search.
///
/// `between(ratio, a, b)` is the point at `ratio` from `a` to `b`; `function(point)` the value there.
template <class Point, class Function, class Between>
BracketOutcome<Point> SearchBracket(const RootSample<Point>& first, const RootSample<Point>& second,
                                    const BracketSteps& steps, Function&& function, Between&& between) {
  return bracketed_root::Search<Point, std::remove_reference_t<Function>, std::remove_reference_t<Between>>(
             first, second, steps, function, between)
      .Run();
}

/// The same on a segment of numbers.
template <class Function>
BracketOutcome<double> SearchBracket(const RootSample<double>& first, const RootSample<double>& second,
                                     const BracketSteps& steps, Function&& function) {
  const auto between = [](double ratio, double a, double b) { return a + ratio * (b - a); };
  return SearchBracket(first, second, steps, function, between);
}
