/*
 * Evaluates, inverts, bounds and transforms planes, cones (a cylinder being a cone that doesn't
 * widen), spheres and tori. Surfaces about an axis share a frame in which v turns from xDirection
 * towards minus yDirection; sphere and torus also share the formulas of turned_circle, reached
 * through profile(). Their evaluation takes sines and cosines from a per-thread table of angles
 * met lately, which pays off on grids. Constructors derive perpendicular axes first and check
 * afterwards, and transforming a surface goes through its constructor again.
 */
#include "host/geometry/analytic_surfaces.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "host/geometry/analytic_curves.h"
#include "host/geometry/angles.h"
#include "host/geometry/invalid_geometry.h"
#include "host/geometry/nearest_point.h"
#include "host/services/planted_faults.h"

namespace {

constexpr NOXinterval kLatitudes(-kFullTurn / 4, kFullTurn / 4);

// Squaring rejects lengths that are finite themselves but whose square overflows, such as 1e200. A
// NaN fails the first comparison.
bool is_radius(double length) { return length > 0 && std::isfinite(length * length); }

struct sine_cosine {
  double sine = 0;
  double cosine = 1;
};

/// An angle's bits with its sine and cosine. Angle 0 is in place from the start.
struct remembered_angle {
  // All bits zero is the angle +0.0, whose sine 0 and cosine 1 are the defaults below, so a fresh
  // entry is already correct and needs no flag for being empty.
  std::uint64_t angle = 0;
  sine_cosine value;
};

/// Out of line, so that the look-up of a remembered angle stays short.
[[gnu::noinline]] void remember(remembered_angle& place, double angle) {
  place = {std::bit_cast<std::uint64_t>(angle), {std::sin(angle), std::cos(angle)}};
}

/// So many angles are kept for each slot: a grid over a surface of revolution meets each angle of its isolines again in
/// every row, and a normal follows the point at the same parameters.
constexpr int kRememberedAngleBits = 8;

// Longitudes and latitudes have separate tables, so a v and a u that fall on the same place don't
// push each other out.
constexpr int kLongitudeSlot = 0;
constexpr int kLatitudeSlot = 1;
constexpr int kSlotCount = 2;

/// One table for all slots, so that an evaluation that looks up both of its angles finds the thread's table once.
constinit thread_local std::array<std::array<remembered_angle, 1 << kRememberedAngleBits>, kSlotCount>
    rememberedAngles{};

/// The sine and cosine of `angle`, kept for the angles met lately in each slot. Angles are told apart bit by bit, so
/// that -0 keeps its sign.
template <int slot>
sine_cosine sine_cosine_of(double angle) {
  constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15;  // Mixes all of the angle's bits into the top ones.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(angle);
  // The product wraps modulo 2^64 and its top 8 bits choose one of 256 places. An angle that falls
  // on a place held by another one simply replaces it.
  remembered_angle& place = rememberedAngles[slot][(bits * kSpread) >> (64 - kRememberedAngleBits)];
  if (place.angle != bits) remember(place, angle);
  // Returned by value, because a later look-up may overwrite the place.
  return place.value;
}

/// e(v) and its derivative.
struct radial_direction {
  // The minus signs on yDirection make du x dv point away from the axis. With axis z and x along
  // (1, 0, 0), v = 0 has onward (0, -1, 0), and z x (0, -1, 0) is (1, 0, 0), which is outward. A
  // cone passes its radius ratio; the others keep 1.
  radial_direction(const axial_surface& shape, double v, double radiusRatio = 1) {
    const auto [sine, cosine] = sine_cosine_of<kLongitudeSlot>(v);
    outward = cosine * shape.xDirection - radiusRatio * sine * shape.yDirection;
    onward = -sine * shape.xDirection - radiusRatio * cosine * shape.yDirection;
  }

  NOXvector outward;
  NOXvector onward;
};

/// A circle of radius `minor`, `major` from the axis, turned about it: a torus, or for `major` 0 a sphere.
struct turned_circle {
  // Only a reference to the surface is held, so a turned_circle must not outlive it. The methods
  // below make one for a single call.
  const axial_surface& frame;
  double major;
  double minor;

  surface_point eval(const NOXpar_pos& uv, int order) const {
    const radial_direction e(frame, uv.v);
    const auto [sine, cosine] = sine_cosine_of<kLatitudeSlot>(uv.u);
    const double rise = minor * sine;
    const double reach = minor * cosine;
    // With major 10 and minor 2 this is 12 at u = 0 and 8 at half a turn, the inner side of the
    // torus. On a sphere it falls to 0 at the poles, and dv with it.
    const double fromAxis = major + reach;
    surface_point at;
    at.point = frame.centre + (fromAxis * e.outward + rise * frame.axis);
    if (order < 1) return at;
    at.du = reach * frame.axis - rise * e.outward;
    at.dv = fromAxis * e.onward;
    if (order < 2) return at;
    at.duu = -reach * e.outward - rise * frame.axis;
    at.duv = -rise * e.onward;
    at.dvv = -fromAxis * e.outward;
    return at;
  }

  // Built from the angles rather than from du x dv, so it holds at a sphere's poles too, where dv
  // vanishes and the cross product has no direction.
  NOXunit_vector normal(const NOXpar_pos& uv) const {
    const auto [sine, cosine] = sine_cosine_of<kLatitudeSlot>(uv.u);
    return normalise(cosine * radial_direction(frame, uv.v).outward + sine * frame.axis);
  }

  /// The same point as `eval` and the same normal as `normal`, from one look-up of each angle.
  surface_point_normal eval_with_normal(const NOXpar_pos& uv) const {
    return point_and_normal(radial_direction(frame, uv.v), sine_cosine_of<kLatitudeSlot>(uv.u));
  }

  /// The same along each parallel in turn, with the angles of the meridians looked up once.
  void eval_grid_with_normals(std::span<const double> us, std::span<const double> vs,
                              std::span<surface_point_normal> nodes) const {
    // Values are copied out of the table, since a later angle may take the place of an earlier one
    // before the rows are done.
    std::vector<sine_cosine> meridians;
    meridians.reserve(us.size());
    for (const double u : us) meridians.push_back(sine_cosine_of<kLatitudeSlot>(u));
    // Nodes are written row by row, all of `us` for the first v, then for the next, so `nodes`
    // must have room for us.size() * vs.size() entries.
    auto node = nodes.begin();
    for (const double v : vs) {
      const radial_direction e(frame, v);
      for (const sine_cosine& latitude : meridians) *node++ = point_and_normal(e, latitude);
    }
  }

  surface_point_normal point_and_normal(const radial_direction& e, const sine_cosine& latitude) const {
    const auto [sine, cosine] = latitude;
    const double fromAxis = major + minor * cosine;
    return {frame.centre + (fromAxis * e.outward + minor * sine * frame.axis),
            normalise(cosine * e.outward + sine * frame.axis)};
  }

  // Takes a point in the coordinates of axial_surface::local. With major 0 the second argument of
  // the first atan2 is never negative, which keeps a sphere's u within a quarter turn of 0. On a
  // torus with major 10, a point 8 from the axis at height 0 gives atan2(0, -2), half a turn.
  NOXpar_pos param(const NOXvector& local) const {
    const double fromAxis = std::sqrt(local.x() * local.x() + local.y() * local.y());
    return {std::atan2(local.z(), fromAxis - major), std::atan2(local.y(), local.x())};
  }

  /// A coordinate is linear in that of e(v), so it is extreme where that is.
  NOXbox bound(const NOXpar_box& range) const {
    if (range.empty()) return {};
    // The low and high corners gather the least and greatest value of each coordinate of e(v), so
    // neither has to be a direction that occurs. Mixing them is valid because each coordinate of a
    // surface point depends on e(v) only through that same coordinate.
    const NOXbox outward = arc_bound({}, frame.xDirection, -frame.yDirection, range.v_range());
    const auto meridianBound = [&](const NOXvector& e) {
      return arc_bound(frame.centre + major * e, minor * e, minor * frame.axis, range.u_range());
    };
    return meridianBound(outward.low().from_origin()) | meridianBound(outward.high().from_origin());
  }

  // The ellipse's minor axis comes out as cross(cross(e, axis), e), which is the frame's axis,
  // times `minor`. Its parameter therefore equals the surface's u.
  curve_ptr meridian(double v) const {
    const NOXvector e = radial_direction(frame, v).outward;
    return std::make_shared<ellipse>(frame.centre + major * e, normalise(cross(e, frame.axis)), minor * e);
  }
};

turned_circle profile(const sphere& shape) { return {shape, 0, shape.radius}; }
turned_circle profile(const torus& shape) { return {shape, shape.majorRadius, shape.minorRadius}; }

}  // namespace

plane::plane(const NOXposition& root, const NOXunit_vector& normal, const NOXvector& towardX)
    : root(root),
      normal(normal),
      xDirection(perpendicular_part(towardX, normal)),
      yDirection(cross(normal, xDirection)) {
  // If towardX is parallel to the normal, its perpendicular part is nothing and yDirection has no
  // length, so this one test covers both directions.
  require_valid_geometry(root.is_finite() && has_length(yDirection));
}

surface_point plane::eval(const NOXpar_pos& uv, int order) const {
  CountGeometryEvaluation();
  surface_point at;
  at.point = root + (uv.u * xDirection + uv.v * yDirection);
  if (order < 1) return at;
  at.du = xDirection;
  at.dv = yDirection;
  return at;
}

// The normal plays no part here: a plane that passes beside the box still gets the box's extent
// along its two directions.
NOXpar_box plane::param_range_within(const NOXbox& box) const {
  return {box.extent_along(xDirection, root), box.extent_along(yDirection, root)};
}

NOXpar_pos plane::param(const NOXposition& point) const {
  return {dot(point - root, xDirection), dot(point - root, yDirection)};
}

NOXbox plane::bound(const NOXpar_box& range) const {
  if (range.empty()) return {};
  const NOXpar_pos low = range.low();
  const NOXpar_pos high = range.high();
  // Both diagonals are needed on a turned plane. With u and v from 0 to 1 and directions (0.7,
  // 0.7, 0) and (-0.7, 0.7, 0), the first diagonal runs from (0, 0) to (0, 1.4) and has no width
  // in x; the other corners reach -0.7 and 0.7.
  return NOXbox(eval_position(low), eval_position(high)) |
         NOXbox(eval_position({low.u, high.v}), eval_position({high.u, low.v}));
}

curve_ptr plane::u_param_line(double v, const NOXinterval& range) const {
  return std::make_shared<straight>(root + v * yDirection, xDirection, range);
}

curve_ptr plane::v_param_line(double u, const NOXinterval& range) const {
  return std::make_shared<straight>(root + u * xDirection, yDirection, range);
}

surface_ptr plane::transformed(const NOXtransf& placement) const {
  return std::make_shared<plane>(root * placement, normal * placement, xDirection * placement);
}

axial_surface::axial_surface(const NOXposition& centre, const NOXunit_vector& axis, const NOXvector& towardX)
    : centre(centre), axis(axis), xDirection(perpendicular_part(towardX, axis)), yDirection(cross(axis, xDirection)) {
  require_valid_geometry(centre.is_finite() && has_length(yDirection));
}

double axial_surface::param_period_v() const { return kFullTurn; }

NOXvector axial_surface::local(const NOXposition& point) const {
  const NOXvector offset = point - centre;
  // The second coordinate is negated to match the sense of v, so atan2 of the second and first
  // coordinates gives v directly.
  return {dot(offset, xDirection), -dot(offset, yDirection), dot(offset, axis)};
}

// The normal is minus the axis so that the ellipse turns the way v does and its parameter equals
// v. A radius within NOXresabs of 0, as at an apex or a pole, becomes a single point, since an
// ellipse needs a major axis with length.
curve_ptr axial_surface::parallel(double height, double radius, double radiusRatio) const {
  const NOXposition onAxis = centre + height * axis;
  if (std::abs(radius) <= NOXresabs) return std::make_shared<degenerate_curve>(onAxis);
  return std::make_shared<ellipse>(onAxis, -axis, radius * xDirection, radiusRatio);
}

cone::cone(const NOXposition& centre, const NOXunit_vector& axis, const NOXvector& major, double radiusRatio,
           double angle)
    : axial_surface(centre, axis, major),
      majorAxis(perpendicular_part(major, axis)),
      radiusRatio(radiusRatio),
      angle(angle),
      radius(majorAxis.len()),
      sine(std::sin(angle)),
      cosine(std::cos(angle)) {
  // An angle under a quarter turn keeps the cosine above 0, and param and param_range_within
  // divide by it.
  require_valid_geometry(is_radius(radius) && is_radius(radiusRatio) && std::abs(angle) < kFullTurn / 4);
}

namespace {

/// The point of a cone at height `u` on the ruling of e(v), with its derivatives up to `order`.
surface_point on_ruling(const cone& shape, const radial_direction& e, double u, int order) {
  // `u` is measured along the ruling in units of the radius. With radius 2 and sine 0.5, u = 1 is
  // 3 from the axis, and u = -2 is the apex, where the distance is 0.
  const double fromAxis = shape.radius * (1 + u * shape.sine);
  surface_point at;
  at.point = shape.centre + (fromAxis * e.outward + shape.radius * u * shape.cosine * shape.axis);
  if (order < 1) return at;
  at.du = shape.radius * (shape.sine * e.outward + shape.cosine * shape.axis);
  at.dv = fromAxis * e.onward;
  if (order < 2) return at;
  // Rulings are straight, so duu is left as it was created.
  at.duv = shape.radius * shape.sine * e.onward;
  at.dvv = -fromAxis * e.outward;
  return at;
}

}  // namespace

surface_point cone::eval(const NOXpar_pos& uv, int order) const {
  CountGeometryEvaluation();
  return on_ruling(*this, radial_direction(*this, uv.v, radiusRatio), uv.u, order);
}

NOXunit_vector cone::eval_normal(const NOXpar_pos& uv) const { return normal_from(uv, eval(uv, 1)); }

NOXunit_vector cone::normal_from(const NOXpar_pos& uv, const surface_point& at) const {
  // At the apex dv vanishes and the cross product has no direction, so a default unit vector is
  // returned instead.
  return singular_u(uv.u) ? NOXunit_vector() : normalise(cross(at.du, at.dv));
}

surface_point_normal cone::eval_with_normal(const NOXpar_pos& uv) const {
  const surface_point at = cone::eval(uv, 1);
  return {at.point, cone::normal_from(uv, at)};
}

void cone::eval_grid_with_normals(std::span<const double> us, std::span<const double> vs,
                                  std::span<surface_point_normal> nodes) const {
  // on_ruling counts nothing itself, so the grid is counted here: one evaluation for each node, as
  // eval_with_normal does, because point and normal come from the same derivatives.
  CountGeometryEvaluations(static_cast<std::int64_t>(nodes.size()));
  auto node = nodes.begin();
  for (const double v : vs) {
    const radial_direction e(*this, v, radiusRatio);
    for (const double u : us) {
      const surface_point at = on_ruling(*this, e, u, 1);
      *node++ = {at.point, cone::normal_from({u, v}, at)};
    }
  }
}

NOXpar_box cone::param_range() const {
  if (cylinder()) return {NOXinterval::infinite(), kBaseTurn};
  // The range stops at the apex, -1 / sine, so that only one half of the double cone is covered.
  // With sine 0.5 it runs from -2 upwards, with sine -0.5 from 2 downwards; in the second case the
  // ends are passed in falling order.
  return {{-1 / sine, std::copysign(NOXinterval::kUnbounded, sine)}, kBaseTurn};
}

NOXpar_box cone::param_range_within(const NOXbox& box) const {
  // Height is radius * u * cosine, so dividing the axis by radius * cosine measures the box in u.
  // With radius 2 and angle 0, heights 0 to 6 become u 0 to 3. v is not narrowed.
  return {box.extent_along(axis / (radius * cosine), centre) & param_range().u_range(), kBaseTurn};
}

// Compares the distance to the apex along the ruling, radius * |1 + u sine| / |sine|, with
// NOXresabs. Multiplying out avoids a division by 0 on a cylinder, where the test is then false.
bool cone::singular_u(double u) const { return radius * std::abs(1 + u * sine) < NOXresabs * std::abs(sine); }

NOXpar_pos cone::param(const NOXposition& point) const {
  const NOXvector p = local(point) / radius;
  const NOXinterval rulings = param_range().u_range();
  if (circular()) {
    const double fromAxis = std::sqrt(p.x() * p.x() + p.y() * p.y());
    // Projects the point onto its ruling, and the clamp keeps the result from passing the apex.
    // With radius 1, sine 0.6 and cosine 0.8, a point 2.2 from the axis at height 1.6 gives 0.72 +
    // 1.28 = 2.
    return {rulings.clamp((fromAxis - 1) * sine + p.z() * cosine), std::atan2(p.y(), p.x())};
  }
  if (cylinder()) return {p.z(), nearest_angle_on_ellipse(p.x(), p.y(), radiusRatio)};

  // An elliptic cone is solved by descent, starting from the section at the point's height.
  // Scaling x by the ratio undoes the flattening of y, so for a point on the surface this angle is
  // already its v.
  const NOXpar_pos atSameHeight{p.z() / cosine, std::atan2(p.y(), radiusRatio * p.x())};
  const NOXpar_pos found = descend_to_nearest(*this, point, atSameHeight, radius);
  // The descent may leave the base turn, so v is brought back to the equivalent nearest 0.
  return {found.u, nearest_equivalent(found.v, 0, kFullTurn)};
}

NOXbox cone::bound(const NOXpar_box& range) const {
  if (range.empty()) return {};
  const auto sectionBound = [&](double u) {
    const double fromAxis = radius * (1 + u * sine);
    return arc_bound(centre + radius * u * cosine * axis, fromAxis * xDirection, -fromAxis * radiusRatio * yDirection,
                     range.v_range());
  };
  // Each ruling is straight, so the surface between the two end sections lies inside the box
  // around both.
  return sectionBound(range.low().u) | sectionBound(range.high().u);
}

curve_ptr cone::u_param_line(double v, const NOXinterval& range) const {
  const surface_point onBase = eval({0, v}, 1);
  // du is the same all along a ruling, so a line from the point at u = 0 in that direction has u
  // itself as its parameter.
  return std::make_shared<straight>(onBase.point, onBase.du, range);
}

curve_ptr cone::v_param_line(double u, const NOXinterval&) const {
  return parallel(radius * u * cosine, radius * (1 + u * sine), radiusRatio);
}

surface_ptr cone::transformed(const NOXtransf& placement) const {
  // majorAxis carries the radius, so a scale in the placement reaches the new cone through it. The
  // angle and the ratio don't depend on size.
  return std::make_shared<cone>(centre * placement, axis * placement, majorAxis * placement, radiusRatio, angle);
}

sphere::sphere(const NOXposition& centre, const NOXunit_vector& pole, const NOXvector& xDirection, double radius)
    : axial_surface(centre, pole, xDirection), radius(radius) {
  require_valid_geometry(is_radius(radius));
}

surface_point sphere::eval(const NOXpar_pos& uv, int order) const {
  CountGeometryEvaluation();
  return profile(*this).eval(uv, order);
}

NOXunit_vector sphere::eval_normal(const NOXpar_pos& uv) const {
  CountGeometryEvaluation();
  return profile(*this).normal(uv);
}

surface_point_normal sphere::eval_with_normal(const NOXpar_pos& uv) const {
  CountGeometryEvaluation();  // Once for the point and once for the normal, as when they are asked apart.
  CountGeometryEvaluation();
  return profile(*this).eval_with_normal(uv);
}

void sphere::eval_grid_with_normals(std::span<const double> us, std::span<const double> vs,
                                    std::span<surface_point_normal> nodes) const {
  CountGeometryEvaluations(2 * static_cast<std::int64_t>(nodes.size()));  // For each point and each normal.
  profile(*this).eval_grid_with_normals(us, vs, nodes);
}

NOXpar_box sphere::param_range() const { return {kLatitudes, kBaseTurn}; }

// Tests the length of arc to the nearer pole, not the angle: on a radius of 1000, 0.001 radians
// short of the pole is still 1 away.
bool sphere::singular_u(double u) const { return radius * std::abs(std::abs(u) - kLatitudes.end_pt()) <= NOXresabs; }

NOXpar_pos sphere::param(const NOXposition& point) const { return profile(*this).param(local(point)); }

NOXbox sphere::bound(const NOXpar_box& range) const { return profile(*this).bound(range); }

// The range is not used: the whole circle comes back, including the half beyond the poles.
curve_ptr sphere::u_param_line(double v, const NOXinterval&) const { return profile(*this).meridian(v); }

curve_ptr sphere::v_param_line(double u, const NOXinterval&) const {
  return parallel(radius * std::sin(u), radius * std::cos(u));
}

surface_ptr sphere::transformed(const NOXtransf& placement) const {
  // xDirection only gives a direction here, so unlike on a cone the radius must be scaled on its
  // own.
  return std::make_shared<sphere>(centre * placement, axis * placement, xDirection * placement,
                                  radius * placement.length_ratio());
}

torus::torus(const NOXposition& centre, const NOXunit_vector& axis, const NOXvector& xDirection, double majorRadius,
             double minorRadius)
    : axial_surface(centre, axis, xDirection), majorRadius(majorRadius), minorRadius(minorRadius) {
  // With the minor radius below the major one the tube never reaches the axis, so dv keeps its
  // length and normal_from needs no singular case.
  require_valid_geometry(is_radius(majorRadius) && is_radius(minorRadius) && minorRadius < majorRadius);
}

surface_point torus::eval(const NOXpar_pos& uv, int order) const {
  CountGeometryEvaluation();
  return profile(*this).eval(uv, order);
}

NOXunit_vector torus::eval_normal(const NOXpar_pos& uv) const {
  CountGeometryEvaluation();
  return profile(*this).normal(uv);
}

NOXunit_vector torus::normal_from(const NOXpar_pos&, const surface_point& at) const {
  return normalise(cross(at.du, at.dv));
}

NOXpar_box torus::param_range() const { return {kBaseTurn, kBaseTurn}; }

double torus::param_period_u() const { return kFullTurn; }

NOXpar_pos torus::param(const NOXposition& point) const { return profile(*this).param(local(point)); }

NOXbox torus::bound(const NOXpar_box& range) const { return profile(*this).bound(range); }

curve_ptr torus::u_param_line(double v, const NOXinterval&) const { return profile(*this).meridian(v); }

curve_ptr torus::v_param_line(double u, const NOXinterval&) const {
  return parallel(minorRadius * std::sin(u), majorRadius + minorRadius * std::cos(u));
}

surface_ptr torus::transformed(const NOXtransf& placement) const {
  // Both radii take the same factor, which keeps their proportion.
  const double ratio = placement.length_ratio();
  return std::make_shared<torus>(centre * placement, axis * placement, xDirection * placement, majorRadius * ratio,
                                 minorRadius * ratio);
}
