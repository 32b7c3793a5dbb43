/*
 * Streams curves and surfaces as a type code followed by their defining members, with the same
 * code for saving and restoring. `visit_curve` and `visit_surface` let `VisitType` settle the
 * code, then pick the `VisitShape` call whose member list fixes the order of the fields. The
 * `Visit` overloads handle the single values, and a spline's origin can lead back into
 * `visit_curve`. Saving and restoring stay in step because both take the same path.
 */
#include "host/topology/geometry_fields.h"

#include <tuple>
#include <type_traits>

#include "host/geometry/analytic_curves.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/geometry/spline_curve.h"
#include "host/geometry/spline_surface.h"

namespace {

void Visit(EntityFields& fields, double& value) { fields.real(value); }
void Visit(EntityFields& fields, NOXposition& value) { fields.position(value); }
void Visit(EntityFields& fields, NOXvector& value) { fields.vector(value); }
void Visit(EntityFields& fields, bool& value) { fields.enumerator(value, true); }

// Passes through a plain vector and is normalised again, so a restored direction has unit length
// even if the stored numbers were rounded.
void Visit(EntityFields& fields, NOXunit_vector& value) {
  NOXvector direction = value;
  fields.vector(direction);
  value = normalise(direction);
}

// A flag goes first and the number follows only for a bounded end. A range from 0 without an upper
// end gives true, 0, false. When restoring, the flag that was read decides, not the value `end`
// came with.
void VisitEnd(EntityFields& fields, double& end, double unbounded) {
  bool bounded = end != unbounded;
  Visit(fields, bounded);
  bounded ? fields.real(end) : void(end = unbounded);
}

void Visit(EntityFields& fields, NOXinterval& range) {
  double start = range.start_pt();
  double end = range.end_pt();
  VisitEnd(fields, start, -NOXinterval::kUnbounded);
  VisitEnd(fields, end, NOXinterval::kUnbounded);
  range = {start, end};
}

void Visit(EntityFields& fields, control_point& point) {
  fields.position(point.position);
  fields.real(point.weight);
}

template <class Item>
void Visit(EntityFields& fields, std::vector<Item>& items) {
  int count = static_cast<int>(items.size());
  // An item may be a double itself, which the check takes for dividing a size by itself.
  fields.count(count, sizeof(Item) / sizeof(double));  // NOLINT(bugprone-sizeof-expression)
  // Makes room for the items to be read into; when saving, the size is already `count` and nothing
  // changes.
  items.resize(count);
  for (Item& item : items) Visit(fields, item);
}

void Visit(EntityFields& fields, spline_basis& basis) {
  fields.integer(basis.degree);
  Visit(fields, basis.knots);
}

void Visit(EntityFields& fields, spline_origin& origin) {
  fields.word(origin.typeName);
  fields.real(origin.fitTolerance);
  // The path is optional, and `VisitType` raises on a null shape when saving, so a flag tells
  // whether a curve follows.
  bool swept = origin.path != nullptr;
  Visit(fields, swept);
  if (swept) visit_curve(fields, origin.path);
}

/// Shapes are immutable: saving writes copies of the given members, and restoring makes a new shape from them.
/// They are thus the constructor's arguments, in its order.
template <class Shape, class Base, class... Members>
void VisitShape(EntityFields& fields, std::shared_ptr<const Base>& shape, Members... members) {
  // One default-made value for each member pointer, with const and reference stripped so that
  // restoring can write into it.
  std::tuple<std::remove_cvref_t<std::invoke_result_t<Members, Shape>>...> values;
  // The cast is unchecked: it relies on the caller's switch having matched `Shape` to the type
  // code.
  if (fields.saving()) values = {static_cast<const Shape&>(*shape).*members...};
  // The comma fold runs from left to right, so the order of the member pointers is the order in
  // the record. Reordering them changes what is written and breaks reading of existing records.
  std::apply([&](auto&... value) { (Visit(fields, value), ...); }, values);
  if (fields.saving()) return;
  shape = std::apply([](auto&... value) { return std::make_shared<Shape>(std::move(value)...); }, values);
}

template <class Shape>
auto VisitType(EntityFields& fields, const std::shared_ptr<const Shape>& shape) {
  // There is no code for a missing shape, so saving one raises before anything is written.
  if (fields.saving() && !shape) sys_error(ApiError::kBadGeometry);
  int code = fields.saving() ? static_cast<int>(shape->type()) : 0;
  fields.integer(code);
  // A restored code may match no enumerator; the caller's switch then falls through to its final
  // error.
  return static_cast<decltype(shape->type())>(code);
}

}  // namespace

void visit_curve(EntityFields& fields, curve_ptr& shape) {
  // Other passes over the fields end here, before a code of 0 could be taken for a shape type.
  if (!fields.saving() && !fields.restoring()) return;
  switch (VisitType(fields, shape)) {
    case curve_type::kStraight:
      return VisitShape<straight>(fields, shape, &straight::root, &straight::direction, &straight::range);
    case curve_type::kEllipse:
      return VisitShape<ellipse>(fields, shape, &ellipse::centre, &ellipse::normal, &ellipse::majorAxis,
                                 &ellipse::radiusRatio);
    case curve_type::kHelix:
      return VisitShape<helix>(fields, shape, &helix::root, &helix::axis, &helix::start, &helix::pitch, &helix::range,
                               &helix::rightHanded);
    case curve_type::kSpline:
      return VisitShape<spline_curve>(fields, shape, &spline_curve::basis, &spline_curve::controlPoints);
    case curve_type::kDegenerate:
      return VisitShape<degenerate_curve>(fields, shape, &degenerate_curve::point);
    case curve_type::kComposite:
      // Made only for results, which keep it in an edge that is never saved.
      if (fields.saving()) sys_error(ApiError::kBadGeometry);
      // A composite code met while restoring is treated like an unknown one.
      break;
  }
  sys_error(ApiError::kFileCorrupt);
}

void visit_surface(EntityFields& fields, surface_ptr& shape) {
  if (!fields.saving() && !fields.restoring()) return;
  switch (VisitType(fields, shape)) {
    case surface_type::kPlane:
      return VisitShape<plane>(fields, shape, &plane::root, &plane::normal, &plane::xDirection);
    case surface_type::kCone:
      return VisitShape<cone>(fields, shape, &cone::centre, &cone::axis, &cone::majorAxis, &cone::radiusRatio,
                              &cone::angle);
    case surface_type::kSphere:
      return VisitShape<sphere>(fields, shape, &sphere::centre, &sphere::axis, &sphere::xDirection, &sphere::radius);
    case surface_type::kTorus:
      return VisitShape<torus>(fields, shape, &torus::centre, &torus::axis, &torus::xDirection, &torus::majorRadius,
                               &torus::minorRadius);
    case surface_type::kSpline:
      return VisitShape<spline>(fields, shape, &spline::uBasis, &spline::vBasis, &spline::controlPoints,
                                &spline::origin);
  }
  sys_error(ApiError::kFileCorrupt);
}
