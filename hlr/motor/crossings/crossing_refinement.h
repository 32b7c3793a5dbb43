#pragma once

#include <algorithm>
#include <optional>

#include "hlr/motor/records/records.h"

// Pieces only approximate their curves. These operations move a crossing of two pieces onto the curves themselves.

/// A place on each of two stretches, which lie on one line of sight or nearly so.
using CrossingParams = NOXcMedge::Crossing;

/// Where a refinement may move along one curve, and how far one step may go. Values are global parameters.
struct CurveSpan {
  NOXMABCrvParam Param(double value) const { return {value, reference}; }
  double Clamp(double value) const { return std::clamp(value, low, high); }

  const NOXMABHLRCurve& curve;
  const NOXMABCrvParamReference* reference;
  double low;
  double high;
  double leastStep;  ///< A shorter step is no step.
  double mostStep;   ///< A longer one is cut to this length, its sign kept.
};

/// The global parameter on the first curve (x) and on the second (y).
using CurvePlace = NOXMABMath2DPoint;

/// How the steps of `StepCrossing` ended.
enum class StepOutcome {
  kStalled,     ///< A step did not bring the points closer, and was undone.
  kOutOfSteps,  ///< Still apart after the most steps.
  kConverged,   ///< Within the tolerance of one line of sight.
};

struct CrossingSteps {
  bool IsConverged() const { return outcome == StepOutcome::kConverged; }

  StepOutcome outcome;
  CurvePlace place;
  double firstDistance;  ///< Square of the distance across the view at the start, in square model units.
  double lastDistance;   ///< The same at `place`.
};

/// Square of the distance between the two points across the line of sight through their midpoint.
double CrossDistance(const CurveSpan& first, const CurveSpan& second, const CurvePlace& place);

/// Brings the two points onto one line of sight. Each step moves each point along its own curve, both at once, by the
/// tangent step that would bring it across the view to the other point where it was; a step stays within the span,
/// is cut to the span's most step and dropped below its least. At most 20 steps, and none after one that did not bring
/// the points closer: that one is undone. Where such steps do not bring the points together, as where the curves run
/// nearly along each other in the view, they go again from the start with steps to where the two tangent lines cross
/// (half steps where those are nearly parallel), and the closer of the two ends is answered.
CrossingSteps StepCrossing(const CurveSpan& first, const CurveSpan& second, CurvePlace place);

/// `StepCrossing` from the start, and where that does not converge, from the four corners of a box about it, 0.1 of
/// each most step wide at first. A round in which some corner came closer than all before by more than 1e-15 square
/// model units moves the box to the best place found; one in which none did halves the box. The search ends at a
/// corner that converges, after 20 rounds, after 3 rounds without gain, or when the box is no wider than the least
/// steps. Answers the best place found, or the start's when that is no closer.
CrossingSteps FindCrossing(const CurveSpan& first, const CurveSpan& second, const CurvePlace& start);

/// Moves `crossing` to where the curves of the two stretches cross in the view, by `FindCrossing` from it. False when
/// the points could not be brought onto one line of sight; `crossing` is then the nearest place that was found. Two
/// straight stretches are left as they are (true), and so is a curve that meets itself. A stretch that ends at a
/// contact may be left for its neighbour by half its length.
bool RefineCrossing(const NOXcSedge& stretch, const NOXcSedge& other, CrossingParams& crossing);

/// Newton's iteration over the whole of the two edges, for curves that pass close to each other in space.
std::optional<CrossingParams> ShootCrossing(const NOXcHedge& edge, const NOXcHedge& other, const CrossingParams& start);

/// For curves that `RefineCrossing` could not bring together, where `other` passes in front: moves `crossing` to where
/// the two points are best aligned with the view. False when they are so far out of line that nothing can be said.
bool AlignWithView(const NOXcSedge& stretch, const NOXcSedge& other, CrossingParams& crossing);
