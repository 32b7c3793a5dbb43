/*
 * Finds the point of a curve or surface locally nearest to a given point by damped Newton steps.
 * One loop, descend, serves both: a stepper proposes the next parameters and measures how far a
 * step travels in space, and parameter_bounds keeps each parameter in its range or limits its
 * stride when periodic. Each step is accepted only once its point is no further away, within
 * rounding, so the outcome depends on the start. The caller's start is admitted to the range
 * before the loop begins.
 */
#include "host/geometry/nearest_point.h"

namespace {

constexpr int kMaxIterations = 50;
constexpr int kMaxHalvings = 12;
/// For a point on the shape, which is the usual case, second derivatives add nothing to the speed of convergence.
constexpr int kFirstOrderIterations = 4;
/// Convergence is quadratic: after a step of this fraction of the size only rounding is left.
constexpr double kLastStep = 1e-9;
constexpr double kRounding = 1e-13;
constexpr double kLongestStepInPeriods = 0.25;

/// Where one parameter may go.
struct parameter_bounds {
  NOXinterval range;
  double period;

  double admit(double value) const { return period == 0 ? range.clamp(value) : value; }
  double advance(double from, double step) const {
    if (period == 0) return range.clamp(from + step);
    // With a period of 2 pi, a step of 3 is cut to about 1.57. The sum is not wrapped, so the
    // parameter stays continuous with the start.
    return from + std::clamp(step, -kLongestStepInPeriods * period, kLongestStepInPeriods * period);
  }
  bool blocks(double from, double step) const {
    // True when the parameter already sits on an end of its range and the step points outward. A
    // periodic parameter has no ends to stop at.
    return period == 0 && (step < 0 ? from <= range.start_pt() : step > 0 && from >= range.end_pt());
  }
};

/// Newton's step along one parameter; the projection on the tangent where the distance is not convex.
double step_along(const NOXvector& first, const NOXvector& second, const NOXvector& gap) {
  const double speedSquared = first.len_sq();
  // Where the tangent vanishes there is no direction to move in, and dividing by its square would
  // fail.
  if (speedSquared == 0) return 0;
  // This is the second derivative of half the squared distance. On a unit circle, with a gap of
  // 1.5 toward the centre, it is 1 - 1.5 = -0.5; the step then divides by the squared speed
  // instead, so that it still leads downhill.
  const double bend = speedSquared - dot(second, gap);
  return dot(first, gap) / (bend > 0 ? bend : speedSquared);
}

struct curve_stepper {
  parameter_bounds bounds;

  double next(double t, const curve_point& at, const NOXvector& gap) const {
    return bounds.advance(t, step_along(at.first, at.second, gap));
  }
  static double travel(const curve_point& at, double step) { return std::abs(step) * at.first.len(); }
};

struct surface_stepper {
  parameter_bounds u;
  parameter_bounds v;

  NOXpar_pos next(const NOXpar_pos& uv, const surface_point& at, const NOXvector& gap) const {
    NOXpar_vec step = free_step(at, gap);
    // The two parts of a free step are solved together. Clamping one of them alone would leave the
    // other computed for a move that does not happen.
    if (u.blocks(uv.u, step.du) || v.blocks(uv.v, step.dv)) step = step_along_border(uv, at, gap);
    return {u.advance(uv.u, step.du), v.advance(uv.v, step.dv)};
  }
  static double travel(const surface_point& at, const NOXpar_vec& step) {
    return (step.du * at.du + step.dv * at.dv).len();
  }

  static NOXpar_vec free_step(const surface_point& at, const NOXvector& gap) {
    constexpr double kWellConditioned = 1e-12;
    const double uu = at.du.len_sq() - dot(at.duu, gap);
    const double uv = dot(at.du, at.dv) - dot(at.duv, gap);
    const double vv = at.dv.len_sq() - dot(at.dvv, gap);
    const double determinant = uu * vv - uv * uv;
    // Only a clearly positive definite matrix gives a step toward a minimum. Comparing the
    // determinant with the square of the trace makes the test independent of the unit of length.
    if (uu <= 0 || determinant <= kWellConditioned * (uu + vv) * (uu + vv)) return param_displacement(at, gap);
    const double alongU = dot(at.du, gap);
    const double alongV = dot(at.dv, gap);
    return {(vv * alongU - uv * alongV) / determinant, (uu * alongV - uv * alongU) / determinant};
  }

  /// The better of the two steps that change one parameter only.
  NOXpar_vec step_along_border(const NOXpar_pos& uv, const surface_point& at, const NOXvector& gap) const {
    // The step is measured after advance has limited it, so a direction blocked by the border
    // counts as no travel and the other is chosen.
    const NOXpar_vec inU{u.advance(uv.u, step_along(at.du, at.duu, gap)) - uv.u, 0};
    const NOXpar_vec inV{0, v.advance(uv.v, step_along(at.dv, at.dvv, gap)) - uv.v};
    return travel(at, inU) >= travel(at, inV) ? inU : inV;
  }
};

/// Newton's method on the distance, with every step halved until it leads no further away.
template <class Shape, class Stepper, class Parameter>
Parameter descend(const Shape& shape, const Stepper& stepper, const NOXposition& point, Parameter current,
                  double size) {
  const double noise = kRounding * (size + point.from_origin().len());
  auto at = shape.eval(current, 1);
  for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
    const NOXvector gap = point - at.point;
    if (!gap.is_finite()) break;
    Parameter next = stepper.next(current, at, gap);
    // The remaining step is too small to matter, so it is taken without evaluating the shape
    // again.
    if (Stepper::travel(at, next - current) <= kLastStep * size + noise) return next;

    // Each evaluation feeds the following step: the first four steps use first derivatives only,
    // and the fifth is the first to use second ones.
    const int order = iteration < kFirstOrderIterations ? 1 : 2;
    at = shape.eval(next, order);
    for (int halvings = 0; !same_point(at.point, point, gap.len() + noise); ++halvings) {
      // After 12 halvings the step is 1/4096 of its first length; if even that leads further away,
      // the current parameters are the result.
      if (halvings == kMaxHalvings) return current;
      next = current + 0.5 * (next - current);
      at = shape.eval(next, order);
    }
    current = next;
  }
  return current;
}

}  // namespace

double descend_to_nearest(const curve& shape, const NOXposition& point, double start, double size) {
  const curve_stepper stepper{{shape.param_range(), shape.param_period()}};
  return descend(shape, stepper, point, stepper.bounds.admit(start), size);
}

NOXpar_pos descend_to_nearest(const surface& shape, const NOXposition& point, const NOXpar_pos& start, double size) {
  const NOXpar_box range = shape.param_range();
  const surface_stepper stepper{{range.u_range(), shape.param_period_u()}, {range.v_range(), shape.param_period_v()}};
  return descend(shape, stepper, point, NOXpar_pos{stepper.u.admit(start.u), stepper.v.admit(start.v)}, size);
}

NOXpar_pos equivalent_near(const surface& shape, const NOXpar_pos& found, const NOXpar_pos& guess) {
  // At a pole one parameter does not affect the point, so the value found for it is arbitrary and
  // the guess's own is kept.
  return {shape.singular_v(found.v) ? guess.u : nearest_equivalent(found.u, guess.u, shape.param_period_u()),
          shape.singular_u(found.u) ? guess.v : nearest_equivalent(found.v, guess.v, shape.param_period_v())};
}
