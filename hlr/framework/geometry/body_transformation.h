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
    const NOXMABMathVector image = Combine(cofactors_, areUnitCofactors_, normal);
    // The motor knows an apex by its normal's being zero, which a direction never is.
    if (image.SquareNorm() == 0) return {};
    // A product by 1 changes no bit.
    return NOXMABMathDirection(orientationSign_ == 1 ? image : orientationSign_ * image);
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
  using Axes = std::array<NOXMABMathVector, 3>;

  struct Map {
    NOXMABMathVector Apply(const NOXMABMathVector& v) const { return Combine(axes, areUnitAxes, v); }
    NOXMABMathPoint Apply(const NOXMABMathPoint& p) const { return AsPoint(Apply(AsVector(p)) + translation); }

    Axes axes = {NOXMABMathI, NOXMABMathJ, NOXMABMathK};
    NOXMABMathVector translation;
    bool areUnitAxes = true;
  };

  /// x a[0] + y a[1] + z a[2]. With the unit axes, where most bodies are merely moved, the products by 1 are left out
  /// and the zeros added first. That gives the same bits, signed zeros and NaN included: a product by 1 changes
  /// nothing, and signed zeros add up alike in any order.
  static NOXMABMathVector Combine(const Axes& a, bool areUnit, const NOXMABMathVector& v) {
    if (!areUnit) return v.x * a[0] + v.y * a[1] + v.z * a[2];
    const double zeroX = v.x * 0;
    const double zeroY = v.y * 0;
    const double zeroZ = v.z * 0;
    return {v.x + (zeroY + zeroZ), v.y + (zeroX + zeroZ), v.z + (zeroX + zeroY)};
  }
  /// Bit for bit, so that an axis with a negative zero is not taken for a unit one.
  static bool AreUnitAxes(const Axes& axes);
  static Map ToMap(const NOXMABMathTransformation& transformation);

  Map forward_;
  Map inverse_;
  /// Of the forward matrix, for `MapNormal`: the cross products of its columns two by two.
  Axes cofactors_ = {NOXMABMathI, NOXMABMathJ, NOXMABMathK};
  bool areUnitCofactors_ = true;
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
