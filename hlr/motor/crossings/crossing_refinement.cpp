#include "hlr/motor/crossings/crossing_refinement.h"

#include <array>

#include "hlr/motor/crossings/param_range.h"
#include "hlr/motor/solvers/shooting.h"

namespace {

// The counts and shares below are fixed by the method; the only measured need here is the joint step further down.

/// Steps of one `StepCrossing`, and rounds of the search about the start.
constexpr int kMostSteps = 20;
/// Rounds of the search about the start in which no corner did better.
constexpr int kMostFailures = 3;
/// The first reach of the search about the start, as a share of each curve's most step (a parameter length).
constexpr double kFirstReachShare = 0.1;
/// In square model units: a try that comes no closer than this below the best so far is no better. It is near the
/// rounding of a squared distance of unit size, whatever the model's tolerance.
constexpr double kLeastGain = 1e-15;
/// The sine of the angle between the tangents across the view below which they are parallel for the joint step:
/// their lines would cross more than a hundred offsets away, far beyond where the curves follow them.
constexpr double kParallelSine = 0.01;

/// The two points and their tangents, across the line of sight through their midpoint.
struct Gap {
  double SquareDistance() const { return offset.SquareNorm(); }

  NOXMABMathVector offset;  ///< From the first point to the second.
  NOXMABMathVector firstTangent;
  NOXMABMathVector secondTangent;
  NOXMABMathVector toEye;
};

NOXMABCrvEvalLocal Evaluate(const CurveSpan& span, double value) {
  return span.curve.Eval(span.Param(value), kCrvPoint | kCrvFirstDerivative);
}

/// The tangents are left zero when the points already lie on one line of sight.
Gap GapAt(const CurveSpan& first, const CurveSpan& second, const CurvePlace& place) {
  const NOXMABCrvEvalLocal one = Evaluate(first, place.x);
  const NOXMABCrvEvalLocal two = Evaluate(second, place.y);
  const NOXMABMathVector toEye = TheView().DirectionAt(Middle(one.GetPoint(), two.GetPoint()));
  const NOXMABMathVector offset = Across(two.GetPoint() - one.GetPoint(), toEye);
  if (offset.SquareNorm() < Tol2()) return {.offset = offset, .firstTangent = {}, .secondTangent = {}, .toEye = toEye};
  return {.offset = offset,
          .firstTangent = Across(one.GetFirstDerivative(), toEye),
          .secondTangent = Across(two.GetFirstDerivative(), toEye),
          .toEye = toEye};
}

/// One step of each point along its own curve: a1 for the first and a2 for the second, in parameter units.
using StepPair = NOXMABMath2DVector;

/// The tangent step that brings a point across the view to the foot of `offset`; none for a tangent along the view.
double FootStep(const NOXMABMathVector& tangent, const NOXMABMathVector& offset) {
  const double speed2 = tangent.SquareNorm();
  return speed2 > NOXcTolerances::ZeroTol ? Dot(tangent, offset) / speed2 : 0;
}

/// Each point goes to the foot of the other, as if the other stayed where it is.
StepPair SeparateSteps(const Gap& gap) {
  return {FootStep(gap.firstTangent, gap.offset), FootStep(gap.secondTangent, -gap.offset)};
}

/// Both points go to where the tangent lines cross in the view. Where the lines are nearly parallel, and cross far
/// away or nowhere, each point goes half its separate step, so that the two together remove the offset along them.
StepPair JointSteps(const Gap& gap) {
  const auto area = [&](const NOXMABMathVector& a, const NOXMABMathVector& b) { return Dot(Cross(a, b), gap.toEye); };
  const double turn = area(gap.firstTangent, gap.secondTangent);
  if (Square(turn) <= Square(kParallelSine) * gap.firstTangent.SquareNorm() * gap.secondTangent.SquareNorm()) {
    return 0.5 * SeparateSteps(gap);
  }
  return {area(gap.offset, gap.secondTangent) / turn, area(gap.offset, gap.firstTangent) / turn};
}

enum class StepRule { kSeparate, kJoint };

/// Moves `value` by `step`, cut to the span's most step and stopped at its ends. A separate step below the span's least
/// step is dropped; joint steps are not, since they shrink fast near the crossing and the last of them are needed (one
/// of the ball bearing's drawings in perspective comes out 12 tolerances wrong without).
double Advance(StepRule rule, const CurveSpan& span, double value, double step) {
  step = std::clamp(step, -span.mostStep, span.mostStep);
  return rule == StepRule::kSeparate && std::abs(step) < span.leastStep ? value : span.Clamp(value + step);
}

CrossingSteps StepWith(StepRule rule, const CurveSpan& first, const CurveSpan& second, CurvePlace place) {
  Gap gap = GapAt(first, second, place);
  const double firstDistance = gap.SquareDistance();
  for (int steps = 0;; ++steps) {
    if (gap.SquareDistance() <= Tol2()) return {StepOutcome::kConverged, place, firstDistance, gap.SquareDistance()};
    if (steps == kMostSteps) return {StepOutcome::kOutOfSteps, place, firstDistance, gap.SquareDistance()};
    const StepPair step = rule == StepRule::kSeparate ? SeparateSteps(gap) : JointSteps(gap);
    const CurvePlace next(Advance(rule, first, place.x, step.x), Advance(rule, second, place.y, step.y));
    const Gap nextGap = GapAt(first, second, next);
    if (!(nextGap.SquareDistance() < gap.SquareDistance())) {
      return {StepOutcome::kStalled, place, firstDistance, gap.SquareDistance()};
    }
    place = next;
    gap = nextGap;
  }
}

class SearchAroundStart {
 public:
  SearchAroundStart(const CurveSpan& first, const CurveSpan& second) : first_(first), second_(second) {}

  /// Steps from the four corners of a box about a centre. A round in which some corner did better than all before
  /// moves the centre to the best place found; one in which none did halves the box.
  CrossingSteps Search(const CurvePlace& start, const CrossingSteps& fromStart) const {
    NOXMABMath2DVector reach(kFirstReachShare * first_.mostStep, kFirstReachShare * second_.mostStep);
    CurvePlace centre = start;
    std::optional<CrossingSteps> best;
    for (int rounds = 0, failures = 0; rounds < kMostSteps && failures < kMostFailures; ++rounds) {
      bool improved = false;
      for (const CurvePlace& corner : Corners(centre, reach)) {
        const CrossingSteps attempt = StepCrossing(first_, second_, corner);
        if (attempt.IsConverged()) return attempt;
        if (!best || attempt.lastDistance < best->lastDistance - kLeastGain) {
          best = attempt;
          improved = true;
        }
      }
      if (improved) {
        centre = best->place;
        continue;
      }
      ++failures;
      reach *= 0.5;
      if (reach.x <= first_.leastStep && reach.y <= second_.leastStep) break;
    }
    return best && best->lastDistance <= fromStart.lastDistance ? *best : fromStart;
  }

 private:
  std::array<CurvePlace, 4> Corners(const CurvePlace& centre, const NOXMABMath2DVector& reach) const {
    const auto at = [&](double dx, double dy) {
      return CurvePlace(first_.Clamp(centre.x + dx), second_.Clamp(centre.y + dy));
    };
    return {at(-reach.x, -reach.y), at(-reach.x, reach.y), at(reach.x, -reach.y), at(reach.x, reach.y)};
  }

  const CurveSpan& first_;
  const CurveSpan& second_;
};

CurveSpan SpanOf(const ParamRange& range) {
  return {.curve = *range.stretch.owner->Curve(),
          .reference = range.stretch.startParam.GetReference(),
          .low = range.low,
          .high = range.high,
          .leastStep = range.stretch.ParamTolerance(),
          .mostStep = range.HalfOfStretch()};
}

}  // namespace

double CrossDistance(const CurveSpan& first, const CurveSpan& second, const CurvePlace& place) {
  return GapAt(first, second, place).SquareDistance();
}

CrossingSteps StepCrossing(const CurveSpan& first, const CurveSpan& second, CurvePlace place) {
  // Where the curves run nearly along each other in the view, separate steps change the points' places or creep, and
  // stop short of the crossing: so the outline of a ball resting in a cup of its own sphere, which runs along the
  // cup's silhouette below the rim.
  const CrossingSteps separate = StepWith(StepRule::kSeparate, first, second, place);
  if (separate.IsConverged()) return separate;
  const CrossingSteps joint = StepWith(StepRule::kJoint, first, second, place);
  return joint.IsConverged() || joint.lastDistance < separate.lastDistance ? joint : separate;
}

CrossingSteps FindCrossing(const CurveSpan& first, const CurveSpan& second, const CurvePlace& start) {
  const CrossingSteps fromStart = StepCrossing(first, second, start);
  if (fromStart.IsConverged()) return fromStart;
  CrossingSteps found = SearchAroundStart(first, second).Search(start, fromStart);
  found.firstDistance = fromStart.firstDistance;
  return found;
}

bool RefineCrossing(const NOXcSedge& stretch, const NOXcSedge& other, CrossingParams& crossing) {
  if (stretch.owner->IsStraight() && other.owner->IsStraight()) return true;
  const CurveSpan first = SpanOf(ParamRange::Reaching(stretch, crossing.param));
  const CurveSpan second = SpanOf(ParamRange::Reaching(other, crossing.otherParam));

  const CrossingSteps result = FindCrossing(
      first, second, {first.Clamp(crossing.param.GetParam()), second.Clamp(crossing.otherParam.GetParam())});

  // Any point of a curve coincides with itself, and that is no crossing.
  const bool metItself =
      stretch.owner == other.owner && std::abs(result.place.x - result.place.y) < stretch.ParamTolerance();
  if (!metItself) crossing = {first.Param(result.place.x), second.Param(result.place.y)};
  return result.IsConverged();
}

std::optional<CrossingParams> ShootCrossing(const NOXcHedge& edge, const NOXcHedge& other,
                                            const CrossingParams& start) {
  const NOXMABCrvLimits first = ParamRange::OfEdge(edge);
  const NOXMABCrvLimits second = ParamRange::OfEdge(other);
  NOXcShootingCrvCrv system(*edge.Curve(), *other.Curve(), TheView().FrameAt(edge.PointAt(start.param)), Tol10());
  const auto place =
      system.Solve({start.param.GetParam(), start.otherParam.GetParam()}, {first.GetLowGlobal(), second.GetLowGlobal()},
                   {first.GetHighGlobal(), second.GetHighGlobal()});
  if (!place) return std::nullopt;
  return CrossingParams{{place->x, start.param}, {place->y, start.otherParam}};
}
