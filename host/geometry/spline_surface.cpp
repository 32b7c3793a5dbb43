/*
 * Evaluates a rational B-spline surface, its normals and its parameter lines, and finds the
 * parameters of points on it. Construction turns each pair of knot spans into a patch of
 * polynomial coefficients in homogeneous coordinates, which evaluation reads by Horner's rule,
 * first in v and then in u. What concerns a single parameter, such as closure, poles and parameter
 * lines, is handled by one class used twice, which sees the same control points by rows or by
 * columns. Inverse queries descend from a guess and fall back on a grid search that is built on
 * first use.
 */
#include "host/geometry/spline_surface.h"

#include <mutex>
#include <optional>

#include "host/geometry/analytic_curves.h"
#include "host/geometry/invalid_geometry.h"
#include "host/geometry/spline_curve.h"
#include "host/geometry/spline_search.h"
#include "host/geometry/spline_spans.h"
#include "host/geometry/spline_trim.h"
#include "host/services/planted_faults.h"

namespace {

/// Where du x dv vanishes, the normal is taken this fraction of the range further inside.
constexpr double kNormalOffset = 1e-7;
// It is multiplied by the squared size and divided by both parameter ranges, which gives it the
// dimension of du x dv.
constexpr double kNegligibleAreaFraction = 1e-12;

/// The control points seen from one direction: its parameter passes from row to row.
struct control_rows {
  const control_point* points;
  int rowCount;
  int rowLength;
  int rowStride;
  int pointStride;

  const control_point& at(int row, int i) const { return points[row * rowStride + i * pointStride]; }

  // Only positions are compared; the weights of the two rows may differ.
  bool rows_coincide(int a, int b) const {
    for (int i = 0; i < rowLength; ++i) {
      if (!same_point(at(a, i).position, at(b, i).position)) return false;
    }
    return true;
  }

  /// The greatest distance from the first point of row `a` to a point of row `b`.
  double reach(int a, int b) const {
    double greatest = 0;
    for (int i = 0; i < rowLength; ++i) greatest = std::max(greatest, distance(at(a, 0).position, at(b, i).position));
    return greatest;
  }
};

/// All that concerns one of the two parameters.
class spline_direction {
 public:
  // Clamped knots make the first and last rows the borders of the surface, so it is closed in this
  // direction when the two coincide. `spans` is declared before the zones because their widths
  // come from it. A valid basis has at least two rows, so `last - 1` exists.
  spline_direction(const spline_basis& basis, const control_rows& rows)
      : spans(basis, rows.rows_coincide(0, rows.rowCount - 1)), basis_(basis), rows_(rows) {
    const NOXinterval range = basis.range();
    const int last = rows.rowCount - 1;
    startPole_ = pole_zone(range.start_pt(), 0, 1, spans.width(0));
    endPole_ = pole_zone(range.end_pt(), last, last - 1, spans.width(spans.count() - 1));
    const double offset = kNormalOffset * range.length();
    // A side without a pole stays unbounded, so `clear_of_poles` leaves parameters there
    // unchanged, even those beyond the range of a closed surface.
    regular_ = {startPole_.empty() ? -NOXinterval::kUnbounded : range.start_pt() + offset,
                endPole_.empty() ? NOXinterval::kUnbounded : range.end_pt() - offset};
  }

  bool is_pole(double t) const { return startPole_.contains(t) || endPole_.contains(t); }
  double clear_of_poles(double t) const { return regular_.clamp(t); }
  double nudged_inward(double t) const {
    // The step goes towards the middle of the range, from either half, so a parameter on a border
    // does not leave the surface.
    return t + std::copysign(kNormalOffset * basis_.range().length(), basis_.range().mid_pt() - t);
  }

  /// The curve along which this parameter is `t`, over at least `range` of the other, whose basis is `across`.
  curve_ptr curve_at(double t, spline_basis across, const NOXinterval& range) const {
    const spline_spans::location where = spans.locate(t);
    const std::vector<double> factors = spans.basis_values(where);
    const int firstRow = spans.first_control_point(where.span);
    std::vector<control_point> points;
    for (int i = 0; i < rows_.rowLength; ++i) {
      // Each blend is measured from a point of its own column, so that a surface far from the
      // origin loses no digits.
      const NOXposition& anchor = rows_.at(firstRow, i).position;
      weighted_point sum;
      for (int j = 0; j <= basis_.degree; ++j) {
        sum += factors[j] * weighted_point::of(rows_.at(firstRow + j, i), anchor);
      }
      // The blended weight is kept with the divided position, because `control_point` stores
      // positions that are not multiplied by their weight.
      points.push_back({anchor + sum.xyz() / sum.w, sum.w});
    }
    // At a pole the blended points coincide to within tolerance, so the line is a single point and
    // `range` plays no part.
    if (is_pole(t)) return std::make_shared<degenerate_curve>(points.front().position);
    trim_spline(across, points, range);
    return std::make_shared<spline_curve>(std::move(across), std::move(points));
  }

  const spline_spans spans;

 private:
  /// The parameters that lie within about `NOXresabs` of a border row that is a single point; none for another row.
  NOXinterval pole_zone(double border, int row, int nextRow, double spanWidth) const {
    if (rows_.reach(row, row) > NOXresabs) return {};
    // The derivative at a clamped end is the degree times the step to the next row, divided by the
    // span width, here without regard to weights. A cubic whose next row reaches 10 away moves 30
    // per span width, so the zone is `NOXresabs` / 30 of the span.
    const double speed = basis_.degree * rows_.reach(row, nextRow) / spanWidth;
    const double fraction = speed > NOXresabs ? NOXresabs / (speed * spanWidth) : 0;
    // The lower limit gives the zone some width even when the next row is very far away or
    // coincides with the pole; the upper one keeps a slow start from claiming much of the span.
    return NOXinterval(border).enlarged(std::clamp(fraction, NOXresmch, NOXresfit) * spanWidth);
  }

  const spline_basis& basis_;
  control_rows rows_;
  NOXinterval startPole_;
  NOXinterval endPole_;
  NOXinterval regular_;
};

}  // namespace

spline_origin spline_origin::transformed(const NOXtransf& placement) const {
  spline_origin image = *this;
  // The tolerance is a length, so it grows or shrinks with the scale of the placement.
  image.fitTolerance *= placement.length_ratio();
  if (path) image.path = path->transformed(placement);
  if (approximation)
    image.approximation = std::static_pointer_cast<const spline>(approximation->transformed(placement));
  return image;
}

// Members are initialised in the order of declaration: `size` is needed by `negligibleArea`, and
// `columns` by both directions, whose views also point into the owner's control points. The owner
// must therefore keep its address and its points.
struct spline::evaluation_data {
  explicit evaluation_data(const spline& owner)
      : shape(owner),
        anchor(owner.controlPoints.front().position),
        size(hull_bound(owner.controlPoints).diagonal().len()),
        negligibleArea(kNegligibleAreaFraction * size * size /
                       (owner.uBasis.range().length() * owner.vBasis.range().length())),
        uOrder(owner.uBasis.degree + 1),
        vOrder(owner.vBasis.degree + 1),
        columns(owner.vBasis.size()),
        u(owner.uBasis, {owner.controlPoints.data(), owner.uBasis.size(), columns, columns, 1}),
        v(owner.vBasis, {owner.controlPoints.data(), columns, owner.uBasis.size(), 1, columns}) {
    // The v functions do not depend on the span in u, so they are worked out once and reused for
    // each strip.
    std::vector<std::vector<double>> vFunctions;
    vFunctions.reserve(v.spans.count());
    for (int span = 0; span < v.spans.count(); ++span) vFunctions.push_back(v.spans.basis_polynomials(span));
    for (int uSpan = 0; uSpan < u.spans.count(); ++uSpan) {
      const std::vector<weighted_point> strip = strip_polynomials(uSpan);
      for (int vSpan = 0; vSpan < v.spans.count(); ++vSpan) {
        append_patch(&strip[v.spans.first_control_point(vSpan)], vFunctions[vSpan]);
      }
    }
  }

  /// For each power of u in a span, the row of control points in v that its coefficient has.
  std::vector<weighted_point> strip_polynomials(int uSpan) const {
    const std::vector<double> functions = u.spans.basis_polynomials(uSpan);
    const control_point* rows = &shape.controlPoints[u.spans.first_control_point(uSpan) * columns];
    std::vector<weighted_point> strip(uOrder * columns);
    for (int row = 0; row < uOrder; ++row) {
      for (int column = 0; column < columns; ++column) {
        const weighted_point point = weighted_point::of(rows[row * columns + column], anchor);
        for (int power = 0; power < uOrder; ++power) {
          strip[power * columns + column] += functions[row * uOrder + power] * point;
        }
      }
    }
    return strip;
  }

  // `strip` points at the first control point that acts on the v span, so each power of u takes
  // `vOrder` points from its own row. The calls must come in the order of u span, then v span,
  // because `eval` computes the offset of a patch from that order.
  void append_patch(const weighted_point* strip, const std::vector<double>& vFunctions) {
    for (int uPower = 0; uPower < uOrder; ++uPower) {
      append_span_polynomial({strip + uPower * columns, static_cast<size_t>(vOrder)}, vFunctions, coefficients);
    }
  }

  template <int kOrder>
  surface_point eval(const NOXpar_pos& uv) const {
    const spline_spans::location inU = u.spans.locate(uv.u);
    const spline_spans::location inV = v.spans.locate(uv.v);
    // With two spans in v, u span 1 and v span 0 give patch 2; if both degrees are 3, its
    // coefficients start at 2 * 4 * 4 = 32.
    const size_t patchIndex = static_cast<size_t>(inU.span) * v.spans.count() + inV.span;
    const weighted_point* patch = &coefficients[patchIndex * uOrder * vOrder];

    // Polynomials in u: of the point, of its derivative in v and of half its second derivative in v.
    horner_sum<kOrder> ofPoint;
    horner_sum<kOrder - 1> ofDv;
    horner_sum<kOrder - 2> ofHalfDvv;
    for (int power = uOrder - 1; power >= 0; --power) {
      // Horner's rule in v reduces each row to a point and its v derivatives, which become the
      // coefficients of the polynomials in u.
      const auto row = horner_sum<kOrder>::of(patch + power * vOrder, vOrder - 1, inV.s);
      ofPoint.feed(inU.s, row.value);
      if constexpr (kOrder >= 1) ofDv.feed(inU.s, row.first);
      if constexpr (kOrder >= 2) ofHalfDvv.feed(inU.s, row.halfSecond);
    }

    const double reciprocal = 1 / ofPoint.value.w;
    const NOXvector offset = reciprocal * ofPoint.value.xyz();
    surface_point at;
    at.point = anchor + offset;
    if constexpr (kOrder >= 1) {
      // The quotient rule, as for curves: each derivative of the weighted point loses the part
      // that comes from the changing weight. These values are by the local parameters, and `at`
      // receives them multiplied by the scales.
      const NOXvector du = reciprocal * ofPoint.first.relative_to(offset);
      const NOXvector dv = reciprocal * ofDv.value.relative_to(offset);
      at.du = inU.scale * du;
      at.dv = inV.scale * dv;
      if constexpr (kOrder >= 2) {
        const double uWeight = ofPoint.first.w;
        const double vWeight = ofDv.value.w;
        at.duu = 2 * inU.scale * inU.scale * reciprocal * (ofPoint.halfSecond.relative_to(offset) - uWeight * du);
        // From P = X / w follows Puv = (Xuv - wuv P - wu Pv - wv Pu) / w. Unlike the pure second
        // derivatives it has no factor 2, since the u derivative of `ofDv` is already the full
        // mixed one.
        at.duv = inU.scale * inV.scale * reciprocal * (ofDv.first.relative_to(offset) - uWeight * dv - vWeight * du);
        at.dvv = 2 * inV.scale * inV.scale * reciprocal * (ofHalfDvv.value.relative_to(offset) - vWeight * dv);
      }
    }
    return at;
  }

  const spline_search<surface, NOXpar_pos>& search() const {
    // The grid has one row for each value of u, and the row length goes along with it so that the
    // search can find the neighbours of a point in both directions.
    std::call_once(searchMade, [this] {
      const std::vector<double> row = v.spans.search_parameters();
      std::vector<NOXpar_pos> grid;
      for (const double uValue : u.spans.search_parameters()) {
        for (const double vValue : row) grid.push_back({uValue, vValue});
      }
      lazySearch.emplace(shape, std::move(grid), row.size(), size);
    });
    return *lazySearch;
  }

  const spline& shape;
  NOXposition anchor;
  double size;
  double negligibleArea;  ///< Below this length, du x dv is only rounding.
  int uOrder;
  int vOrder;
  int columns;
  spline_direction u;
  spline_direction v;
  std::vector<weighted_point> coefficients;  ///< By span in u, span in v, power of u and power of v.
  mutable std::once_flag searchMade;
  mutable std::optional<spline_search<surface, NOXpar_pos>> lazySearch;
};

spline::spline(spline_basis uKnots, spline_basis vKnots, std::vector<control_point> points, spline_origin madeFrom)
    : uBasis(std::move(uKnots)),
      vBasis(std::move(vKnots)),
      controlPoints(std::move(points)),
      origin(std::move(madeFrom)) {
  // The bases are checked first because their sizes are used for the expected count; the
  // evaluation data then indexes the points without further checks.
  require_valid_geometry(uBasis.is_valid() && vBasis.is_valid() && are_valid(controlPoints) &&
                         controlPoints.size() == static_cast<size_t>(uBasis.size()) * vBasis.size());
  data_ = std::make_unique<evaluation_data>(*this);
}

spline::~spline() = default;

surface_point spline::eval(const NOXpar_pos& uv, int order) const {
  CountGeometryEvaluation();
  if (order == 0) return data_->eval<0>(uv);
  return order == 1 ? data_->eval<1>(uv) : data_->eval<2>(uv);
}

NOXunit_vector spline::eval_normal(const NOXpar_pos& uv) const {
  CountGeometryEvaluation();
  return normal_from(uv, data_->eval<1>(uv));
}

// `at` must be the evaluation at `uv` with at least first derivatives. It is ignored near a pole,
// where one derivative fades and the cross product loses its direction; the normal then comes from
// a point slightly inside.
NOXunit_vector spline::normal_from(const NOXpar_pos& uv, const surface_point& at) const {
  const auto normalAt = [this](const NOXpar_pos& other) {
    const surface_point there = data_->eval<1>(other);
    return normalise(cross(there.du, there.dv));
  };
  const NOXpar_pos clear{data_->u.clear_of_poles(uv.u), data_->v.clear_of_poles(uv.v)};
  if (clear.u != uv.u || clear.v != uv.v) return normalAt(clear);

  const NOXvector normal = cross(at.du, at.dv);
  // Away from the poles du x dv can still vanish, for instance where the two derivatives are
  // parallel. With size 10 and ranges of 1 and 2 the limit is 1e-12 * 100 / 2 = 5e-11.
  if (!normal.is_zero(data_->negligibleArea)) return normalise(normal);
  return normalAt({data_->u.nudged_inward(uv.u), data_->v.nudged_inward(uv.v)});
}

double spline::param_period_u() const { return data_->u.spans.period(); }

double spline::param_period_v() const { return data_->v.spans.period(); }

bool spline::singular_u(double u) const { return data_->u.is_pole(u); }

bool spline::singular_v(double v) const { return data_->v.is_pole(v); }

NOXpar_pos spline::param(const NOXposition& point) const {
  const NOXpar_pos found = data_->search().nearest(point);
  // The search may leave the base period in either direction, so both parameters are brought back.
  return {data_->u.spans.wrapped(found.u), data_->v.spans.wrapped(found.v)};
}

NOXpar_pos spline::param_near(const NOXposition& point, const NOXpar_pos& guess) const {
  const NOXpar_pos local = descend_to_nearest(*this, point, guess, data_->size);
  const double gap = distance(eval_position(local), point);
  // A descent cannot leave a pole in another direction than the one it came from.
  const bool endedAtPole = singular_u(local.u) || singular_v(local.v);
  // The pole gets the tighter limit, so even a small remaining gap starts the global search. Its
  // result is taken only if it is nearer by more than `NOXresabs`, and either result is then moved
  // to the period of the guess.
  if (gap > (endedAtPole ? NOXresabs : kSuspiciousGap)) {
    const NOXpar_pos global = param(point);
    if (distance(eval_position(global), point) < gap - NOXresabs) return equivalent_near(*this, global, guess);
  }
  return equivalent_near(*this, local, guess);
}

NOXbox spline::bound(const NOXpar_box& range) const {
  if (range.empty()) return {};
  const auto [firstRow, lastRow] = data_->u.spans.control_points_over(range.u_range());
  const auto [first, last] = data_->v.spans.control_points_over(range.v_range());
  NOXbox box;
  for (int row = firstRow; row <= lastRow; ++row) {
    // The acting points form a rectangle in the grid, but only the points within one row are
    // adjacent in memory, so the box is gathered row by row.
    box |= hull_bound(std::span(controlPoints).subspan(row * data_->columns + first, last - first + 1));
  }
  return box;
}

// Along this line v is fixed and u runs, so the v direction does the blending and the u basis
// becomes that of the curve.
curve_ptr spline::u_param_line(double v, const NOXinterval& range) const { return data_->v.curve_at(v, uBasis, range); }

curve_ptr spline::v_param_line(double u, const NOXinterval& range) const { return data_->u.curve_at(u, vBasis, range); }

surface_ptr spline::transformed(const NOXtransf& placement) const {
  std::vector<control_point> points = transformed_points(controlPoints, placement);
  const spline_origin image = origin.transformed(placement);
  // A reflection would turn du x dv against the image of the old normal. Reversing u turns it
  // back, at the price that a point at u moves to start + end - u.
  if (!placement.reflect()) return std::make_shared<spline>(uBasis, vBasis, std::move(points), image);

  const int columns = vBasis.size();
  // Whole rows trade places and keep their order in v. Of five rows, 0 swaps with 4 and 1 with 3,
  // while row 2 stays; the reversed knots below must go with this.
  for (int row = 0, opposite = uBasis.size() - 1; row < opposite; ++row, --opposite) {
    std::swap_ranges(&points[row * columns], &points[(row + 1) * columns], &points[opposite * columns]);
  }
  return std::make_shared<spline>(uBasis.reversed(), vBasis, std::move(points), image);
}
