#pragma once

#include "host/math/box.h"
#include "host/math/vector.h"

/// A 3 x 3 matrix that acts on row vectors: row j is the image of axis j.
class NOXmatrix {
 public:
  /// The identity.
  constexpr NOXmatrix() = default;
  constexpr NOXmatrix(const NOXvector& row0, const NOXvector& row1, const NOXvector& row2) : rows_{row0, row1, row2} {}

  constexpr const NOXvector& row(int i) const { return rows_[i]; }
  constexpr NOXvector column(int j) const { return {rows_[0][j], rows_[1][j], rows_[2][j]}; }
  constexpr double element(int i, int j) const { return rows_[i][j]; }

  constexpr double determinant() const { return dot(rows_[0], cross(rows_[1], rows_[2])); }
  constexpr NOXmatrix transpose() const { return {column(0), column(1), column(2)}; }
  /// Not finite when the matrix is singular.
  NOXmatrix inverse() const;

 private:
  NOXvector rows_[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

constexpr NOXvector operator*(const NOXvector& v, const NOXmatrix& m) {
  return v.x() * m.row(0) + v.y() * m.row(1) + v.z() * m.row(2);
}
/// `first`, then `second`.
constexpr NOXmatrix operator*(const NOXmatrix& first, const NOXmatrix& second) {
  return {first.row(0) * second, first.row(1) * second, first.row(2) * second};
}
constexpr NOXmatrix operator*(double k, const NOXmatrix& m) { return {k * m.row(0), k * m.row(1), k * m.row(2)}; }

/// A placement: p' = scaling (p affine) + translation. The scale does not act on the translation.
class NOXtransf {
 public:
  /// The identity.
  constexpr NOXtransf() = default;
  constexpr NOXtransf(const NOXmatrix& affine, const NOXvector& translation, double scaling = 1)
      : affine_(affine), translation_(translation), scaling_(scaling) {}
  /// p' = p linear + translation, with the uniform scale taken out of `linear` unless that is singular.
  static NOXtransf from_linear(const NOXmatrix& linear, const NOXvector& translation);

  constexpr const NOXmatrix& affine() const { return affine_; }
  constexpr const NOXvector& translation() const { return translation_; }
  constexpr double scaling() const { return scaling_; }

  /// What a placement without shear multiplies lengths by.
  double length_ratio() const { return std::abs(scaling_) * affine_.row(0).len(); }

  bool identity() const;
  /// Whether it turns right-handed frames into left-handed ones.
  constexpr bool reflect() const { return scaling_ * affine_.determinant() < 0; }
  /// Whether it changes shapes: it is anything but a turn, perhaps mirrored, with a uniform scale other than 0.
  bool shear() const;
  NOXtransf inverse() const;

 private:
  NOXmatrix affine_;
  NOXvector translation_;
  double scaling_ = 1;
};

constexpr NOXvector operator*(const NOXvector& v, const NOXtransf& t) { return t.scaling() * (v * t.affine()); }
inline NOXunit_vector operator*(const NOXunit_vector& direction, const NOXtransf& t) {
  return normalise(static_cast<const NOXvector&>(direction) * t);
}
constexpr NOXposition operator*(const NOXposition& p, const NOXtransf& t) {
  return NOXposition(p.from_origin() * t + t.translation());
}
/// The smallest box round the image of `box`.
NOXbox operator*(const NOXbox& box, const NOXtransf& t);
/// `first`, then `second`.
NOXtransf operator*(const NOXtransf& first, const NOXtransf& second);

NOXtransf translate_transf(const NOXvector& shift);
/// A right-handed turn, in radians, about an axis through the origin.
NOXtransf rotate_transf(double angle, const NOXvector& axis);
NOXtransf scale_transf(double factor);
/// The mirror in the plane through the origin with this normal.
NOXtransf reflect_transf(const NOXvector& normal);
