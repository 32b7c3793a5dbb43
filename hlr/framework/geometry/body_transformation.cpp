/*
 * Prepares, once per placement, the forward and inverse maps, the cofactors for normals, the scale
 * and the orientation sign, so that later mappings need no matrix work. Boxes are mapped corner by
 * corner.
 */
#include "hlr/framework/geometry/body_transformation.h"

#include <bit>
#include <cstdint>

#include "math/geometry/transforms/transformation.h"

namespace {

/// The common length of three orthogonal vectors, which is the size of every eigenvalue of their matrix; else 0.
double SimilarityScale(const std::array<NOXMABMathVector, 3>& axes) {
  const double length = axes[0].Norm();
  for (int i = 0; i < 3; ++i) {
    // Both tolerances grow with the vectors, so the verdict does not depend on the scale. Columns
    // of lengths 2, 2, 2 at right angles give 2; lengths 2, 2, 3 give 0.
    const bool isAsLong = std::abs(axes[i].Norm() - length) <= kMathTolerance * length;
    const bool isOrthogonal = std::abs(Dot(axes[i], axes[(i + 1) % 3])) <= kMathTolerance * Square(length);
    if (!isAsLong || !isOrthogonal) return 0;
  }
  // The rounding in a rotation's coefficients should not change any radius.
  return std::abs(length - 1) <= kMathEpsilon ? 1 : length;
}

}  // namespace

NOXMABHLRTransformation::NOXMABHLRTransformation(const NOXMABMathTransformation& placement)
    : forward_(ToMap(placement)) {
  NOXMABMathTransformation inverse;
  const bool isRegular = placement.GetInverse(inverse);
  inverse_ = ToMap(inverse);
  const auto& [x, y, z] = forward_.axes;
  // Cyclic order matters, as a swapped product would flip its sign.
  cofactors_ = {Cross(y, z), Cross(z, x), Cross(x, y)};
  areUnitCofactors_ = AreUnitAxes(cofactors_);
  scale_ = isRegular ? SimilarityScale(forward_.axes) : 0;
  // Mirroring x alone leaves the x cofactor at (1, 0, 0); this sign turns the mapped normal into
  // (-1, 0, 0), as the mirror does.
  orientationSign_ = placement.GetMatrix().Determinant() < 0 ? -1 : 1;
}

bool NOXMABHLRTransformation::AreUnitAxes(const Axes& axes) {
  constexpr Axes kUnit = {NOXMABMathI, NOXMABMathJ, NOXMABMathK};
  const auto bitsOf = [](const Axes& each) { return std::bit_cast<std::array<std::uint64_t, 9>>(each); };
  return bitsOf(axes) == bitsOf(kUnit);
}

NOXMABHLRTransformation::Map NOXMABHLRTransformation::ToMap(const NOXMABMathTransformation& transformation) {
  const NOXMABMath3x3Matrix& matrix = transformation.GetMatrix();
  const Axes axes = {matrix.GetColumn(0), matrix.GetColumn(1), matrix.GetColumn(2)};
  return {axes, transformation.GetTranslation(), AreUnitAxes(axes)};
}

NOXMABMathBox NOXMABHLRTransformation::MapBox(const NOXMABMathBox& box) const {
  NOXMABMathBox image;
  if (box.IsEmpty()) return image;
  // Every corner is needed, since a rotation can make any of them the extreme one.
  for (int corner = 0; corner < NOXMABMathBox::kCornerCount; ++corner) image.AddPoint(MapPoint(box.Corner(corner)));
  return image;
}

NOXMABHLRTransformation::Coefficients NOXMABHLRTransformation::GetCoefficients() const {
  Coefficients coefficients;
  // Axis i fills places 3i to 3i + 2, so the image of y is at 3 to 5.
  for (int i = 0; i < 3; ++i) forward_.axes[i].GetCoord(&coefficients[3 * i]);
  forward_.translation.GetCoord(&coefficients[9]);
  return coefficients;
}
