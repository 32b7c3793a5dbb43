/*
 * Builds shared surface operations on each kind's own evaluation and inversion: choosing the
 * period nearest a guess, turning a displacement in space into a parameter step, projecting a
 * point and filling a grid.
 */
#include "host/geometry/surface.h"

#include "host/geometry/nearest_point.h"

NOXpar_pos surface::param_near(const NOXposition& point, const NOXpar_pos& guess) const {
  return equivalent_near(*this, param(point), guess);
}

NOXpar_vec param_displacement(const surface_point& at, const NOXvector& displacement) {
  constexpr double kNegligibleSquared = 1e-22;
  const double uu = at.du.len_sq();
  const double vv = at.dv.len_sq();
  const NOXvector normal = cross(at.du, at.dv);
  const double areaSquared = normal.len_sq();
  // Both sides scale alike, so the size of the model does not matter. With du (2, 0, 0), dv (0, 1,
  // 0) and displacement (4, 3, 5) the result is {2, 3}; the part along the normal drops out.
  if (areaSquared > kNegligibleSquared * (uu + vv) * (uu + vv)) {
    return {dot(cross(displacement, at.dv), normal) / areaSquared,
            dot(cross(at.du, displacement), normal) / areaSquared};
  }
  // For nearly parallel derivatives the longer one takes the whole step; two zero derivatives give
  // {0, 0}.
  if (uu > vv) return {dot(at.du, displacement) / uu, 0};
  return {0, vv > 0 ? dot(at.dv, displacement) / vv : 0};
}

NOXposition surface_point_perp(const surface& shape, const NOXposition& point) {
  return shape.eval_position(shape.param(point));
}

void surface::eval_grid_with_normals(std::span<const double> us, std::span<const double> vs,
                                     std::span<surface_point_normal> nodes) const {
  auto node = nodes.begin();
  for (const double v : vs) {
    for (const double u : us) *node++ = eval_with_normal({u, v});
  }
}
