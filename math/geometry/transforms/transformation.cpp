/*
 * Builds affine maps of space from geometric descriptions, carries shapes through them, and moves
 * them in and out of flat arrays. The scalings about a point or frame and the rotations work out a
 * linear part and pass it to SetAbout with the centre, while the plane-based maps go through
 * SetAffinity, which fills matrix_ and translation_ directly. GetCoef and SetCoef share the layout
 * that CoefGroupSize derives from the count. The Try methods run their raising counterparts inside
 * RunTrapped and return its result code.
 */
#include "math/geometry/transforms/transformation.h"

#include "math/geometry/shapes/line.h"
#include "math/geometry/shapes/plane.h"

namespace {

using Matrix = NOXMABMath3x3Matrix;
using Transformation = NOXMABMathTransformation;

/// The coefficients come in four groups of equal size: three columns and the translation.
int CoefGroupSize(int count) {
  Require(count == Transformation::kAffineCoefCount || count == Transformation::kHomogeneousCoefCount);
  return count / 4;
}

}  // namespace

Transformation::NOXMABMathTransformation(const NOXMABMathPoint& center, double ratio) {
  SetAbout(center, Matrix() * ratio);
}

Transformation::NOXMABMathTransformation(const NOXMABMathAxis& axis, double ratio1, double ratio2, double ratio3) {
  Matrix frame;
  frame.InitFromColumns(axis.GetFirstVector(), axis.GetSecondVector(), axis.GetThirdVector());
  Matrix ratios;
  ratios.InitDiagonal(ratio1, ratio2, ratio3);
  // Turns into the frame, scales there and turns back. The transpose serves as the inverse, which
  // requires the three vectors to be orthonormal.
  SetAbout(axis.GetOrigin(), frame * ratios * frame.Transpose());
}

Transformation::NOXMABMathTransformation(const NOXMABMathPlane& plane, double ratio) {
  SetAffinity(plane.GetOrigin(), plane.GetNormal(), ratio);
}

Transformation::NOXMABMathTransformation(const NOXMABMathPoint& point, const NOXMABMathVector& normal) {
  // The normal enters SetAffinity squared, so its length matters: with length 2, a ratio of -1
  // would act as 1 - 2 * 4 = -7 along it.
  SetAffinity(point, normal.Normalized(), -1);
}

Transformation::NOXMABMathTransformation(const NOXMABMathPlane& plane) : Transformation(plane, -1) {}

Transformation::NOXMABMathTransformation(double radians, const NOXMABMathLine& axis) {
  Matrix rotation;
  rotation.InitRotation(axis.GetDirection(), radians);
  SetAbout(axis.GetOrigin(), rotation);
}

// Argument order selects the unit: angle first means radians, axis first means degrees.
Transformation::NOXMABMathTransformation(const NOXMABMathLine& axis, double degrees)
    : Transformation(degrees * kRadiansPerDegree, axis) {}

Transformation::NOXMABMathTransformation(const NOXMABMathAxis& from, const NOXMABMathAxis& to) {
  SetFromAxes(from, to);
}

Transformation::NOXMABMathTransformation(double ratio, const Transformation& start, const Transformation& end) {
  Require(SetInterpolation(ratio, start, end) == kSucceeded);
}

// Only the component along the normal is scaled; the translation keeps the plane fixed. For the
// plane z = 2 and ratio -1 the matrix is diag(1, 1, -1) and the translation (0, 0, 4), so z = 5
// goes to -1.
void Transformation::SetAffinity(const NOXMABMathPoint& point, const NOXMABMathVector& unitNormal, double ratio) {
  matrix_ = Matrix() + TensorProduct((ratio - 1) * unitNormal, unitNormal);
  translation_ = (1 - ratio) * Dot(AsVector(point), unitNormal) * unitNormal;
}

void Transformation::GetCoef(double* coefficients, int count) const {
  const int groupSize = CoefGroupSize(count);
  // With 16 coefficients the groups start at 0, 4, 8 and 12, so the writes below skip places 3, 7
  // and 11.
  std::fill_n(coefficients, count, 0);
  for (int j = 0; j < 3; ++j) matrix_.GetColumn(j).GetCoord(coefficients + j * groupSize);
  translation_.GetCoord(coefficients + 3 * groupSize);
  if (count == kHomogeneousCoefCount) coefficients[count - 1] = 1;
}

void Transformation::SetCoef(const double* coefficients, int count) {
  const int groupSize = CoefGroupSize(count);
  matrix_ = Matrix::Tabulate([&](int i, int j) { return coefficients[j * groupSize + i]; });
  translation_.SetCoord(coefficients + 3 * groupSize);
}

NOXMABMathLine Transformation::ApplyToLine(const NOXMABMathLine& line) const {
  return {Apply(line.GetOrigin()), ApplyToVector(line.GetDirection())};
}

NOXMABMathPlane Transformation::ApplyToPlane(const NOXMABMathPlane& plane) const {
  NOXMABMathVector u;
  NOXMABMathVector v;
  plane.GetDirections(u, v);
  // Maps two in-plane directions, not the normal, which need not stay perpendicular. Doubling x
  // takes the direction (1, -1, 0) to (2, -1, 0), but the normal (1, 1, 0) to (2, 1, 0).
  return {Apply(plane.GetOrigin()), ApplyToVector(u), ApplyToVector(v)};
}

NOXMABMathAxis Transformation::ApplyToAxis(const NOXMABMathAxis& axis) const {
  return NOXMABMathAxis(Apply(axis.GetOrigin()), ApplyToVector(axis.GetFirstVector()),
                        ApplyToVector(axis.GetSecondVector()), ApplyToVector(axis.GetThirdVector()));
}

ResultCode Transformation::TrySetFromAxes(const NOXMABMathAxis& from, const NOXMABMathAxis& to) {
  return RunTrapped([&] { SetFromAxes(from, to); });
}

ResultCode Transformation::TryGetCoef(double* coefficients, int count) const {
  return RunTrapped([&] { GetCoef(coefficients, count); });
}

ResultCode Transformation::TrySetCoef(const double* coefficients, int count) {
  return RunTrapped([&] { SetCoef(coefficients, count); });
}

ResultCode Transformation::TryGetInverse(Transformation& inverse) const {
  // If Inverse raises, the assignment is not reached.
  return RunTrapped([&] { inverse = Inverse(); });
}
