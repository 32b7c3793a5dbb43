// The last resort for a crossing that does not converge: bring its two points into line with the view.

#include <array>

#include "hlr/motor/crossings/crossing_refinement.h"
#include "hlr/motor/crossings/param_range.h"
#include "hlr/motor/view/view.h"

namespace {

// All fixed by the method. The alignment is the length of the difference between the unit vector to the eye and the
// unit vector from the point behind to the point in front: about the angle between them in radians when small, 2 when
// they point apart.
constexpr double kAligned = 0.001;         ///< On one line of sight.
constexpr double kHopeless = 0.8;          ///< So far out of line (about 47 degrees) that the correction is not tried.
constexpr double kClearAngle = 0.01;       ///< Radians between the curves across the view: they cross clearly.
constexpr double kFirstSearchStep = 0.05;  ///< Of the stretch's parameter range.
constexpr int kMostTangentSteps = 100;
constexpr int kMostSearchSteps = 50;

constexpr int kBehind = 0;
constexpr int kInFront = 1;

/// Moves one point at a time, and only when that improves the alignment.
class Alignment {
 public:
  Alignment(const ParamRange& behind, const ParamRange& inFront, const CrossingParams& start)
      : ends_{EndAt(behind, start.param.GetParam()), EndAt(inFront, start.otherParam.GetParam())} {}

  /// 0 when the two points lie on one line of sight, up to 2 when their order is reversed.
  double Error() const { return (ToEye() - UnitVector(Offset())).Norm(); }
  bool IsAligned() const { return Error() < kAligned; }
  CrossingParams Params() const { return {ends_[kBehind].Param(), ends_[kInFront].Param()}; }

  bool CrossesClearly() const {
    const double angle =
        Across(ends_[kBehind].Velocity(), ToEye()).GetAngle(Across(ends_[kInFront].Velocity(), ToEye()));
    return std::min(angle, kPi - angle) > kClearAngle;
  }

  void StepAlongTangent(int end) {
    for (int steps = 0; steps < kMostTangentSteps && !IsAligned(); ++steps) {
      const NOXMABMathVector velocity = ends_[end].Velocity();
      if (velocity.SquareNorm() <= NOXcTolerances::ZeroTol) return;
      const double step = (end == kBehind ? 1 : -1) * Dot(velocity, Across(Offset(), ToEye())) / velocity.SquareNorm();
      if (IsNegligible(end, step) || !TryStep(end, step)) return;
    }
  }

  /// Answers whether the alignment improved.
  bool SearchAlongCurve(int end) {
    bool improved = false;
    double step = kFirstSearchStep * ends_[end].range->Width();
    for (int steps = 0; steps < kMostSearchSteps && !IsAligned() && !IsNegligible(end, step); ++steps) {
      if (TryStep(end, step)) {
        improved = true;
      } else {
        step *= -0.5;
      }
    }
    return improved;
  }

 private:
  struct End {
    NOXMABCrvParam Param() const { return range->Param(value); }
    NOXMABMathVector Velocity() const { return range->stretch.owner->Curve()->EvalFirstDerivative(Param()); }

    const ParamRange* range;
    double value;
    NOXMABMathPoint point;
  };

  static End EndAt(const ParamRange& range, double value) {
    value = range.Clamp(value);
    return {&range, value, range.stretch.PointAt(range.Param(value))};
  }

  NOXMABMathVector Offset() const { return ends_[kInFront].point - ends_[kBehind].point; }
  NOXMABMathVector ToEye() const { return TheView().DirectionAt(Middle(ends_[kBehind].point, ends_[kInFront].point)); }

  bool IsNegligible(int end, double step) const { return std::abs(step) < ends_[end].range->stretch.ParamTolerance(); }

  bool TryStep(int end, double step) {
    const double errorBefore = Error();
    const End before = std::exchange(ends_[end], EndAt(*ends_[end].range, ends_[end].value + step));
    if (Error() < errorBefore) return true;
    ends_[end] = before;
    return false;
  }

  std::array<End, 2> ends_;
};

}  // namespace

bool AlignWithView(const NOXcSedge& stretch, const NOXcSedge& other, CrossingParams& crossing) {
  const ParamRange behind(stretch);
  const ParamRange inFront = ParamRange::Reaching(other, crossing.otherParam);
  Alignment alignment(behind, inFront, crossing);
  if (alignment.Error() > kHopeless) return false;

  if (!alignment.IsAligned() || !alignment.CrossesClearly()) {
    alignment.StepAlongTangent(kBehind);
    alignment.StepAlongTangent(kInFront);
    for (int rounds = 0; rounds < kMostSearchSteps && alignment.SearchAlongCurve(kBehind); ++rounds) {
      alignment.SearchAlongCurve(kInFront);
    }
  }
  crossing = alignment.Params();
  return true;
}
