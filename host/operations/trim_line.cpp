#include "host/operations/trim_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/geometry/analytic_surfaces.h"
#include "host/math/resolutions.h"
#include "host/topology/geometry_entities.h"

namespace {

/// Samples over the range of a curve that has no closed form; enough to see each turn of a spline's span.
constexpr int kSamples = 256;

double Across(const curve& shape, double t, const NOXposition& root, const NOXunit_vector& across) {
  return dot(shape.eval_position(t) - root, across);
}

std::vector<double> StraightCrossings(const straight& line, const NOXposition& root, const NOXunit_vector& across) {
  const double rate = dot(line.direction, across);
  if (std::abs(rate) <= NOXresnor * line.direction.len()) return {};
  return {-dot(line.root - root, across) / rate};
}

/// a cos t + b sin t + c = 0, for t in the base period of the ellipse.
std::vector<double> EllipseCrossings(const ellipse& shape, const NOXposition& root, const NOXunit_vector& across) {
  const double a = dot(shape.majorAxis, across);
  const double b = dot(shape.minorAxis, across);
  const double c = dot(shape.centre - root, across);
  const double amplitude = std::hypot(a, b);
  if (amplitude < NOXresabs || std::abs(c) > amplitude + NOXresabs) return {};
  const double phase = std::atan2(b, a);
  const double ratio = std::clamp(-c / amplitude, -1.0, 1.0);
  if (std::abs(std::abs(c) - amplitude) <= NOXresabs) return {phase + std::acos(ratio)};  // A touch.
  const double half = std::acos(ratio);
  return {phase - half, phase + half};
}

/// Sign changes, refined by bisection, and touches: the minima of |f| that come within `NOXresabs` of 0.
std::vector<double> SampledCrossings(const curve& shape, const NOXinterval& range, const NOXposition& root,
                                     const NOXunit_vector& across) {
  const auto f = [&](double t) { return Across(shape, t, root, across); };
  std::vector<double> roots;
  double previousT = range.start_pt(), previous = f(previousT);
  double beforeT = previousT, before = previous;
  for (int i = 1; i <= kSamples; ++i) {
    const double t = range.interpolate(static_cast<double>(i) / kSamples);
    const double value = f(t);
    if ((previous < 0) != (value < 0)) {
      double low = previousT, high = t, atLow = previous;
      for (int step = 0; step < 60; ++step) {
        const double mid = 0.5 * (low + high);
        if ((f(mid) < 0) == (atLow < 0)) {
          low = mid;
          atLow = f(mid);
        } else {
          high = mid;
        }
      }
      roots.push_back(0.5 * (low + high));
    } else if (i >= 2 && (before < 0) == (previous < 0) && std::abs(previous) < std::abs(before) &&
               std::abs(previous) <= std::abs(value)) {
      // A minimum of |f| near the sample before, between samples of one sign: golden-section search for a touch.
      double low = beforeT, high = t;
      constexpr double kGolden = 0.6180339887498949;
      for (int step = 0; step < 80; ++step) {
        const double m1 = high - kGolden * (high - low), m2 = low + kGolden * (high - low);
        if (std::abs(f(m1)) < std::abs(f(m2))) {
          high = m2;
        } else {
          low = m1;
        }
      }
      const double touch = 0.5 * (low + high);
      if (std::abs(f(touch)) <= NOXresabs && (f(touch) < 0) == (previous < 0)) roots.push_back(touch);
    }
    beforeT = previousT;
    before = previous;
    previousT = t;
    previous = value;
  }
  return roots;
}

/// The point's position along the line.
double Along(const straight& line, const NOXposition& point) {
  return dot(point - line.root, line.direction) / line.direction.len_sq();
}

/// Where the curve of each coedge of the face meets the line, as parameters of the line.
std::vector<double> BoundaryCrossings(const std::vector<curve_ptr>& curves, const std::vector<NOXinterval>& ranges,
                                      const straight& line, const NOXunit_vector& across) {
  std::vector<double> along;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    for (const double t : line_crossings(*curves[i], ranges[i], line.root, across)) {
      along.push_back(Along(line, curves[i]->eval_position(t)));
    }
  }
  std::ranges::sort(along);
  const double merge = NOXresabs / line.direction.len();
  const auto last = std::unique(along.begin(), along.end(), [&](double a, double b) { return b - a <= merge; });
  along.erase(last, along.end());
  return along;
}

/// Whether a point of the plane lies in the face or on its boundary: the parity of the boundary crossings on one side
/// of a line through it, in a direction that meets the boundary at no vertex and no touch.
bool InFace(const NOXposition& point, const std::vector<curve_ptr>& curves, const std::vector<NOXinterval>& ranges,
            const NOXunit_vector& normal, const NOXunit_vector& start) {
  constexpr int kDirections = 16;
  for (int attempt = 0; attempt < kDirections; ++attempt) {
    // Irrational turns, so that no two directions of a regular outline are met in turn.
    const double angle = 0.5 + attempt * std::numbers::sqrt2;
    const NOXunit_vector direction(std::cos(angle) * start + std::sin(angle) * cross(normal, start));
    const NOXunit_vector across(cross(normal, direction));
    int crossings = 0;
    bool clean = true;
    for (std::size_t i = 0; i < curves.size() && clean; ++i) {
      for (const double t : line_crossings(*curves[i], ranges[i], point, across)) {
        const curve_point at = curves[i]->eval(t, 1);
        const double along = dot(at.point - point, direction);
        if (std::abs(along) <= NOXresabs) return true;  // On the boundary.
        const bool atEnd = !curves[i]->periodic() || ranges[i].length() < curves[i]->param_period() - NOXresnor;
        const bool atVertex = atEnd && (std::abs(t - ranges[i].start_pt()) * at.first.len() <= 10 * NOXresabs ||
                                        std::abs(t - ranges[i].end_pt()) * at.first.len() <= 10 * NOXresabs);
        const bool touch = std::abs(dot(at.first, across)) <= 1e-6 * at.first.len();
        if (atVertex || touch) {
          clean = false;
          break;
        }
        if (along > 0) ++crossings;
      }
    }
    if (clean) return crossings % 2 == 1;
  }
  return false;
}

}  // namespace

std::vector<double> line_crossings(const curve& shape, const NOXinterval& range, const NOXposition& root,
                                   const NOXunit_vector& across) {
  std::vector<double> found;
  if (const auto* line = dynamic_cast<const straight*>(&shape)) {
    found = StraightCrossings(*line, root, across);
  } else if (const auto* conic = dynamic_cast<const ellipse*>(&shape)) {
    found = EllipseCrossings(*conic, root, across);
  } else {
    found = SampledCrossings(shape, range, root, across);
  }
  const double speed = std::max(shape.eval_deriv(range.mid_pt()).len(), NOXresnor);
  const double slack = NOXresabs / speed;
  std::vector<double> inRange;
  for (double t : found) {
    if (shape.periodic()) t = nearest_equivalent(t, range.mid_pt(), shape.param_period());
    if (shape.periodic() && !range.contains(t, slack)) {
      // A range that is not centred on the period may hold the root one period on or back.
      for (const double other : {t - shape.param_period(), t + shape.param_period()}) {
        if (range.contains(other, slack)) t = other;
      }
    }
    if (range.contains(t, slack)) inRange.push_back(t);
  }
  std::ranges::sort(inRange);
  return inRange;
}

std::vector<NOXposition> trim_line_to_face(const straight& line, const FACE& face, const NOXtransf* placement) {
  const auto* flat = face.geometry() ? dynamic_cast<const plane*>(&face.geometry()->equation()) : nullptr;
  if (!flat) sys_error(ApiError::kBadGeometry);
  const NOXunit_vector normal = placement ? flat->normal * *placement : flat->normal;
  std::vector<curve_ptr> curves;
  std::vector<NOXinterval> ranges;
  for (const LOOP* loop : face.loops()) {
    for (const COEDGE* coedge : loop->coedges()) {
      const EDGE* const edge = coedge->edge();
      if (!edge->geometry() || edge->is_point()) continue;
      curves.push_back(placement ? edge->geometry()->equation().transformed(*placement) : edge->geometry()->shape());
      ranges.push_back(edge->curve_range());
    }
  }
  const NOXunit_vector direction(line.direction);
  const NOXunit_vector across(cross(normal, direction));
  const std::vector<double> along = BoundaryCrossings(curves, ranges, line, across);
  std::vector<NOXposition> stretches;
  for (std::size_t i = 1; i < along.size(); ++i) {
    const NOXposition middle = line.eval_position(0.5 * (along[i - 1] + along[i]));
    if (!InFace(middle, curves, ranges, normal, direction)) continue;
    stretches.push_back(line.eval_position(along[i - 1]));
    stretches.push_back(line.eval_position(along[i]));
  }
  return stretches;
}
