/*
 * Evaluates a rational B-spline curve and finds the parameters of points on it. The constructor
 * checks the input and then converts each knot span into a polynomial in homogeneous coordinates,
 * kept in `evaluation_data`. An evaluation locates the span, runs Horner's rule on its
 * coefficients and divides by the weight. Inverse queries descend from a guess or from a grid of
 * starting points, and that grid is built only when first needed.
 */
#include "host/geometry/spline_curve.h"

#include <mutex>
#include <optional>

#include "host/geometry/invalid_geometry.h"
#include "host/geometry/spline_search.h"
#include "host/geometry/spline_spans.h"
#include "host/services/planted_faults.h"

// Members are initialised in the order of declaration, and `spans` reads `anchor` and `size`, so
// these must stay ahead of it. A curve that has shrunk to a point does not count as closed,
// although its ends coincide.
struct spline_curve::evaluation_data {
  explicit evaluation_data(const spline_curve& owner)
      : shape(owner),
        anchor(owner.controlPoints.front().position),
        size(hull_bound(owner.controlPoints).diagonal().len()),
        spans(owner.basis, size > NOXresabs && same_point(anchor, owner.controlPoints.back().position)) {
    std::vector<weighted_point> points;
    for (const control_point& point : owner.controlPoints) points.push_back(weighted_point::of(point, anchor));
    for (int span = 0; span < spans.count(); ++span) {
      append_span_polynomial(std::span(points).subspan(spans.first_control_point(span), owner.basis.degree + 1),
                             spans.basis_polynomials(span), coefficients);
    }
  }

  template <int kOrder>
  curve_point eval(double t) const {
    const int degree = shape.basis.degree;
    const auto [span, s, scale] = spans.locate(t);
    const auto sum = horner_sum<kOrder>::of(&coefficients[span * (degree + 1)], degree, s);

    const double reciprocal = 1 / sum.value.w;
    const NOXvector offset = reciprocal * sum.value.xyz();
    curve_point at{anchor + offset, {}, {}};
    if constexpr (kOrder >= 1) {
      // The quotient rule for P = X / w: P' = (X' - w' P) / w, and P'' / 2 = (X'' / 2 - w'' P / 2
      // - w' P') / w. Both are taken by the local parameter, so `scale` enters once for each order
      // of derivative.
      const NOXvector first = reciprocal * sum.first.relative_to(offset);
      at.first = scale * first;
      if constexpr (kOrder >= 2) {
        at.second = 2 * scale * scale * reciprocal * (sum.halfSecond.relative_to(offset) - sum.first.w * first);
      }
    }
    return at;
  }

  const spline_search<curve, double>& search() const {
    // The grid points are evaluated through the curve itself, which costs time that plain
    // evaluation never has to pay. `call_once` lets concurrent first callers share one
    // construction.
    std::call_once(searchMade, [this] {
      const std::vector<double> row = spans.search_parameters();
      lazySearch.emplace(shape, row, row.size(), size);
    });
    return *lazySearch;
  }

  const spline_curve& shape;
  NOXposition anchor;
  double size;
  spline_spans spans;
  std::vector<weighted_point> coefficients;  ///< For each span, by ascending power.
  mutable std::once_flag searchMade;
  mutable std::optional<spline_search<curve, double>> lazySearch;
};

spline_curve::spline_curve(spline_basis knots, std::vector<control_point> points)
    : basis(std::move(knots)), controlPoints(std::move(points)) {
  // This must precede the evaluation data, which reads the first control point and indexes the
  // points by knot span.
  require_valid_geometry(basis.is_valid() && std::ssize(controlPoints) == basis.size() && are_valid(controlPoints));
  data_ = std::make_unique<evaluation_data>(*this);
}

spline_curve::~spline_curve() = default;

curve_point spline_curve::eval(double t, int order) const {
  CountGeometryEvaluation();
  if (order == 0) return data_->eval<0>(t);
  return order == 1 ? data_->eval<1>(t) : data_->eval<2>(t);
}

double spline_curve::param_period() const { return data_->spans.period(); }

double spline_curve::param(const NOXposition& point) const {
  return data_->spans.wrapped(data_->search().nearest(point));
}

double spline_curve::param_near(const NOXposition& point, double guess) const {
  const double local = descend_to_nearest(*this, point, guess, data_->size);
  const double gap = distance(eval_position(local), point);
  const double global = gap > kSuspiciousGap ? param(point) : local;
  // The global result wins only if it is nearer by more than `NOXresabs`; otherwise the local one
  // stays, as it belongs to the branch of the guess.
  const bool wasTrapped = global != local && distance(eval_position(global), point) < gap - NOXresabs;
  return nearest_equivalent(wasTrapped ? global : local, guess, param_period());
}

NOXbox spline_curve::bound(const NOXinterval& range) const {
  if (range.empty()) return {};
  const auto [first, last] = data_->spans.control_points_over(range);
  // The weights are positive, so the curve over the range lies in the hull of the control points
  // that act there. The box may be larger than the curve.
  return hull_bound(std::span(controlPoints).subspan(first, last - first + 1));
}

curve_ptr spline_curve::transformed(const NOXtransf& placement) const {
  return std::make_shared<spline_curve>(basis, transformed_points(controlPoints, placement));
}
