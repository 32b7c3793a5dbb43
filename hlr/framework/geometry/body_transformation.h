#pragma once

#include <array>

#include "math/geometry/boxes/box.h"
#include "math/geometry/vectors/vector.h"

class NOXMABMathTransformation;

/// The placement of one occurrence of a body: from the body's own frame to the placed frame, and back.
class NOXMABHLRTransformation {
 public:
  /// The images of the three unit axes, then the translation.
  using Coefficients = std::array<double, 12>;

  /// The identity.
  NOXMABHLRTransformation() = default;
  /// A singular placement gets the identity as its inverse.
  explicit NOXMABHLRTransformation(const NOXMABMathTransformation& placement);

  NOXMABMathPoint MapPoint(const NOXMABMathPoint& p) const { return forward_.Apply(p); }
  NOXMABMathVector MapVector(const NOXMABMathVector& v) const { return forward_.Apply(v); }
  NOXMABMathDirection MapDirection(const NOXMABMathVector& v) const { return NOXMABMathDirection(MapVector(v)); }
  /// The unit normal of the image of a plane. It differs from `MapDirection` only when the map is no similarity, and is
  /// zero when the normal is, or when a singular map flattens the plane.
  NOXMABMathVector MapNormal(const NOXMABMathVector& normal) const {
    // The cofactors are the transposed inverse times the determinant, and exist even where the inverse does not.
    const NOXMABMathVector image = normal.x * cofactors_[0] + normal.y * cofactors_[1] + normal.z * cofactors_[2];
    // The motor knows an apex by its normal's being zero, which a direction never is.
    if (image.SquareNorm() == 0) return {};
    return NOXMABMathDirection(orientationSign_ * image);
  }
  /// The box around the image of `box`.
  NOXMABMathBox MapBox(const NOXMABMathBox& box) const;

  NOXMABMathPoint InverseMapPoint(const NOXMABMathPoint& p) const { return inverse_.Apply(p); }
  NOXMABMathVector InverseMapVector(const NOXMABMathVector& v) const { return inverse_.Apply(v); }
  NOXMABMathDirection InverseMapDirection(const NOXMABMathVector& v) const {
    return NOXMABMathDirection(InverseMapVector(v));
  }

  Coefficients GetCoefficients() const;
  /// The factor by which all lengths grow; 0 when there is no such factor.
  double GetScale() const { return scale_; }
  bool IsSimilarity() const { return scale_ != 0; }
  /// -1 when the map mirrors, else 1.
  int GetOrientationSign() const { return orientationSign_; }

 private:
  struct Map {
    NOXMABMathVector Apply(const NOXMABMathVector& v) const { return v.x * axes[0] + v.y * axes[1] + v.z * axes[2]; }
    NOXMABMathPoint Apply(const NOXMABMathPoint& p) const { return AsPoint(Apply(AsVector(p)) + translation); }

    std::array<NOXMABMathVector, 3> axes = {NOXMABMathI, NOXMABMathJ, NOXMABMathK};
    NOXMABMathVector translation;
  };

  static Map ToMap(const NOXMABMathTransformation& transformation);

  Map forward_;
  Map inverse_;
  /// Of the forward matrix, for `MapNormal`: the cross products of its columns two by two.
  std::array<NOXMABMathVector, 3> cofactors_ = {NOXMABMathI, NOXMABMathJ, NOXMABMathK};
  double scale_ = 1;
  int orientationSign_ = 1;
};

// A body without a placement has a null transformation, which changes nothing.

inline NOXMABMathPoint MapPoint(const NOXMABHLRTransformation* placement, const NOXMABMathPoint& p) {
  return placement != nullptr ? placement->MapPoint(p) : p;
}
inline NOXMABMathVector MapVector(const NOXMABHLRTransformation* placement, const NOXMABMathVector& v) {
  return placement != nullptr ? placement->MapVector(v) : v;
}
inline NOXMABMathVector MapNormal(const NOXMABHLRTransformation* placement, const NOXMABMathVector& normal) {
  return placement != nullptr ? placement->MapNormal(normal) : normal;
}
inline NOXMABMathBox MapBox(const NOXMABHLRTransformation* placement, const NOXMABMathBox& box) {
  return placement != nullptr ? placement->MapBox(box) : box;
}
inline NOXMABMathPoint InverseMapPoint(const NOXMABHLRTransformation* placement, const NOXMABMathPoint& p) {
  return placement != nullptr ? placement->InverseMapPoint(p) : p;
}
inline NOXMABMathVector InverseMapVector(const NOXMABHLRTransformation* placement, const NOXMABMathVector& v) {
  return placement != nullptr ? placement->InverseMapVector(v) : v;
}
