#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "system/core/internal_error.h"

/// What is known about a small matrix; the sign is the determinant's. Determinants and inverses trust it.
enum class MatrixKind : int {
  kIndirectSimilarity = -2,  ///< A positive multiple of an indirect orthogonal matrix.
  kIndirectOrthogonal = -1,  ///< A mirror, possibly with a rotation.
  kGeneral = 0,              ///< Nothing is known. Every singular matrix is of this kind.
  kRotation = 1,
  kSimilarity = 2,  ///< A positive multiple of a rotation.
};

/// The kind of the product of two matrices.
constexpr MatrixKind operator*(MatrixKind a, MatrixKind b) {
  return static_cast<MatrixKind>(std::clamp(static_cast<int>(a) * static_cast<int>(b), -2, 2));
}

/// What the 2x2 and the 3x3 matrix share. They act on column vectors and start as the identity.
/// `Matrix` supplies `ComputeKind`, `TryInverse` and `ExpandDeterminant`.
template <class Matrix, class Vector, int N>
class SmallMatrix {
 public:
  constexpr SmallMatrix() {
    for (int i = 0; i < N; ++i) At(i, i) = 1;
  }

  /// Rows and columns count from 0.
  constexpr double operator()(int row, int column) const { return values_[N * row + column]; }

  constexpr MatrixKind GetKind() const { return kind_; }
  constexpr bool IsOrthogonalKind() const {
    return kind_ == MatrixKind::kRotation || kind_ == MatrixKind::kIndirectOrthogonal;
  }
  constexpr bool IsSimilarityKind() const { return kind_ != MatrixKind::kGeneral; }

  /// All coefficients, row by row.
  void GetValues(double* values) const { std::copy_n(values_.data(), N * N, values); }
  MatrixKind SetValues(const double* values) {
    std::copy_n(values, N * N, values_.data());
    return Self().ComputeKind();
  }

  void InitScalar(double factor) { Self() = Scale(factor, Matrix()); }
  void InitTensorProduct(const Vector& u, const Vector& v) {
    Self() = Tabulate([&](int i, int j) { return u[i] * v[j]; });
  }

  constexpr Vector GetRow(int row) const { return Vector(&values_[N * row]); }
  constexpr Vector GetColumn(int column) const {
    Vector v;
    for (int i = 0; i < N; ++i) v[i] = (*this)(i, column);
    return v;
  }
  Vector GetFirstColumn() const { return GetColumn(0); }
  Vector GetSecondColumn() const { return GetColumn(1); }
  void GetFirstColumn(Vector& column) const { column = GetColumn(0); }
  void GetSecondColumn(Vector& column) const { column = GetColumn(1); }
  void SetFirstColumn(const Vector& column) { SetColumn(0, column); }
  void SetSecondColumn(const Vector& column) { SetColumn(1, column); }

  constexpr Vector Apply(const Vector& v) const {
    if constexpr (N == 2) {
      return {Dot(GetRow(0), v), Dot(GetRow(1), v)};
    } else {
      return {Dot(GetRow(0), v), Dot(GetRow(1), v), Dot(GetRow(2), v)};
    }
  }

  double Determinant() const { return IsOrthogonalKind() ? static_cast<int>(kind_) : Self().ExpandDeterminant(); }
  double Trace() const {
    double trace = 0;
    for (int i = 0; i < N; ++i) trace += (*this)(i, i);
    return trace;
  }
  double MaxAbsCoefficient() const {
    double largest = 0;
    for (const double value : values_) largest = std::max(largest, std::abs(value));
    return largest;
  }

  [[nodiscard]] Matrix Transpose() const {
    return Tabulate([&](int i, int j) { return (*this)(j, i); });
  }
  void Transpose(Matrix& transpose) const { transpose = Transpose(); }

  /// Raises the internal error where `TryInverse` fails.
  [[nodiscard]] Matrix Inverse() const {
    Matrix inverse;
    Require(Self().TryInverse(inverse));
    return inverse;
  }

  static Matrix Sum(const Matrix& a, const Matrix& b) {
    return Tabulate([&](int i, int j) { return a(i, j) + b(i, j); });
  }
  static Matrix Difference(const Matrix& a, const Matrix& b) {
    return Tabulate([&](int i, int j) { return a(i, j) - b(i, j); });
  }
  static Matrix Scale(double factor, const Matrix& m) {
    return Tabulate(m.kind_ * KindOfScalar(factor), [&](int i, int j) { return m(i, j) * factor; });
  }
  static Matrix Divide(const Matrix& m, double divisor) {
    return Tabulate(m.kind_ * KindOfScalar(divisor), [&](int i, int j) { return m(i, j) / divisor; });
  }
  static Matrix Product(const Matrix& a, const Matrix& b) {
    return Tabulate(a.kind_ * b.kind_, [&](int i, int j) { return Dot(a.GetRow(i), b.GetColumn(j)); });
  }

  friend Matrix operator+(const Matrix& a, const Matrix& b) { return Sum(a, b); }
  friend Matrix operator-(const Matrix& a, const Matrix& b) { return Difference(a, b); }
  friend Matrix operator*(const Matrix& a, const Matrix& b) { return Product(a, b); }
  friend Matrix operator*(const Matrix& m, double factor) { return Scale(factor, m); }
  friend Matrix operator/(const Matrix& m, double divisor) { return Divide(m, divisor); }

  /// The matrix of the values `coefficient(row, column)`, classified.
  template <class Coefficient>
  static Matrix Tabulate(Coefficient coefficient) {
    Matrix m = Tabulate(MatrixKind::kGeneral, coefficient);
    m.ComputeKind();
    return m;
  }

 protected:
  template <class Coefficient>
  static Matrix Tabulate(MatrixKind kind, Coefficient coefficient) {
    Matrix m;
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < N; ++j) m.At(i, j) = coefficient(i, j);
    }
    m.kind_ = kind;
    return m;
  }

  static constexpr MatrixKind KindOf(bool isOrthogonal, bool isDirect) {
    if (isOrthogonal) return isDirect ? MatrixKind::kRotation : MatrixKind::kIndirectOrthogonal;
    return isDirect ? MatrixKind::kSimilarity : MatrixKind::kIndirectSimilarity;
  }

  void SetColumn(int column, const Vector& v) {
    for (int i = 0; i < N; ++i) At(i, column) = v[i];
    Self().ComputeKind();
  }

  std::array<double, N * N> values_{};  ///< Row by row.
  MatrixKind kind_ = MatrixKind::kRotation;

 private:
  /// The kind of `factor` times the identity. In the plane a negative factor is a half turn, and so is direct.
  static MatrixKind KindOfScalar(double factor) {
    if (factor == 0 || std::isnan(factor)) return MatrixKind::kGeneral;
    return KindOf(std::abs(factor) == 1, factor > 0 || N == 2);
  }

  constexpr double& At(int row, int column) { return values_[N * row + column]; }
  Matrix& Self() { return static_cast<Matrix&>(*this); }
  const Matrix& Self() const { return static_cast<const Matrix&>(*this); }
};
