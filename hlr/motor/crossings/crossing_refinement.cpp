#include "hlr/motor/crossings/crossing_refinement.h"

#include "hlr/motor/crossings/param_range.h"
#include "hlr/motor/solvers/shooting.h"

namespace {

constexpr int kMostSteps = 20;
constexpr int kMostFailures = 3;
constexpr double kFirstSearchStep = 0.05;  ///< Of each range.
constexpr double kParallelSine = 0.01;

/// A global parameter on each of the two curves.
using Place = NOXMABMath2DPoint;

/// How two points of the curves lie to each other, all of it across the line of sight of the first.
struct Gap {
  double SquareDistance() const { return offset.SquareNorm(); }
  bool IsClosed() const { return SquareDistance() <= Tol2(); }

  NOXMABMathVector offset;
  NOXMABMathVector firstTangent;
  NOXMABMathVector secondTangent;
  NOXMABMathVector toEye;
};

struct Attempt {
  bool IsConverged() const { return squareDistance <= Tol2(); }

  Place place;
  double squareDistance;
};

/// The step along `tangent` that comes nearest to `offset`.
double StepTowards(const NOXMABMathVector& offset, const NOXMABMathVector& tangent) {
  return tangent.SquareNorm() > NOXcTolerances::ZeroTol ? Dot(tangent, offset) / tangent.SquareNorm() : 0;
}

/// To where the two tangents cross. Where they are nearly parallel, each point goes halfway towards the other.
NOXMABMath2DVector StepAcross(const Gap& gap) {
  const auto area = [&](const NOXMABMathVector& a, const NOXMABMathVector& b) { return Dot(Cross(a, b), gap.toEye); };
  const double turn = area(gap.firstTangent, gap.secondTangent);
  if (Square(turn) > Square(kParallelSine) * gap.firstTangent.SquareNorm() * gap.secondTangent.SquareNorm()) {
    return {area(gap.offset, gap.secondTangent) / turn, area(gap.offset, gap.firstTangent) / turn};
  }
  return {StepTowards(gap.offset, gap.firstTangent) / 2, -StepTowards(gap.offset, gap.secondTangent) / 2};
}

class Refinement {
 public:
  Refinement(const ParamRange& first, const ParamRange& second) : first_(first), second_(second) {}

  Place Clamp(const Place& place) const { return {first_.Clamp(place.x), second_.Clamp(place.y)}; }

  /// Steps for as long as the distance falls.
  Attempt StepCrossing(Place place) const {
    Gap gap = CrossDistance(place);
    for (int steps = 0; steps < kMostSteps && !gap.IsClosed(); ++steps) {
      const NOXMABMath2DVector step = StepAcross(gap);
      const Place next = Clamp({place.x + Limited(step.x, first_), place.y + Limited(step.y, second_)});
      const Gap nextGap = CrossDistance(next);
      if (nextGap.SquareDistance() >= gap.SquareDistance()) break;
      place = next;
      gap = nextGap;
    }
    return {place, gap.SquareDistance()};
  }

  /// Starts afresh from the corners of a shrinking box about the best place so far.
  Attempt SearchAround(Place centre, Attempt best) const {
    NOXMABMath2DVector reach(kFirstSearchStep * first_.Width(), kFirstSearchStep * second_.Width());
    for (int steps = 0, failures = 0; steps < kMostSteps && failures < kMostFailures; ++steps) {
      const Attempt corner = BestCorner(centre, reach);
      if (corner.IsConverged()) return corner;
      if (corner.squareDistance < best.squareDistance - Tol2()) {
        best = corner;
        centre = corner.place;
        continue;
      }
      ++failures;
      reach *= 0.5;
      if (reach.x <= first_.stretch.ParamTolerance() && reach.y <= second_.stretch.ParamTolerance()) break;
    }
    return best;
  }

 private:
  static double Limited(double step, const ParamRange& range) {
    return std::clamp(step, -range.Width() / 2, range.Width() / 2);
  }

  static NOXMABCrvEvalLocal Evaluate(const ParamRange& range, double value) {
    return range.stretch.owner->Curve()->Eval(range.Param(value), kCrvPoint | kCrvFirstDerivative);
  }

  Gap CrossDistance(const Place& place) const {
    const NOXMABCrvEvalLocal first = Evaluate(first_, place.x);
    const NOXMABCrvEvalLocal second = Evaluate(second_, place.y);
    const NOXMABMathVector toEye = TheView().DirectionAt(first.GetPoint());
    const double scale = TheView().Magnification(second.GetPoint(), first.GetPoint());
    return {.offset = scale * Across(second.GetPoint() - first.GetPoint(), toEye),
            .firstTangent = Across(first.GetFirstDerivative(), toEye),
            .secondTangent = scale * Across(second.GetFirstDerivative(), toEye),
            .toEye = toEye};
  }

  Attempt BestCorner(const Place& centre, const NOXMABMath2DVector& reach) const {
    std::optional<Attempt> best;
    for (const double x : {centre.x - reach.x, centre.x + reach.x}) {
      for (const double y : {centre.y - reach.y, centre.y + reach.y}) {
        const Attempt attempt = StepCrossing(Clamp({x, y}));
        if (attempt.IsConverged()) return attempt;
        if (!best || attempt.squareDistance < best->squareDistance) best = attempt;
      }
    }
    return *best;
  }

  const ParamRange& first_;
  const ParamRange& second_;
};

}  // namespace

bool RefineCrossing(const NOXcSedge& stretch, const NOXcSedge& other, CrossingParams& crossing) {
  if (stretch.owner->IsStraight() && other.owner->IsStraight()) return true;
  const ParamRange first = ParamRange::Reaching(stretch, crossing.param);
  const ParamRange second = ParamRange::Reaching(other, crossing.otherParam);
  const Refinement refinement(first, second);

  const Place start = refinement.Clamp({crossing.param.GetParam(), crossing.otherParam.GetParam()});
  Attempt result = refinement.StepCrossing(start);
  if (!result.IsConverged()) result = refinement.SearchAround(start, result);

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
