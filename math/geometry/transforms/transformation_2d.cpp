/*
 * Builds affine maps of the plane, applies them to lines and frames, and recognises scalings and
 * rotations. The constructors for a motion about a point and for a mirror prepare a 2x2 matrix and
 * let SetAbout place it; the one from three point pairs solves for both parts at once. The
 * recognisers build on each other: IsHomothety starts from GetScaleFactor, and IsRotationInDegrees
 * converts what IsRotation finds.
 */
#include "math/geometry/transforms/transformation_2d.h"

#include "host/services/math_functions.h"
#include "math/geometry/matrices/matrix_3x3.h"
#include "math/geometry/shapes/line_2d.h"

NOXMABMath2DTransformation::NOXMABMath2DTransformation(double ratioOrRadians, const NOXMABMath2DPoint& center,
                                                       PlanarMotion motion) {
  NOXMABMath2x2Matrix matrix;
  matrix.InitFromAngle(ratioOrRadians, motion);
  SetAbout(center, matrix);
}

// Only a rotation is converted to radians; for other motions the number is a ratio and passes
// through unchanged.
NOXMABMath2DTransformation::NOXMABMath2DTransformation(const NOXMABMath2DPoint& center, double ratioOrDegrees,
                                                       PlanarMotion motion)
    : NOXMABMath2DTransformation(ratioOrDegrees * (motion == PlanarMotion::kRotation ? kRadiansPerDegree : 1), center,
                                 motion) {}

NOXMABMath2DTransformation::NOXMABMath2DTransformation(const NOXMABMath2DLine& line) {
  NOXMABMath2x2Matrix mirror;
  mirror.InitReflection(line.GetDirection());
  SetAbout(line.GetOrigin(), mirror);
}

NOXMABMath2DTransformation::NOXMABMath2DTransformation(const NOXMABMath2DAxis& from, const NOXMABMath2DAxis& to) {
  SetFromAxes(from, to);
}

NOXMABMath2DTransformation::NOXMABMath2DTransformation(const double points[6], const double images[6]) {
  // Each row of the inverted matrix is (u, v, 1) for one source point, so applying the inverse to
  // the three image u values yields a, b and c in u' = a u + b v + c, and likewise for v'. Taking
  // (0, 0), (1, 0), (0, 1) to (5, 7), (6, 7), (5, 8) gives the rows (1, 0, 5) and (0, 1, 7).
  const NOXMABMath3x3Matrix solver =
      NOXMABMath3x3Matrix::Tabulate([&](int i, int j) { return j < 2 ? points[2 * i + j] : 1; }).Inverse();
  const NOXMABMathVector uRow = solver.Apply({images[0], images[2], images[4]});
  const NOXMABMathVector vRow = solver.Apply({images[1], images[3], images[5]});
  matrix_.Init(uRow.x, uRow.y, vRow.x, vRow.y);
  translation_ = {uRow.z, vRow.z};
}

void NOXMABMath2DTransformation::GetCoef(double coefficients[6]) const {
  matrix_.GetFirstColumn().GetCoord(coefficients);
  matrix_.GetSecondColumn().GetCoord(coefficients + 2);
  translation_.GetCoord(coefficients + 4);
}

void NOXMABMath2DTransformation::SetCoef(const double coefficients[6]) {
  matrix_.SetColumns(NOXMABMath2DVector(coefficients), NOXMABMath2DVector(coefficients + 2));
  translation_.SetCoord(coefficients + 4);
}

NOXMABMath2DLine NOXMABMath2DTransformation::ApplyToLine(const NOXMABMath2DLine& line) const {
  return {Apply(line.GetOrigin()), ApplyToVector(line.GetDirection())};
}

NOXMABMath2DAxis NOXMABMath2DTransformation::ApplyToAxis(const NOXMABMath2DAxis& axis) const {
  return {Apply(axis.GetOrigin()), ApplyToVector(axis.GetFirstVector()), ApplyToVector(axis.GetSecondVector())};
}

bool NOXMABMath2DTransformation::GetScaleFactor(double& factor) const {
  if (!matrix_.IsSimilarityKind()) return false;
  const double determinant = matrix_.Determinant();
  // The determinant of a planar similarity is the squared factor, negated for a mirrored one: -4
  // gives -2.
  factor = std::copysign(tolm_sqrt(std::abs(determinant)), determinant);
  return true;
}

bool NOXMABMath2DTransformation::IsHomothety(NOXMABMath2DPoint& center, double& ratio) const {
  if (!GetScaleFactor(ratio) || ratio < 0) return false;
  // In the plane the determinant does not show the sign of the ratio.
  ratio = std::copysign(ratio, matrix_.Trace());
  // A turn by some angle has trace 2 * ratio * cos(angle), so only no turn or a half turn passes.
  // A half turn has trace -2 and ratio -1; a quarter turn has trace 0 and ratio 1, and fails.
  return std::abs(matrix_.Trace() - 2 * ratio) <= kMathTolerance && GetCenterOfScaling(ratio, center);
}

bool NOXMABMath2DTransformation::IsRotation(double& angle, NOXMABMath2DPoint& center) const {
  if (matrix_.GetKind() != MatrixKind::kRotation) return false;
  const double cosine = matrix_(0, 0);
  const double sine = matrix_(1, 0);
  // The centre formula divides by 1 - cosine. That falls below the tolerance for turns under about
  // 1.4e-6 radians, which are handled as no turn.
  if (std::abs(cosine - 1) >= kMathTolerance) {
    angle = tolm_atan2(sine, cosine);
    // Solves for the fixed point, with sine / (1 - cosine) as the cotangent of half the angle. A
    // quarter turn followed by the translation (2, 0) has its centre at (1, 1).
    center = AsPoint((translation_ + sine / (1 - cosine) * translation_.Perpendicular()) / 2);
    return true;
  }
  if (std::abs(translation_.x) + std::abs(translation_.y) >= kMathEpsilon) return false;
  angle = 0;
  center = NOXMABMath2DO;
  return true;
}

bool NOXMABMath2DTransformation::IsRotationInDegrees(NOXMABMath2DPoint& center, double& degrees) const {
  // On failure IsRotation has written neither output, so both keep the caller's values.
  if (!IsRotation(degrees, center)) return false;
  degrees *= kDegreesPerRadian;
  return true;
}
