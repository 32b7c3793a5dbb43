#pragma once

#include "math/geometry/vectors/constants.h"
#include "system/core/internal_error.h"

/// What the affine maps p -> M p + t of space and of the plane share. `Map` is the class that derives from this one.
template <class Map, class Matrix, class Point, class Vector>
class AffineMap {
 public:
  /// The identity.
  constexpr AffineMap() = default;
  constexpr AffineMap(const Matrix& matrix, const Vector& translation) : matrix_(matrix), translation_(translation) {}
  constexpr explicit AffineMap(const Vector& translation) : translation_(translation) {}

  Point Apply(const Point& p) const { return AsPoint(matrix_.Apply(AsVector(p)) + translation_); }
  Vector ApplyToVector(const Vector& v) const { return matrix_.Apply(v); }

  const Matrix& GetMatrix() const { return matrix_; }
  void GetMatrix(Matrix& matrix) const { matrix = matrix_; }
  void SetMatrix(const Matrix& matrix) { matrix_ = matrix; }

  const Vector& GetTranslation() const { return translation_; }
  void GetTranslation(Vector& translation) const { translation = translation_; }
  void SetTranslation(const Vector& translation) { translation_ = translation; }

  /// False, with `inverse` untouched, when the matrix is singular.
  bool GetInverse(Map& inverse) const {
    Matrix matrix;
    if (!matrix_.TryInverse(matrix)) return false;
    inverse = Map(matrix, -matrix.Apply(translation_));
    return true;
  }

  /// Raises the internal error when the matrix is singular.
  [[nodiscard]] Map Inverse() const {
    Map inverse;
    Require(GetInverse(inverse));
    return inverse;
  }

  /// Applies `first`, and then `second`.
  friend Map operator*(const Map& second, const Map& first) {
    return Map(second.GetMatrix() * first.GetMatrix(),
               second.ApplyToVector(first.GetTranslation()) + second.GetTranslation());
  }

 protected:
  /// Becomes the map with this linear part that leaves `fixedPoint` where it is.
  void SetAbout(const Point& fixedPoint, const Matrix& matrix) {
    matrix_ = matrix;
    translation_ = (Matrix() - matrix).Apply(AsVector(fixedPoint));
  }

  /// Becomes the map whose entry (i, j) is direction i of `from` times direction j of `to`, and which takes the one
  /// origin to the other.
  template <class Axis>
  void SetFromAxes(const Axis& from, const Axis& to) {
    matrix_ = Matrix::Tabulate([&](int i, int j) { return Dot(from.GetVector(i), to.GetVector(j)); });
    translation_ = AsVector(to.GetOrigin()) - matrix_.Apply(AsVector(from.GetOrigin()));
  }

  /// For a matrix that is `ratio` times the identity. A pure translation has no centre.
  bool GetCenterOfScaling(double ratio, Point& center) const {
    if (ratio == 1 && translation_.Norm() > kMathTolerance) return false;
    center = ratio == 1 ? Point() : AsPoint(translation_ / (1 - ratio));
    return true;
  }

  Matrix matrix_;
  Vector translation_;
};
