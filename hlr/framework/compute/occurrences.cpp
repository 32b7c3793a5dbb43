#include "hlr/framework/compute/occurrences.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "hlr/framework/view/camera.h"
#include "math/geometry/transforms/transformation.h"

namespace {

/// Irregular numbers, so that regular patterns of placements get distinct keys.
constexpr NOXMABMathVector kSkewDirection(0.3183098862, 0.5772156649, 0.7520998781);
constexpr double kMatrixWeights[] = {0.1414214, 0.1732051, 0.2236068, 0.2645751, 0.3316625,
                                     0.3605551, 0.4123106, 0.4358899, 0.4795832};

/// Well above what two matrices may differ by, relative to the placements' size, and still count as equal.
constexpr double kKeySlack = 1e-9;

NOXMABHLRTransformation::Coefficients CoefficientsOf(const BodyOccurrence& occurrence) {
  return occurrence.placement.value_or(NOXMABHLRTransformation()).GetCoefficients();
}

NOXMABMathTransformation PlacementOf(const BodyOccurrence& occurrence) {
  return {CoefficientsOf(occurrence).data(), NOXMABMathTransformation::kAffineCoefCount};
}

/// Comparing all pairs would be quadratic. Instead each occurrence gets a key on which stacked ones nearly agree, and
/// only runs of close keys are compared pair by pair.
class StackFinder {
 public:
  StackFinder(std::span<BodyOccurrence> occurrences, const NOXMABMathDirection& viewDirection, double tolerance)
      : occurrences_(occurrences), view_(viewDirection), tolerance_(tolerance), isBehind_(occurrences.size()) {}

  /// Which places hold an occurrence that is behind another. The front one of a stack gets the stack's first place.
  std::vector<bool> FindOccurrencesBehind() {
    SortByKey();
    const double reach = std::abs(tolerance_) + kKeySlack * largestCoefficient_;
    const auto areApart = [&](const Entry& a, const Entry& b) { return a.body != b.body || b.key - a.key > reach; };
    for (auto first = entries_.begin(); first != entries_.end();) {
      auto last = std::adjacent_find(first, entries_.end(), areApart);
      if (last != entries_.end()) ++last;
      MarkWithinRun({first, last});
      first = last;
    }
    return isBehind_;
  }

 private:
  struct Entry {
    std::uintptr_t body;
    double key;
    std::size_t place;
  };

  void SortByKey() {
    const NOXMABMathDirection acrossView(Cross(ChooseUpVector(kSkewDirection, view_, 0.1), view_));
    for (std::size_t place = 0; const BodyOccurrence& occurrence : occurrences_) {
      const auto coefficients = CoefficientsOf(occurrence);
      double key = Dot(NOXMABMathVector(&coefficients[std::size(kMatrixWeights)]), acrossView);
      for (std::size_t i = 0; i < std::size(kMatrixWeights); ++i) key += kMatrixWeights[i] * coefficients[i];
      for (const double value : coefficients) largestCoefficient_ = std::max(largestCoefficient_, std::abs(value));
      entries_.push_back({reinterpret_cast<std::uintptr_t>(occurrence.body), std::isfinite(key) ? key : 0, place++});
    }
    std::ranges::sort(entries_, {}, [](const Entry& entry) { return std::tie(entry.body, entry.key); });
  }

  void MarkWithinRun(std::span<Entry> run) {
    std::ranges::sort(run, {}, &Entry::place);
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
      if (!isBehind_[run[i].place]) MarkStackOf(occurrences_[run[i].place], run.subspan(i + 1));
    }
  }

  /// Whenever a candidate is in front, the two change places, so that it is the candidate's place that is marked.
  void MarkStackOf(BodyOccurrence& front, std::span<const Entry> candidates) {
    NOXMABMathTransformation inverse;
    if (!PlacementOf(front).GetInverse(inverse)) return;
    for (const Entry& candidate : candidates) {
      if (isBehind_[candidate.place]) continue;
      const NOXMABMathTransformation motion = PlacementOf(occurrences_[candidate.place]) * inverse;
      if (!IsShiftAlongView(motion)) continue;
      isBehind_[candidate.place] = true;
      if (Dot(motion.GetTranslation(), view_) >= 0) continue;
      std::swap(front, occurrences_[candidate.place]);
      if (!PlacementOf(front).GetInverse(inverse)) return;
    }
  }

  bool IsShiftAlongView(const NOXMABMathTransformation& motion) const {
    return Cross(motion.GetTranslation(), view_).SquareNorm() < Square(tolerance_) &&
           NOXMABMathTransformation(motion.GetMatrix(), NOXMABMathVector()).IsIdentity();
  }

  std::span<BodyOccurrence> occurrences_;
  NOXMABMathDirection view_;
  double tolerance_;
  std::vector<bool> isBehind_;
  std::vector<Entry> entries_;
  double largestCoefficient_ = 0;
};

}  // namespace

std::size_t MoveStackedOccurrencesLast(std::span<BodyOccurrence> occurrences, const NOXMABMathDirection& viewDirection,
                                       double tolerance) {
  const std::vector<bool> isBehind = StackFinder(occurrences, viewDirection, tolerance).FindOccurrencesBehind();
  std::size_t shownCount = occurrences.size();
  for (std::size_t place = occurrences.size(); place-- > 0;) {
    if (isBehind[place]) std::swap(occurrences[place], occurrences[--shownCount]);
  }
  return shownCount;
}
