#include "hlr/motor/silhouette/root_search.h"

#include <algorithm>

#include "hlr/motor/records/records.h"

/// A variant of false position.
struct RootSearch::Stepping {
  int mostSteps;
  double smallestRatio = 0;  ///< Keeping each step away from the ends makes the bracket shrink from both.
  double largestRatio = 1;
  bool mustImprove = false;
};

namespace {

constexpr double kSaddleThreshold = kDotTolerance * kDotTolerance;
constexpr double kStepOutOfCell = 0.05;
constexpr int kMostDoublings = 8;

const Sample& NearerToZero(const Sample& a, const Sample& b) { return std::abs(a.value) <= std::abs(b.value) ? a : b; }

}  // namespace

Sample RootSearch::At(const NOXMABSurParam& uv) const { return {uv, face_.SilhouetteFunction(uv)}; }

Sample RootSearch::CloseIn(Sample a, Sample b, double threshold, const Stepping& stepping) const {
  Sample last{a.uv, kBeyondEveryValue};
  for (int step = 0; step < stepping.mostSteps; ++step) {
    const double ratio = std::clamp(a.value / (a.value - b.value), stepping.smallestRatio, stepping.largestRatio);
    const Sample before = std::exchange(last, At(ParamBetween(ratio, a.uv, b.uv)));
    if (last.IsZero(threshold) || (stepping.mustImprove && std::abs(last.value) > std::abs(before.value))) break;
    (last.value * a.value > 0 ? a : b) = last;
  }
  return last;
}

Sample RootSearch::FalsePosition(Sample a, Sample b, double threshold) const {
  return CloseIn(a, b, threshold, {.mostSteps = 20, .mustImprove = true});
}

Sample RootSearch::RootBetween(const NOXMABSurParam& a, const NOXMABSurParam& b, double threshold) const {
  const Sample first = At(a);
  const Sample second = At(b);
  if (first.IsZero(threshold) != second.IsZero(threshold) || first.value * second.value >= 0) {
    return NearerToZero(second, first);
  }
  if (first.IsZero(threshold)) return CloseIn(first, second, threshold, {.mostSteps = 30});
  return CloseIn(first, second, threshold, {.mostSteps = 30, .smallestRatio = 0.25, .largestRatio = 0.7});
}

std::optional<NOXMABSurParam> RootSearch::RootOnSegment(const NOXMABSurParam& a, const NOXMABSurParam& b,
                                                        const NOXMABSurParam& facingA,
                                                        const NOXMABSurParam& facingB) const {
  Sample first = At(a);
  Sample second = At(b);
  const auto liesOnSilhouette = [&] { return first.IsZero(kSaddleThreshold) && second.IsZero(kSaddleThreshold); };
  if (liesOnSilhouette()) {
    first = At(ParamBetween(-kStepOutOfCell, a, facingA));
    second = At(ParamBetween(-kStepOutOfCell, b, facingB));
    if (liesOnSilhouette()) return ParamBetween(0.5, a, b);
  }
  const Sample root =
      first.value * second.value < 0
          ? CloseIn(first, second, kSaddleThreshold, {.mostSteps = 25, .smallestRatio = 0.2, .largestRatio = 0.8})
          : NearerToZero(first, second);
  return root.IsZero(kDotTolerance) ? std::optional(root.uv) : std::nullopt;
}

NOXMABSurParam RootSearch::SaddlePoint(const NOXMABSurLimits& cell) const {
  const NOXMABSurParam lowLeft(0, 0, cell);
  const NOXMABSurParam lowRight(1, 0, cell);
  const NOXMABSurParam highRight(1, 1, cell);
  const NOXMABSurParam highLeft(0, 1, cell);
  const auto bottom = RootOnSegment(lowLeft, lowRight, highLeft, highRight);
  const auto right = RootOnSegment(lowRight, highRight, lowLeft, highLeft);
  const auto top = RootOnSegment(highRight, highLeft, lowRight, lowLeft);
  const auto left = RootOnSegment(highLeft, lowLeft, highRight, lowRight);

  const NOXMABSurParam centre(0.5, 0.5, cell);
  if (!bottom || !right || !top || !left) return centre;
  const NOXMABMath2DVector across = left->Difference(*right);
  const double determinant = Cross(across, top->Difference(*bottom));
  if (std::abs(determinant) < kMathEpsilon) return centre;
  return ParamBetween(Cross(across, right->Difference(*bottom)) / determinant, *bottom, *top);
}

std::optional<NOXMABSurParam> RootSearch::RootAcross(const NOXMABSurParam& middle,
                                                     const NOXMABMath2DVector& step) const {
  const Sample start = At(middle);
  if (start.IsZero(kDotTolerance)) return middle;

  Sample reached[] = {start, start};
  for (int doubling = 0; doubling < kMostDoublings; ++doubling) {
    for (const int side : {0, 1}) {
      const Sample probe = At(middle.Translate((side == 0 ? 1 : -1) * (1 << doubling) * step));
      if (probe.IsZero(kDotTolerance)) return probe.uv;
      if (probe.value * start.value < 0) return CloseIn(reached[side], probe, kDotTolerance, {.mostSteps = 30}).uv;
      reached[side] = probe;
    }
  }
  return std::nullopt;
}
