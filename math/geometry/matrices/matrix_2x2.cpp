/*
 * Fills 2x2 matrices and keeps beside the coefficients a kind that tells what sort of map they
 * make. Where the construction settles the kind, as for an angle or a mirror, it is stored
 * directly; arbitrary coefficients are classified by measuring their columns. SetKind instead
 * takes the word of the caller and leaves the coefficients alone.
 */
#include "math/geometry/matrices/matrix_2x2.h"

#include "host/services/math_functions.h"

void NOXMABMath2x2Matrix::Init(double a11, double a12, double a21, double a22) {
  values_ = {a11, a12, a21, a22};
  ComputeKind();
}

void NOXMABMath2x2Matrix::Init(const NOXMABMath2DVector& u, const NOXMABMath2DVector& v, bool asTensorProduct) {
  if (asTensorProduct) {
    InitTensorProduct(u, v);
  } else {
    SetColumns(u, v);
  }
}

void NOXMABMath2x2Matrix::InitFromAngle(double value, PlanarMotion motion) {
  if (motion == PlanarMotion::kScaling) {
    InitScalar(value);
  } else if (motion == PlanarMotion::kRotation) {
    const double cosine = tolm_cos(value);
    const double sine = tolm_sin(value);
    values_ = {cosine, -sine, sine, cosine};
    kind_ = MatrixKind::kRotation;
  }
}

void NOXMABMath2x2Matrix::InitDiagonal(double a, double b) {
  if (a == b) return InitScalar(a);
  values_ = {a, 0, 0, b};
  kind_ = MatrixKind::kGeneral;
}

void NOXMABMath2x2Matrix::InitReflection(const NOXMABMath2DVector& direction) {
  const NOXMABMath2DVector d = direction.Normalized();
  // For the direction (1, 1), d.x and d.y are both about 0.71, so the rows are (0, 1) and (1, 0):
  // the coordinates swap.
  values_ = {1 - 2 * d.y * d.y, 2 * d.x * d.y, 2 * d.x * d.y, 1 - 2 * d.x * d.x};
  kind_ = MatrixKind::kIndirectOrthogonal;
}

MatrixKind NOXMABMath2x2Matrix::ComputeKind() { return kind_ = Classify(); }

// `length` must not be zero, as it divides; Classify rejects tiny determinants before it passes
// their root.
bool NOXMABMath2x2Matrix::HasColumnsOfLength(double length, double relativeTolerance) const {
  return std::abs(GetColumn(0).Norm() / length - 1) < relativeTolerance &&
         std::abs(GetColumn(1).Norm() / length - 1) < relativeTolerance;
}

MatrixKind NOXMABMath2x2Matrix::Classify() const {
  const double determinant = ExpandDeterminant();
  if (std::abs(Dot(GetColumn(0), GetColumn(1))) > kMathTolerance || std::abs(determinant) < kMathTolerance) {
    return MatrixKind::kGeneral;
  }
  const bool isOrthogonal = HasColumnsOfLength(1, NOXMABMathSqrtEpsilon);
  // The columns of a similarity are as long as the root of its determinant: rows (0, -2) and (2,
  // 0) give determinant 4 and two columns of length 2.
  if (!isOrthogonal && !HasColumnsOfLength(tolm_sqrt(std::abs(determinant)), kMathTolerance)) {
    return MatrixKind::kGeneral;
  }
  return KindOf(isOrthogonal, determinant > 0);
}

void NOXMABMath2x2Matrix::SetKind(Structure structure, double tolerance) {
  switch (structure) {
    case Structure::kSimilarity:
      if (!IsSimilarityKind()) {
        const bool isOrthogonal =
            std::abs(Dot(GetColumn(0), GetColumn(1))) < tolerance && HasColumnsOfLength(1, tolm_sqrt(tolerance));
        kind_ = KindOf(isOrthogonal, ExpandDeterminant() > 0);
      }
      break;
    case Structure::kRotation:
      kind_ = MatrixKind::kRotation;
      break;
    case Structure::kMirror:
      kind_ = MatrixKind::kIndirectOrthogonal;
      break;
    case Structure::kGeneral:
      kind_ = MatrixKind::kGeneral;
      break;
  }
}

bool NOXMABMath2x2Matrix::TryInverse(NOXMABMath2x2Matrix& inverse) const {
  const double determinant = Determinant();
  if (std::abs(determinant) <= kMathEpsilon) return false;
  // Copies the coefficients before Init overwrites anything, so `inverse` may be this very matrix.
  const auto [a11, a12, a21, a22] = values_;
  inverse.Init(a22 / determinant, -a12 / determinant, -a21 / determinant, a11 / determinant);
  return true;
}
