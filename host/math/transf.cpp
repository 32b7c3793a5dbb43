/*
 * Builds, combines, inverts and tests placements for row vectors, so products read left to right.
 * The linear part is held as a matrix and a separate scale, and the identity and shear tests
 * multiply the two before judging. Turns and mirrors are given as a rule for one vector, whose
 * results for the three axes become the matrix rows.
 */
#include "host/math/transf.h"

namespace {

/// Placements come from files, where a turn may be written with few digits.
constexpr double kShearTolerance = 1e-6;

bool is_identity(const NOXmatrix& m, double tolerance) {
  const NOXmatrix identity;
  return same_vector(m.row(0), identity.row(0), tolerance) && same_vector(m.row(1), identity.row(1), tolerance) &&
         same_vector(m.row(2), identity.row(2), tolerance);
}

template <class LinearMap>
NOXtransf transf_of(LinearMap image) {
  return {{image(NOXvector(1, 0, 0)), image(NOXvector(0, 1, 0)), image(NOXvector(0, 0, 1))}, {}};
}

}  // namespace

NOXmatrix NOXmatrix::inverse() const {
  // These cross products are the columns of the inverse times the determinant, hence the transpose
  // below.
  const NOXmatrix cofactors(cross(row(1), row(2)), cross(row(2), row(0)), cross(row(0), row(1)));
  return (1 / determinant()) * cofactors.transpose();
}

NOXtransf NOXtransf::from_linear(const NOXmatrix& linear, const NOXvector& translation) {
  // The root of the absolute determinant keeps a mirror's sign in the matrix: diag(2, 2, -2) gives
  // scale 2 and diag(1, 1, -1).
  const double scale = std::cbrt(std::abs(linear.determinant()));
  if (scale == 0 || !std::isfinite(scale)) return {linear, translation};
  return {(1 / scale) * linear, translation, scale};
}

bool NOXtransf::identity() const { return is_identity(scaling_ * affine_, 0) && translation_.is_zero(0); }

bool NOXtransf::shear() const {
  const NOXmatrix linear = scaling_ * affine_;
  // Perpendicular rows of equal length L give L squared times the identity. A zero row 0 gives
  // NaN, which fails every comparison and so counts as shear.
  return !is_identity((1 / linear.row(0).len_sq()) * (linear * linear.transpose()), kShearTolerance);
}

NOXtransf NOXtransf::inverse() const {
  const NOXtransf linear(affine_.inverse(), {}, 1 / scaling_);
  // Solving p' = s(pA) + t for p sends -t through the inverse linear part.
  return {linear.affine_, -translation_ * linear, linear.scaling_};
}

NOXbox operator*(const NOXbox& box, const NOXtransf& t) {
  const auto range = [&](int axis) {
    return box.extent_along(t.scaling() * t.affine().column(axis)) + t.translation()[axis];
  };
  return {range(0), range(1), range(2)};
}

NOXtransf operator*(const NOXtransf& first, const NOXtransf& second) {
  // The second placement also acts on the first's translation: a shift by 1, then scale 2, shifts
  // by 2.
  return {first.affine() * second.affine(), first.translation() * second + second.translation(),
          first.scaling() * second.scaling()};
}

NOXtransf translate_transf(const NOXvector& shift) { return {NOXmatrix(), shift}; }

NOXtransf rotate_transf(double angle, const NOXvector& axis) {
  const NOXunit_vector unit(axis);
  return transf_of([&](const NOXvector& v) {
    const NOXvector along = dot(v, unit) * unit;
    return along + std::cos(angle) * (v - along) + std::sin(angle) * cross(unit, v);
  });
}

NOXtransf scale_transf(double factor) { return {NOXmatrix(), {}, factor}; }

NOXtransf reflect_transf(const NOXvector& normal) {
  const NOXunit_vector unit(normal);
  return transf_of([&](const NOXvector& v) { return v - 2 * dot(v, unit) * unit; });
}
