/*
 * Splits a knot vector into its spans of non-zero length and supplies the basis functions of each
 * as polynomials in a local parameter. The constructor records the middle, scale and first control
 * point of each span, and the inner breaks by which a parameter is later located. Curves and
 * surfaces combine the basis polynomials with their control points through
 * `append_span_polynomial`, once at construction, and evaluate the resulting coefficients.
 */
#include "host/geometry/spline_spans.h"

namespace {

/// A parameter that rounding has put just beyond an end stays on its side of the seam, which may be a crease.
constexpr double kSeamMarginInPeriods = 1e-9;
constexpr int kMinSearchParameters = 12;

}  // namespace

spline_spans::spline_spans(const spline_basis& basis, bool closed)
    : basis_(basis),
      period_(closed ? basis.range().length() : 0),
      unwrapped_(basis.range().enlarged(kSeamMarginInPeriods * period_)) {
  for (int i = basis.degree; i < basis.size(); ++i) {
    const NOXinterval span(basis.knots[i], basis.knots[i + 1]);
    // Repeated knots make empty spans, which would divide by zero. Degree 2 with knots 0, 0, 0, 1,
    // 1, 3, 3, 3 gives the spans 0 to 1 from control point 0 and 1 to 3 from control point 2, with
    // 1 as the only inner break.
    if (span.length() == 0) continue;
    if (!spans_.empty()) innerBreaks_.push_back(span.start_pt());
    spans_.push_back({span.mid_pt(), 2 / span.length(), i - basis.degree});
  }
}

std::pair<int, int> spline_spans::control_points_over(const NOXinterval& range) const {
  const NOXinterval inBase = range + (wrapped(range.mid_pt()) - range.mid_pt());
  // A range that crosses the seam of a closed spline would need points from both ends, so the
  // whole row is returned instead.
  if (period_ != 0 && !unwrapped_.contains(inBase)) return {0, basis_.size() - 1};
  const auto endSpan = std::lower_bound(innerBreaks_.begin(), innerBreaks_.end(), inBase.end_pt());
  const int first = locate(inBase.start_pt()).span;
  // A range that ends on a knot leaves out the span after it. If it also starts there, `locate`
  // has already chosen that later span, and the maximum keeps `last` from falling below `first`.
  const int last = std::max(first, static_cast<int>(endSpan - innerBreaks_.begin()));
  return {first_control_point(first), first_control_point(last) + basis_.degree};
}

// The Cox-de Boor recurrence, carried out on polynomials in the local parameter.
std::vector<double> spline_spans::basis_polynomials(int span) const {
  const int degree = basis_.degree;
  const int order = degree + 1;
  const auto [middle, scale, firstControlPoint] = spans_[span];
  const double* knots = &basis_.knots[firstControlPoint];

  std::vector<double> functions(order * order);
  functions[degree * order] = 1;
  for (int raised = 1; raised <= degree; ++raised) {
    // The order is essential: j ascends so that function j - 1 has been split before it receives
    // the rest of function j, and the powers descend so that `function[power - 1]` still holds its
    // old value. For degree 1, function 1 becomes 0.5 + 0.5 s and function 0 becomes 0.5 - 0.5 s.
    for (int j = degree - raised + 1; j <= degree; ++j) {
      // Function j keeps the share `constant + slope s` of itself and hands the rest to function j - 1.
      const double support = knots[j + raised] - knots[j];
      const double constant = (middle - knots[j]) / support;
      const double slope = 1 / (scale * support);
      double* function = &functions[j * order];
      for (int power = raised; power >= 0; --power) {
        const double kept = constant * function[power] + (power > 0 ? slope * function[power - 1] : 0);
        function[power - order] += function[power] - kept;
        function[power] = kept;
      }
    }
  }
  return functions;
}

std::vector<double> spline_spans::basis_values(const location& where) const {
  const int order = basis_.degree + 1;
  const std::vector<double> functions = basis_polynomials(where.span);
  std::vector<double> values(order);
  for (int j = 0; j < order; ++j) {
    for (int power = order - 1; power >= 0; --power) values[j] = where.s * values[j] + functions[j * order + power];
  }
  return values;
}

std::vector<double> spline_spans::search_parameters() const {
  // Rounds up, so that few spans still give enough starts: 5 spans of degree 3 get max(3, 16 / 5)
  // = 3 each, at s = -2/3, 0 and 2/3.
  const int perSpan = std::max(basis_.degree, (kMinSearchParameters + count() - 1) / count());
  std::vector<double> parameters;
  for (const knot_span& span : spans_) {
    for (int i = 0; i < perSpan; ++i) parameters.push_back(span.middle + ((2.0 * i + 1) / perSpan - 1) / span.scale);
  }
  return parameters;
}

void append_span_polynomial(std::span<const weighted_point> points, const std::vector<double>& basisPolynomials,
                            std::vector<weighted_point>& coefficients) {
  const size_t order = points.size();
  for (size_t power = 0; power < order; ++power) {
    weighted_point sum;
    for (size_t j = 0; j < order; ++j) sum += basisPolynomials[j * order + power] * points[j];
    coefficients.push_back(sum);
  }
}
