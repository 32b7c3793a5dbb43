#include "host/pcurves/inverted_shape.h"

#include <algorithm>

#include "host/services/messages.h"
#include "host/services/planted_faults.h"

namespace {

/// The fraction of a path, next to a pole, whose track is extrapolated.
constexpr double kPolarFraction = 1e-4;
/// How far the track may depart from a parabola between two guide points, as a fraction of a parameter's scale.
constexpr double kGuideTolerance = 1e-4;
/// The shortest step, as a fraction of the path. Only a jump in the track needs it.
constexpr double kShortestStep = 1e-9;
constexpr size_t kMostGuidePoints = 1'000'000;
/// How many guide points a track may take for each sample of its path. The gallery's tracks take at most 2.3; one
/// that takes many more winds far through the parameter plane, as that of a spline whose control point was moved far
/// off does, and following it to the end took minutes.
constexpr size_t kGuidePointsPerSample = 64;
/// The least bound, for paths of few samples, such as a line across a spline surface.
constexpr size_t kLeastGuideBound = 1000;

size_t guide_bound(const CoedgePath& path) {
  return std::clamp(kGuidePointsPerSample * path.sample_params(path.range()).size(), kLeastGuideBound,
                    kMostGuidePoints);
}

/// After a Gauss-Newton step of this length in model space the error is of the order of its square.
constexpr double kFinalStep = 1e-5;
constexpr int kMostPolishingSteps = 4;

/// The foot of `point` from a guess that is already close, if a few steps reach it.
std::optional<NOXpar_pos> polish(const surface& shape, const NOXposition& point, NOXpar_pos uv) {
  for (int i = 0; i < kMostPolishingSteps; ++i) {
    const surface_point at = shape.eval(uv, 1);
    const NOXpar_vec step = param_displacement(at, point - at.point);
    uv = uv + step;
    if ((step.du * at.du + step.dv * at.dv).is_zero(kFinalStep)) return uv;
  }
  return std::nullopt;
}

/// Whether the two derivatives account for the way from `a` to `b`, so that nothing happens unseen in between.
bool is_smooth_step(const FaceChart& chart, const pcurve_point& a, const pcurve_point& b) {
  const NOXpar_vec error = b.position - a.position - 0.5 * (b.t - a.t) * (a.derivative + b.derivative);
  return !(std::abs(error.du) > kGuideTolerance * chart.scale(par_axis::kU) ||
           std::abs(error.dv) > kGuideTolerance * chart.scale(par_axis::kV));
}

/// The end of a track that goes on from `last` straight into a pole.
pcurve_point polar_point(const pcurve_point& last, double t, const Pole& pole) {
  const double step = t - last.t;
  pcurve_point end{t, last.position + step * last.derivative, last.derivative};
  end.position[pole.axis] = pole.value;
  end.derivative[pole.axis] = 2 * (pole.value - last.position[pole.axis]) / step - last.derivative[pole.axis];
  return end;
}

pcurve_point cubic_between(const pcurve_point& a, const pcurve_point& b, double t) {
  const double width = b.t - a.t;
  const double s = (t - a.t) / width;
  const NOXpar_vec mean = 1 / width * (b.position - a.position);
  const NOXpar_vec cubic = a.derivative + b.derivative - 2 * mean;
  const NOXpar_vec square = mean - a.derivative - cubic;
  return {t, a.position + (t - a.t) * (a.derivative + s * (square + s * cubic)),
          a.derivative + s * (2 * square + 3 * s * cubic)};
}

}  // namespace

NOXpar_pos find_foot(const surface& shape, const NOXposition& point, const NOXpar_pos& guess) {
  const NOXpar_pos foot = shape.param_near(point, guess);
  return shape.type() == surface_type::kSpline ? polish(shape, point, foot).value_or(foot) : foot;
}

InvertedShape::InvertedShape(const FaceChart& chart, CoedgePath path, const PathPoles& poles, const pcurve_point& seed)
    : surface_(chart.shape()), path_(std::move(path)), mostGuidePoints_(guide_bound(path_)), guide_{seed} {
  follow(chart, path_.range().start_pt(), poles.start);
  std::reverse(guide_.begin(), guide_.end());
  follow(chart, path_.range().end_pt(), poles.end);
  invertible_ = {poles.start ? guide_[1].t : -NOXinterval::kUnbounded,
                 poles.end ? guide_[guide_.size() - 2].t : NOXinterval::kUnbounded};
}

/// Extends the guide from its last point to one end of the path.
void InvertedShape::follow(const FaceChart& chart, double end, const Pole* pole) {
  const double from = guide_.back().t;
  const double to = pole ? end - std::copysign(kPolarFraction * path_.range().length(), end - from) : end;
  std::vector<double> params = path_.sample_params({from, to});
  if (to < from) std::reverse(params.begin(), params.end());
  for (const double t : params) advance_to(chart, t);
  if (pole) guide_.push_back(polar_point(guide_.back(), end, *pole));
}

void InvertedShape::advance_to(const FaceChart& chart, double t) {
  double step = t - guide_.back().t;
  while (guide_.back().t != t) {
    if (guide_.size() > mostGuidePoints_) sys_error(ApiError::kBadGeometry);
    const pcurve_point last = guide_.back();
    // A step that would leave less than half of itself to go takes the rest along.
    const double next = std::abs(t - last.t) < 1.5 * std::abs(step) ? t : last.t + step;
    const curve_point at = path_.eval(next);
    const NOXpar_pos uv = foot_from_guide(at.point, last.position + (next - last.t) * last.derivative);
    const pcurve_point point{next, uv, param_displacement(surface_->eval(uv, 1), at.first)};
    if (is_smooth_step(chart, last, point) || std::abs(step) < kShortestStep * path_.range().length()) {
      guide_.push_back(point);
      step *= 2;
    } else {
      step = (next - last.t) / 2;
    }
  }
}

pcurve_point InvertedShape::guide_at(double t) const {
  const auto isBefore = [](double param, const pcurve_point& point) { return param < point.t; };
  const auto after = std::upper_bound(guide_.begin() + 1, guide_.end() - 1, t, isBefore);
  return cubic_between(after[-1], *after, path_.range().clamp(t));
}

NOXpar_pos InvertedShape::foot_from_guide(const NOXposition& point, const NOXpar_pos& guess) const {
  if (surface_->type() == surface_type::kSpline) {
    if (const std::optional<NOXpar_pos> foot = polish(*surface_, point, guess)) return *foot;
  }
  return find_foot(*surface_, point, guess);
}

NOXpar_pos InvertedShape::position(double t) const {
  CountGeometryEvaluation();
  const NOXpar_pos guess = guide_at(t).position;
  return invertible_.contains(t) ? foot_from_guide(path_.position(t), guess) : guess;
}

pcurve_point InvertedShape::eval(double t) const {
  CountGeometryEvaluation();
  const pcurve_point guess = guide_at(t);
  if (!invertible_.contains(t)) return guess;
  const curve_point at = path_.eval(t);
  const NOXpar_pos uv = foot_from_guide(at.point, guess.position);
  return {t, uv, param_displacement(surface_->eval(uv, 1), at.first)};
}

std::vector<pcurve_point> InvertedShape::sketch(const NOXinterval& range) const {
  const NOXinterval inner = range.enlarged(-kShortestStep * range.length());
  std::vector<pcurve_point> points{eval(range.start_pt())};
  for (const pcurve_point& point : guide_) {
    if (inner.contains(point.t)) points.push_back(point);
  }
  points.push_back(eval(range.end_pt()));
  return points;
}
