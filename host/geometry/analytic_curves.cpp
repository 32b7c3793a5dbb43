/*
 * Evaluates, inverts, bounds and transforms lines, ellipses, helices and single points. Each
 * constructor derives its vectors in the initialiser list and then checks them, which is what lets
 * the later methods divide by lengths. The fields are const, so transforming builds a new curve
 * through the same constructor and the checks run again. Inversion is a projection for a line, an
 * angle for an ellipse and a descent from two guesses for a helix.
 */
#include "host/geometry/analytic_curves.h"

#include "host/geometry/angles.h"
#include "host/geometry/invalid_geometry.h"
#include "host/geometry/nearest_point.h"
#include "host/services/planted_faults.h"

straight::straight(const NOXposition& root, const NOXvector& direction, const NOXinterval& range)
    : root(root), direction(direction), range(range) {
  // The comparison also fails for a NaN bound. The direction needs a length because param divides
  // by its square.
  require_valid_geometry(root.is_finite() && has_length(direction) && range.start_pt() <= range.end_pt());
}

curve_point straight::eval(double t, int order) const {
  CountGeometryEvaluation();
  return {root + t * direction, order >= 1 ? direction : NOXvector(), {}};
}

NOXinterval straight::param_range(const NOXbox& box) const {
  if (box.empty()) return {};
  NOXinterval inside = range;
  for (int k = 0; k < 3; ++k) {
    // The box's extent on this axis as seen from the root, so dividing by the direction gives t.
    // With root 1, direction 2 and box 3 to 5 the slab is 2 to 4, and t runs from 1 to 2.
    const NOXinterval slab = box[k] + -root[k];
    if (direction[k] != 0) {
      inside = inside & NOXinterval(slab.start_pt() / direction[k], slab.end_pt() / direction[k]);
    } else if (!slab.contains(0)) {
      // The line runs parallel to this pair of faces and outside them, so no t brings it in.
      return {};
    }
  }
  return inside;
}

double straight::param(const NOXposition& point) const { return dot(point - root, direction) / direction.len_sq(); }

NOXbox straight::bound(const NOXinterval& over) const {
  return over.empty() ? NOXbox() : NOXbox(eval_position(over.start_pt()), eval_position(over.end_pt()));
}

curve_ptr straight::transformed(const NOXtransf& placement) const {
  return std::make_shared<straight>(root * placement, direction * placement, range);
}

// The minor axis is built from the projected majorAxis, not from `major`, so majorAxis must stay
// declared before it. With normal z, major (3, 0, 4) and ratio 0.5 the axes are (3, 0, 0) and (0,
// 1.5, 0).
ellipse::ellipse(const NOXposition& centre, const NOXunit_vector& normal, const NOXvector& major, double radiusRatio)
    : centre(centre),
      normal(normal),
      majorAxis(perpendicular_part(major, normal)),
      radiusRatio(radiusRatio),
      minorAxis(radiusRatio * cross(normal, majorAxis)) {
  require_valid_geometry(centre.is_finite() && has_length(majorAxis) && has_length(minorAxis) && radiusRatio > 0);
}

curve_point ellipse::eval(double t, int order) const {
  CountGeometryEvaluation();
  const double sine = std::sin(t);
  const double cosine = std::cos(t);
  const NOXvector radial = cosine * majorAxis + sine * minorAxis;
  return {centre + radial, order >= 1 ? cosine * minorAxis - sine * majorAxis : NOXvector(),
          order >= 2 ? -radial : NOXvector()};
}

// Gives the point of eval without forming derivatives; keep the two expressions alike, or the two
// calls may disagree.
NOXposition ellipse::eval_position(double t) const {
  CountGeometryEvaluation();
  const NOXvector radial = std::cos(t) * majorAxis + std::sin(t) * minorAxis;
  return centre + radial;
}

NOXinterval ellipse::param_range() const { return kBaseTurn; }

double ellipse::param_period() const { return kFullTurn; }

double ellipse::param(const NOXposition& point) const {
  const NOXvector offset = (point - centre) / majorAxis.len_sq();
  // Both coordinates are in units of the major length: minorAxis already carries the ratio, so its
  // dot product is divided by it once.
  return nearest_angle_on_ellipse(dot(offset, majorAxis), dot(offset, minorAxis) / radiusRatio, radiusRatio);
}

NOXbox ellipse::bound(const NOXinterval& range) const { return arc_bound(centre, majorAxis, minorAxis, range); }

curve_ptr ellipse::transformed(const NOXtransf& placement) const {
  const NOXunit_vector image = normal * placement;
  // A reflection reverses the cross product that yields minorAxis. Negating the normal undoes
  // that, so each t still gives the image of its old point.
  return std::make_shared<ellipse>(centre * placement, placement.reflect() ? -image : image, majorAxis * placement,
                                   radiusRatio);
}

helix::helix(const NOXposition& root, const NOXunit_vector& axis, const NOXvector& towardStart, double pitch,
             const NOXinterval& range, bool rightHanded)
    : root(root),
      axis(axis),
      start(perpendicular_part(towardStart, axis)),
      pitch(pitch),
      range(range),
      rightHanded(rightHanded),
      quarterTurn_(rightHanded ? cross(axis, start) : cross(start, axis)) {
  require_valid_geometry(root.is_finite() && has_length(quarterTurn_) && std::isfinite(pitch) && range.finite() &&
                         !range.empty());
}

curve_point helix::eval(double t, int order) const {
  CountGeometryEvaluation();
  const double sine = std::sin(t);
  const double cosine = std::cos(t);
  const NOXvector radial = cosine * start + sine * quarterTurn_;
  // Advance for each radian: with pitch 10, half a turn climbs 5.
  const NOXvector advance = pitch / kFullTurn * axis;
  return {root + radial + t * advance, order >= 1 ? cosine * quarterTurn_ - sine * start + advance : NOXvector(),
          order >= 2 ? -radial : NOXvector()};
}

double helix::param(const NOXposition& point) const {
  const NOXvector offset = point - root;
  // A pitch of 0 is a flat circle, where height says nothing about the turn.
  const double atSameHeight = range.clamp(pitch == 0 ? 0 : kFullTurn * dot(offset, axis) / pitch);
  const double angle = std::atan2(dot(offset, quarterTurn_), dot(offset, start));
  const double nearestTurn = nearest_equivalent(angle, atSameHeight, kFullTurn);

  // Near an end of the helix the turn that is nearest in height may be missing.
  const double first = param_near(point, nearestTurn);
  const double second = param_near(point, nearestTurn + (nearestTurn < atSameHeight ? kFullTurn : -kFullTurn));
  return distance(eval_position(first), point) <= distance(eval_position(second), point) ? first : second;
}

double helix::param_near(const NOXposition& point, double guess) const {
  return descend_to_nearest(*this, point, guess, start.len());
}

// Each point lies between the same arc drawn at the two end heights, so the box around both arcs
// holds the helix, though it may be larger than needed.
NOXbox helix::bound(const NOXinterval& over) const {
  const auto arcAtHeightOf = [&](double t) {
    return arc_bound(root + t * pitch / kFullTurn * axis, start, quarterTurn_, over);
  };
  return arcAtHeightOf(over.start_pt()) | arcAtHeightOf(over.end_pt());
}

curve_ptr helix::transformed(const NOXtransf& placement) const {
  // A reflection swaps the handedness; the range is in radians and stays as it is.
  return std::make_shared<helix>(root * placement, axis * placement, start * placement,
                                 pitch * placement.length_ratio(), range, rightHanded != placement.reflect());
}

double helix::turns() const { return range.length() / kFullTurn; }

degenerate_curve::degenerate_curve(const NOXposition& point) : point(point) {
  require_valid_geometry(point.is_finite());
}

curve_ptr degenerate_curve::transformed(const NOXtransf& placement) const {
  return std::make_shared<degenerate_curve>(point * placement);
}
