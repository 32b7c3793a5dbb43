#pragma once

#include <span>
#include <utility>
#include <vector>

#include "host/geometry/spline_basis.h"

// Splines are evaluated from one polynomial for each knot span, in powers of a local parameter that runs from -1 to 1.
// Horner's rule then needs no division and no work array, and centring keeps the powers well conditioned.

/// A point in homogeneous coordinates, measured from an anchor on the spline so that far placements lose no digits.
struct alignas(16) weighted_point {
  double x = 0, y = 0, z = 0, w = 0;

  static weighted_point of(const control_point& point, const NOXposition& anchor) {
    const NOXvector offset = point.weight * (point.position - anchor);
    return {offset.x(), offset.y(), offset.z(), point.weight};
  }
  NOXvector xyz() const { return {x, y, z}; }
  /// The same, measured from the point at `offset` instead of from the anchor.
  NOXvector relative_to(const NOXvector& offset) const { return xyz() - w * offset; }
};

inline weighted_point operator+(const weighted_point& a, const weighted_point& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline weighted_point& operator+=(weighted_point& a, const weighted_point& b) { return a = a + b; }
inline weighted_point operator*(double k, const weighted_point& p) { return {k * p.x, k * p.y, k * p.z, k * p.w}; }

/// Horner's rule for a polynomial and its derivatives up to `kOrder`. Feed the coefficients from the highest power
/// down.
template <int kOrder>
struct horner_sum {
  weighted_point value, first, halfSecond;

  void feed(double s, const weighted_point& coefficient) {
    if constexpr (kOrder >= 2) halfSecond = s * halfSecond + first;
    if constexpr (kOrder >= 1) first = s * first + value;
    value = s * value + coefficient;
  }

  static horner_sum of(const weighted_point* coefficients, int degree, double s) {
    horner_sum sum{coefficients[degree], {}, {}};
    for (int power = degree - 1; power >= 0; --power) sum.feed(s, coefficients[power]);
    return sum;
  }
};

/// The knot spans of one direction of a spline.
class spline_spans {
 public:
  struct location {
    int span;
    double s;      ///< The local parameter.
    double scale;  ///< Its derivative with respect to the spline's parameter.
  };

  /// `basis` must be valid and outlive this.
  spline_spans(const spline_basis& basis, bool closed);

  int count() const { return static_cast<int>(spans_.size()); }
  double width(int span) const { return 2 / spans_[span].scale; }
  double period() const { return period_; }

  /// A parameter beyond the range is wrapped into it when the spline is closed, and else falls to the end span.
  location locate(double t) const {
    if (period_ != 0 && !unwrapped_.contains(t)) t = wrapped(t);
    const int index =
        static_cast<int>(std::upper_bound(innerBreaks_.begin(), innerBreaks_.end(), t) - innerBreaks_.begin());
    return {index, (t - spans_[index].middle) * spans_[index].scale, spans_[index].scale};
  }
  double wrapped(double t) const { return nearest_equivalent(t, basis_.range().mid_pt(), period_); }

  /// The first of the degree + 1 control points that act on a span.
  int first_control_point(int span) const { return spans_[span].firstControlPoint; }
  /// The first and last control point that act anywhere in `range`.
  std::pair<int, int> control_points_over(const NOXinterval& range) const;

  /// The basis functions of a span as polynomials: element j (degree + 1) + k is the coefficient of s^k in the j-th.
  std::vector<double> basis_polynomials(int span) const;
  /// The values of the degree + 1 basis functions that act at a location.
  std::vector<double> basis_values(const location& where) const;

  /// Parameters spread over every span, closely enough to start a search from. None lies on a knot.
  std::vector<double> search_parameters() const;

 private:
  struct knot_span {
    double middle;
    double scale;
    int firstControlPoint;
  };

  const spline_basis& basis_;
  double period_;
  NOXinterval unwrapped_;
  std::vector<double> innerBreaks_;
  std::vector<knot_span> spans_;
};

/// Appends, by ascending power, the coefficients of the sum of `points` times a span's basis polynomials.
void append_span_polynomial(std::span<const weighted_point> points, const std::vector<double>& basisPolynomials,
                            std::vector<weighted_point>& coefficients);
