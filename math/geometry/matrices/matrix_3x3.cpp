/*
 * Builds 3x3 matrices, labels each with a kind, and inverts them by the shortest route that kind
 * allows. Init classifies the coefficients it stored, while the rotation and reflection builders
 * state the kind they know by construction. Determinant and TryInverse rely on that label, so
 * coefficients must not change without renewing it.
 */
#include "math/geometry/matrices/matrix_3x3.h"

#include "host/services/math_functions.h"

void NOXMABMath3x3Matrix::Init(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                               double m21, double m22) {
  values_ = {m00, m01, m02, m10, m11, m12, m20, m21, m22};
  ComputeKind();
}

void NOXMABMath3x3Matrix::InitDiagonal(double a, double b, double c) {
  // InitScalar derives the kind from the factor alone, so 1e-5 on the diagonal stays a similarity,
  // although Classify would reject its determinant of about 1e-15.
  if (a == b && b == c) {
    InitScalar(a);
  } else {
    Init(a, 0, 0, 0, b, 0, 0, 0, c);
  }
}

void NOXMABMath3x3Matrix::InitFromColumns(const NOXMABMathVector& c1, const NOXMABMathVector& c2,
                                          const NOXMABMathVector& c3) {
  Init(c1.x, c2.x, c3.x, c1.y, c2.y, c3.y, c1.z, c2.z, c3.z);
}

void NOXMABMath3x3Matrix::InitRotation(const NOXMABMathVector& axis, double angle) {
  // The kind is stated without a check, so the formula needs a unit vector. A quarter turn about z
  // makes entry (1, 0) equal 1, carrying x to y.
  const NOXMABMathVector n = axis.Normalized();
  const double cosine = tolm_cos(angle);
  const double sine = tolm_sin(angle);
  const double crossMatrix[3][3] = {{0, -n.z, n.y}, {n.z, 0, -n.x}, {-n.y, n.x, 0}};
  *this = Tabulate(MatrixKind::kRotation, [&](int i, int j) {
    const double along = n[i] * n[j];
    return i == j ? along + (1 - along) * cosine : along * (1 - cosine) + sine * crossMatrix[i][j];
  });
}

void NOXMABMath3x3Matrix::InitReflection(const NOXMABMathVector& normal) {
  const NOXMABMathVector n = normal.Normalized();
  *this = Tabulate(MatrixKind::kIndirectOrthogonal, [&](int i, int j) { return (i == j ? 1 : 0) - 2 * n[i] * n[j]; });
}

MatrixKind NOXMABMath3x3Matrix::ComputeKind() { return kind_ = Classify(); }

MatrixKind NOXMABMath3x3Matrix::Classify() const {
  for (int j = 0; j < 3; ++j) {
    if (std::abs(Dot(GetColumn(j), GetColumn((j + 1) % 3))) > kMathTolerance) return MatrixKind::kGeneral;
  }
  const double determinant = ExpandDeterminant();
  if (std::abs(determinant) < kMathTolerance) return MatrixKind::kGeneral;

  const std::array lengths = {GetColumn(0).Norm(), GetColumn(1).Norm(), GetColumn(2).Norm()};
  const auto allOfLength = [&](double wanted) {
    return std::ranges::all_of(lengths, [&](double length) { return std::abs(length / wanted - 1) < kMathTolerance; });
  };
  const bool isOrthogonal = allOfLength(1);
  // Orthogonal columns of common length s give a determinant of size s cubed. Diagonal (2, 2, -2)
  // has -8 and passes with length 2; (1, 2, 3) has 6 and fails with about 1.82.
  if (!isOrthogonal && !allOfLength(std::cbrt(std::abs(determinant)))) return MatrixKind::kGeneral;
  return KindOf(isOrthogonal, determinant > 0);
}

bool NOXMABMath3x3Matrix::TryInverse(NOXMABMath3x3Matrix& inverse) const {
  const double determinant = Determinant();
  if (std::abs(determinant) <= kMathEpsilon) return false;
  if (IsOrthogonalKind()) {
    inverse = Transpose();
  } else if (IsSimilarityKind()) {
    // The inverse of s times an orthogonal matrix is its transpose over s squared; squaring also
    // drops a mirror's sign.
    inverse = Transpose() / Square(std::cbrt(determinant));
  } else {
    // Each cross product is perpendicular to the two columns it is made of, and its dot product
    // with the remaining one is the determinant.
    const NOXMABMathVector adjugateRows[] = {Cross(GetColumn(1), GetColumn(2)), Cross(GetColumn(2), GetColumn(0)),
                                             Cross(GetColumn(0), GetColumn(1))};
    inverse = Tabulate([&](int i, int j) { return adjugateRows[i][j] / determinant; });
  }
  return true;
}

NOXMABMath3x3Matrix TensorProduct(const NOXMABMathVector& u, const NOXMABMathVector& v) {
  NOXMABMath3x3Matrix product;
  product.InitTensorProduct(u, v);
  return product;
}
