// Recognises what a transformation does, and interpolates between two motions by the turn that relates them.

#include <algorithm>
#include <initializer_list>

#include "host/services/math_functions.h"
#include "math/geometry/shapes/line.h"
#include "math/geometry/shapes/plane.h"
#include "math/geometry/transforms/transformation.h"

namespace {

using Matrix = NOXMABMath3x3Matrix;
using Transformation = NOXMABMathTransformation;
using Vector = NOXMABMathVector;

/// A direction nearer than this to the x axis gives too short a cross product with it.
constexpr double kLeastSineToXAxis = 0.1;

/// The real eigenvalues of a matrix, ascending, with their vectors.
class Spectrum {
 public:
  explicit Spectrum(const Matrix& m) { m.EigenSolve(count_, values_, vectors_); }

  bool Is(std::initializer_list<double> values, double tolerance) const {
    return std::equal(values.begin(), values.end(), values_, values_ + count_,
                      [&](double a, double b) { return std::abs(a - b) <= tolerance; });
  }
  Vector GetVector(int k) const { return Vector(vectors_ + 3 * k); }
  /// For a rotation this is the axis.
  Vector VectorOfLargestValue() const { return GetVector(count_ - 1); }

 private:
  int count_;
  double values_[3];
  double vectors_[9];
};

Vector UnitVectorAcross(const Vector& direction) {
  const Vector across = Cross(direction, NOXMABMathI);
  return NOXMABMathDirection(across.Norm() > kLeastSineToXAxis ? across : Cross(direction, NOXMABMathK));
}

/// The rotation about the same axis by `ratio` times the angle, which is taken in (-pi, pi].
Matrix FractionOfRotation(const Matrix& rotation, double ratio) {
  const Spectrum spectrum(rotation);
  Matrix fraction;
  if (spectrum.Is({1, 1, 1}, kMathTolerance)) {
    // Too small a turn to have an axis, and so small that it is linear in the angle.
    return fraction + (rotation - fraction) * ratio;
  }
  const Vector axis = spectrum.VectorOfLargestValue();
  const Vector across = UnitVectorAcross(axis);
  const double angle = across.GetSignedAngle(rotation.Apply(across), axis);
  fraction.InitRotation(axis, ratio * (angle > kPi ? angle - kTwoPi : angle));
  return fraction;
}

}  // namespace

bool Transformation::IsIdentity() const {
  const double matrixTolerance = (matrix_.MaxAbsCoefficient() + 1) * kMathTolerance;
  const double translationTolerance = (translation_.Norm() + 1) * kMathTolerance;
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(translation_[i]) <= translationTolerance)) return false;
    for (int j = 0; j < 3; ++j) {
      if (!(std::abs(matrix_(i, j) - (i == j ? 1 : 0)) <= matrixTolerance)) return false;
    }
  }
  return true;
}

bool Transformation::GetScaleFactor(double& factor) const {
  if (!matrix_.IsSimilarityKind()) return false;
  factor = std::cbrt(matrix_.Determinant());
  return true;
}

bool Transformation::IsHomothety(NOXMABMathPoint& center, double& ratio) const {
  return GetScaleFactor(ratio) && std::abs(matrix_.Trace() - 3 * ratio) <= kMathTolerance &&
         GetCenterOfScaling(ratio, center);
}

bool Transformation::IsMirror(NOXMABMathPlane& plane) const {
  if (!matrix_.IsOrthogonalKind()) return false;
  const Spectrum spectrum(matrix_);
  if (!spectrum.Is({-1, 1, 1}, kMathTolerance)) return false;
  const Vector normal = spectrum.GetVector(0);
  plane.SetDirections(spectrum.GetVector(1), spectrum.GetVector(2));
  plane.SetOrigin(AsPoint(Dot(normal, translation_) / 2 * normal));
  return true;
}

bool Transformation::IsRotation(double& angle, NOXMABMathLine& axis, double tolerance) const {
  if (!matrix_.IsOrthogonalKind()) return false;
  tolerance = std::max(tolerance, kMathTolerance);
  const Spectrum spectrum(matrix_);
  if (spectrum.Is({-1, -1, 1}, tolerance)) {
    angle = kPi;
    axis.SetOrigin(AsPoint(translation_ / 2));
  } else if (spectrum.Is({1}, tolerance)) {
    FindTurnAbout(spectrum.VectorOfLargestValue(), angle, axis);
  } else {
    return false;
  }
  axis.SetUnitDirection(spectrum.VectorOfLargestValue());
  return true;
}

/// The origin of `axis` becomes the fixed point of the motion in the plane through (0, 0, 0) across `direction`.
void Transformation::FindTurnAbout(const Vector& direction, double& angle, NOXMABMathLine& axis) const {
  const Vector u = UnitVectorAcross(direction);
  const Vector w = NOXMABMathDirection(Cross(direction, u));
  const Vector turned = NOXMABMathDirection(matrix_.Apply(u));
  angle = tolm_atan2(Dot(direction, Cross(u, turned)), Dot(turned, u));

  const double cotangentOfHalf = 1 / tolm_tan(angle / 2);
  const double alongU = Dot(translation_, u);
  const double alongW = Dot(translation_, w);
  axis.SetOrigin(AsPoint((alongU - alongW * cotangentOfHalf) / 2 * u + (alongW + alongU * cotangentOfHalf) / 2 * w));
}

bool Transformation::IsRotationInDegrees(NOXMABMathLine& axis, double& degrees) const {
  if (!IsRotation(degrees, axis, 0)) return false;
  degrees *= kDegreesPerRadian;
  return true;
}

ResultCode Transformation::SetInterpolation(double ratio, const Transformation& start, const Transformation& end) {
  if (!start.matrix_.IsOrthogonalKind() || start.matrix_.GetKind() != end.matrix_.GetKind()) return kFailed;
  const Transformation step = end * start.Inverse();
  *this = Transformation(FractionOfRotation(step.matrix_, ratio), ratio * step.translation_) * start;
  return kSucceeded;
}
