#include "hlr/motor/silhouette/root_search.h"

#include <algorithm>

#include "hlr/motor/records/param_bracket.h"
#include "hlr/motor/records/records.h"

namespace {

// The silhouette function is a cosine. The callers' thresholds are the dot tolerance, or the grid's threshold, a
// hundredth of it on a grid that was shrunk; the thresholds, steps and shares below are fixed numbers, none of them
// scaled to the face.

/// A cosine: the sides of a cell where two silhouettes cross are searched down to the square of the dot tolerance.
constexpr double kSaddleThreshold = kDotTolerance * kDotTolerance;
/// Of the way to the facing corner: how far the ends of a cell's side that lies on the silhouette move out of the cell.
constexpr double kStepOutOfCell = 0.05;
/// Probes across a chain step reach 2^7 steps out on either side.
constexpr int kMostDoublings = 8;

// The searches' steps, and the shares of the bracket within which false position is held so that the bracket shrinks
// from both ends.
/// Along a grid edge: not held, and given up at a step farther from zero than the one before.
constexpr int kGridEdgeSteps = 20;
/// Between two nodes, once false position gave up.
constexpr int kBetweenNodesSteps = 30;
constexpr double kBetweenNodesSmallestRatio = 0.25;
constexpr double kBetweenNodesLargestRatio = 0.7;
/// On a side of a cell where two silhouettes cross.
constexpr int kCellSideSteps = 25;
constexpr double kCellSideSmallestRatio = 0.2;
constexpr double kCellSideLargestRatio = 0.8;
/// Between the last two probes across a chain step.
constexpr int kAcrossSteps = 30;

const Sample& NearerToZero(const Sample& a, const Sample& b) { return std::abs(a.value) <= std::abs(b.value) ? a : b; }

}  // namespace

Sample RootSearch::At(const NOXMABSurParam& uv) const { return {uv, face_.SilhouetteFunction(uv)}; }

Sample RootSearch::CloseIn(const Sample& a, const Sample& b, const BracketSteps& steps) const {
  const auto function = [this](const NOXMABSurParam& uv) { return face_.SilhouetteFunction(uv); };
  const RootSample<NOXMABSurParam> last =
      SearchBetweenParams(RootSample<NOXMABSurParam>{a.uv, a.value}, {b.uv, b.value}, steps, function).last;
  return {last.at, last.value};
}

Sample RootSearch::FalsePosition(Sample a, Sample b, double threshold) const {
  return CloseIn(a, b, {.mostSteps = kGridEdgeSteps, .threshold = threshold, .mustImproveOn = kBeyondEveryValue});
}

Sample RootSearch::RootBetween(const NOXMABSurParam& a, const NOXMABSurParam& b, double threshold) const {
  const Sample first = At(a);
  const Sample second = At(b);
  if (first.IsZero(threshold) != second.IsZero(threshold) || first.value * second.value >= 0) {
    return NearerToZero(second, first);
  }
  return CloseIn(first, second,
                 {.mostSteps = kBetweenNodesSteps,
                  .threshold = threshold,
                  .smallestRatio = kBetweenNodesSmallestRatio,
                  .largestRatio = kBetweenNodesLargestRatio,
                  .holdsOnlyClearOfZero = true});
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
  const BracketSteps steps{.mostSteps = kCellSideSteps,
                           .threshold = kSaddleThreshold,
                           .smallestRatio = kCellSideSmallestRatio,
                           .largestRatio = kCellSideLargestRatio};
  const Sample root = first.value * second.value < 0 ? CloseIn(first, second, steps) : NearerToZero(first, second);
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
  return RootAcross(middle, step, kDotTolerance);
}

std::optional<NOXMABSurParam> RootSearch::RootAcross(const NOXMABSurParam& middle, const NOXMABMath2DVector& step,
                                                     double threshold) const {
  const Sample start = At(middle);
  if (start.IsZero(threshold)) return middle;

  Sample reached[] = {start, start};
  for (int doubling = 0; doubling < kMostDoublings; ++doubling) {
    for (const int side : {0, 1}) {
      const Sample probe = At(middle.Translate((side == 0 ? 1 : -1) * (1 << doubling) * step));
      if (probe.IsZero(threshold)) return probe.uv;
      if (probe.value * start.value < 0)
        return CloseIn(reached[side], probe, {.mostSteps = kAcrossSteps, .threshold = threshold}).uv;
      reached[side] = probe;
    }
  }
  return std::nullopt;
}
