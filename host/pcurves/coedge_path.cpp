/*
 * Treats a coedge's curve as a path in the coedge's own direction, corrected to meet two given end
 * points, and picks parameters at which to sample it. The correction is linear in the parameter.
 * Sampling follows the knots of a spline and equal steps on other curves.
 */
#include "host/pcurves/coedge_path.h"

#include <numbers>

#include "host/geometry/spline_curve.h"

namespace {

constexpr double kAngularStep = std::numbers::pi / 8;
constexpr double kMostAngularSteps = 1e6;
/// A spline gets about this many samples at least, and a few in each of its spans.
constexpr int kLeastSplineSteps = 16;
constexpr int kLeastStepsPerSpan = 2;

/// The ends of `over` and the knots between them, in whatever period.
std::vector<double> knots_over(const spline_curve& spline, const NOXinterval& over) {
  const double period = spline.param_period();
  const double margin = NOXresnor * over.length();
  const std::vector<double> breaks = spline.basis.breaks();
  // The whole periods that bring the first knot to or just below the start. With knots 0, 4, 7,
  // 10, period 10 and `over` = [8, 15] the shift is 0, then 10, giving 8, 10, 14, 15. Two shifts
  // suffice while `over` is no longer than a period. Without a period the second pass adds
  // nothing.
  const double firstShift = period == 0 ? 0 : period * std::floor((over.start_pt() - breaks.front()) / period);
  std::vector<double> knots{over.start_pt()};
  for (const double shift : {firstShift, firstShift + period}) {
    for (const double knot : breaks) {
      if (knot + shift > knots.back() + margin && knot + shift < over.end_pt() - margin) knots.push_back(knot + shift);
    }
  }
  knots.push_back(over.end_pt());
  return knots;
}

std::vector<double> subdivided(const std::vector<double>& params, int steps) {
  std::vector<double> finer;
  finer.reserve((params.size() - 1) * steps + 1);
  for (size_t i = 1; i < params.size(); ++i) {
    const double step = (params[i] - params[i - 1]) / steps;
    for (int j = 0; j < steps; ++j) finer.push_back(params[i - 1] + j * step);
  }
  // Pushed as given rather than computed, so the last parameter is exact. Parameters 0, 1, 3 in 2
  // steps give 0, 0.5, 1, 2, 3.
  finer.push_back(params.back());
  return finer;
}

std::vector<double> curve_samples(const curve& shape, const NOXinterval& over) {
  if (shape.type() == curve_type::kSpline) {
    const std::vector<double> knots = knots_over(static_cast<const spline_curve&>(shape), over);
    // Five spans get 16 / 5 = 3 steps each; twenty spans would get 0 and are raised to 2.
    return subdivided(knots, std::max(kLeastStepsPerSpan, kLeastSplineSteps / static_cast<int>(knots.size() - 1)));
  }
  const double steps = shape.type() == curve_type::kStraight ? 0 : std::ceil(over.length() / kAngularStep);
  // A straight line is raised to 2 steps, so it still has a middle sample; a range of 2 pi gets
  // 16. The upper limit also keeps the cast within an int.
  return subdivided({over.start_pt(), over.end_pt()}, static_cast<int>(std::clamp(steps, 2.0, kMostAngularSteps)));
}

}  // namespace

CoedgePath::CoedgePath(const COEDGE& coedge, const NOXposition& start, const NOXposition& end)
    : curve_(coedge.edge()->geometry()->shape()), sign_(coedge.sign_along_curve()), range_(coedge.param_range()) {
  const NOXvector startGap = start - curve_->eval_position(sign_ * range_.start_pt());
  const NOXvector endGap = end - curve_->eval_position(sign_ * range_.end_pt());
  // With gaps 0.1 and 0.3 over [2, 6] the drift is 0.05 and the offset 0, which gives 0.1 at 2 and
  // 0.3 at 6.
  if (range_.length() > 0) drift_ = (endGap - startGap) / range_.length();
  offset_ = startGap - range_.start_pt() * drift_;
  // A linear correction is longest at one of its ends.
  bend_ = std::max(startGap.len(), endGap.len());
}

curve_point CoedgePath::eval(double t) const {
  const curve_point at = curve_->eval(sign_ * t, 1);
  // The sign comes from the chain rule, as the curve is evaluated at `sign_ * t`; the drift is the
  // correction's own derivative.
  return {at.point + (offset_ + t * drift_), sign_ * at.first + drift_, {}};
}

std::vector<double> CoedgePath::sample_params(const NOXinterval& over) const {
  if (sign_ > 0) return curve_samples(*curve_, over);
  // Against the curve, [2, 5] is sampled as [-5, -2]; reversing and negating make it ascend from 2
  // to 5.
  std::vector<double> params = curve_samples(*curve_, -over);
  std::reverse(params.begin(), params.end());
  for (double& t : params) t = -t;
  return params;
}
