#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "math/geometry/matrices/matrix_3x3.h"
#include "math/linear/solver/cubic_equation.h"

namespace {

using Matrix = NOXMABMath3x3Matrix;
using Vector = NOXMABMathVector;
using Rows = std::array<Vector, 3>;

/// The tolerances apply to a matrix whose largest coefficient is 1.
constexpr double kSymmetryTolerance = 1e-14;
/// A later candidate for an eigenvector must be this much longer, squared, so that rounding does not choose its sign.
constexpr double kCandidateMargin = 1e-14;
/// Rows whose cross product is this large beside their squared length are independent beyond all rounding.
constexpr double kRankTolerance = 1e-4;
constexpr int kMaxJacobiSweeps = 16;
constexpr std::pair<int, int> kIndexPairs[] = {{0, 1}, {0, 2}, {1, 2}};

struct Eigensystem {
  int count = 3;
  std::array<double, 3> values{};
  Rows vectors = {NOXMABMathI, NOXMABMathJ, NOXMABMathK};
};

Eigensystem Sorted(Eigensystem system) {
  for (int i = 1; i < system.count; ++i) {
    for (int k = i; k > 0 && system.values[k] < system.values[k - 1]; --k) {
      std::swap(system.values[k], system.values[k - 1]);
      std::swap(system.vectors[k], system.vectors[k - 1]);
    }
  }
  return system;
}

Eigensystem Scaled(Eigensystem system, double factor) {
  for (int k = 0; k < system.count; ++k) {
    system.values[k] *= factor;
    if (std::abs(system.values[k]) < kMathEpsilon) system.values[k] = 0;
    system.vectors[k].Normalize();
  }
  return system;
}

/// The rows of `m / scale`, without rounding noise.
Rows ScaledRows(const Matrix& m, double scale) {
  Rows rows;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) rows[i][j] = std::abs(m(i, j) / scale) <= kMathEpsilon ? 0 : m(i, j) / scale;
  }
  return rows;
}

bool IsDiagonal(const Rows& a) {
  return std::ranges::all_of(kIndexPairs,
                             [&](auto ij) { return a[ij.first][ij.second] == 0 && a[ij.second][ij.first] == 0; });
}

bool IsSymmetric(const Rows& a) {
  return std::ranges::all_of(kIndexPairs, [&](auto ij) {
    return std::abs(a[ij.first][ij.second] - a[ij.second][ij.first]) <= kSymmetryTolerance;
  });
}

template <class Value>
void Rotate(Value& p, Value& q, double cosine, double sine) {
  const Value oldP = std::exchange(p, cosine * p - sine * q);
  q = sine * oldP + cosine * q;
}

/// The Jacobi rotation that clears entry (p, q) of a symmetric matrix; it turns the basis with it.
void ClearEntry(Rows& a, Rows& basis, int p, int q) {
  const double cotangentOfDouble = (a[q][q] - a[p][p]) / (2 * a[p][q]);
  const double tangent =
      std::copysign(1.0, cotangentOfDouble) / (std::abs(cotangentOfDouble) + std::hypot(cotangentOfDouble, 1));
  const double cosine = 1 / std::hypot(tangent, 1);
  const double sine = tangent * cosine;
  Rotate(a[p], a[q], cosine, sine);
  for (Vector& row : a) Rotate(row[p], row[q], cosine, sine);
  Rotate(basis[p], basis[q], cosine, sine);
  a[p][q] = a[q][p] = 0;
}

/// The roots of the characteristic polynomial lose half their digits where they are close; Jacobi's method does not.
Eigensystem SolveSymmetric(Rows a) {
  Eigensystem system;
  for (const auto& [i, j] : kIndexPairs) a[j][i] = a[i][j];
  for (int sweep = 0; sweep < kMaxJacobiSweeps && !IsDiagonal(a); ++sweep) {
    for (const auto& [p, q] : kIndexPairs) {
      if (a[p][q] != 0) ClearEntry(a, system.vectors, p, q);
    }
  }
  system.values = {a[0].x, a[1].y, a[2].z};
  return Sorted(system);
}

/// The rows of a - value I. An eigenvector is orthogonal to all of them.
Rows Shifted(Rows a, double value) {
  for (int i = 0; i < 3; ++i) a[i][i] -= value;
  return a;
}

bool IsNegligible(const Vector& v) { return v.SquareNorm() <= kMathSquareEpsilon; }

/// The longest cross product of two rows; null when they all are parallel.
Vector CommonNormal(const Rows& rows) {
  Vector best;
  for (int i = 0; i < 3; ++i) {
    const Vector& next = rows[(i + 1) % 3];
    const Vector candidate = Cross(rows[i], next);
    if (IsNegligible(rows[i]) || IsNegligible(next) || IsNegligible(candidate)) continue;
    if (IsNegligible(best) || candidate.SquareNorm() > best.SquareNorm() + kCandidateMargin) best = candidate;
  }
  return best;
}

/// Two vectors that are orthogonal to `normal` and to each other.
std::pair<Vector, Vector> VectorsAcross(const Vector& normal) {
  const Vector acrossY(normal.z, 0, -normal.x);
  const Vector first = IsNegligible(acrossY) ? Vector(0, normal.z, -normal.y) : acrossY;
  return {first, Cross(normal, first)};
}

/// The two vectors of a double value. A shear has but one, which then is given twice.
std::pair<Vector, Vector> VectorsOfDoubleValue(const Rows& shifted, const Vector& longestRow) {
  const Vector normal = CommonNormal(shifted);
  if (normal.Norm() > kRankTolerance * longestRow.SquareNorm()) return {normal, normal};
  return VectorsAcross(longestRow);
}

/// Completes a system of which the count and the ascending values are known.
Eigensystem WithVectors(const Rows& a, Eigensystem system) {
  for (int k = 0; k < system.count; ++k) {
    const double value = system.values[k];
    const Rows shifted = Shifted(a, value);
    if (k + 1 == system.count || std::abs(system.values[k + 1] - value) > kMathTolerance * std::abs(value)) {
      system.vectors[k] = CommonNormal(shifted);
      continue;
    }
    const Vector longestRow = std::ranges::max(shifted, {}, &Vector::SquareNorm);
    if (IsNegligible(longestRow)) return {.values = {value, value, value}};
    std::tie(system.vectors[k], system.vectors[k + 1]) = VectorsOfDoubleValue(shifted, longestRow);
    system.values[++k] = value;
  }
  return system;
}

/// The values of an orthogonal matrix follow from its trace. `a` is `unit` times that matrix.
Eigensystem SolveOrthogonal(const Rows& a, double unit, bool isDirect, double trace) {
  const double sign = isDirect ? 1 : -1;
  const double onAxis = sign * unit;
  if (std::abs(trace - 3 * sign) < kMathTolerance) return {.values = {onAxis, onAxis, onAxis}};
  const Vector axis = CommonNormal(Shifted(a, onAxis));
  const bool isHalfTurnOrMirror = std::abs(trace + sign) < kMathTolerance;
  if (!isHalfTurnOrMirror) return {.count = 1, .values = {onAxis}, .vectors = {axis}};
  // The trace hides a further turn of up to 1e-6, which would tilt vectors taken from the rows against the axis.
  const auto [first, second] = VectorsAcross(axis);
  return Sorted({.values = {onAxis, -onAxis, -onAxis}, .vectors = {axis, first, second}});
}

/// A similarity is a multiple of an orthogonal matrix. Its own cubic would take a small turn for a triple root.
Eigensystem SolveSimilarity(const Matrix& m, const Rows& a, double scale) {
  const double determinant = m.Determinant();
  const double factor = std::cbrt(std::abs(determinant));
  return SolveOrthogonal(a, factor / scale, determinant > 0, m.Trace() / factor);
}

Eigensystem SolveCharacteristicCubic(const Rows& a) {
  double sumOfMinors = 0;
  for (const auto& [i, j] : kIndexPairs) sumOfMinors += a[i][i] * a[j][j] - a[i][j] * a[j][i];
  Eigensystem system;
  NOXMABMathSolveCubic(-1, a[0].x + a[1].y + a[2].z, -sumOfMinors, Dot(a[0], Cross(a[1], a[2])), system.count,
                       system.values.data());
  double largest = 0;
  for (int k = 0; k < system.count; ++k) largest = std::max(largest, std::abs(system.values[k]));
  for (double& value : system.values) {
    if (std::abs(value) < kMathEpsilon * largest) value = 0;
  }
  return WithVectors(a, Sorted(system));
}

/// The system of `a`, which is `m / scale`.
Eigensystem SolveScaled(const Matrix& m, const Rows& a, double scale) {
  if (!IsSymmetric(a)) return m.IsSimilarityKind() ? SolveSimilarity(m, a, scale) : SolveCharacteristicCubic(a);
  // The kind is judged with an absolute tolerance, so for a small matrix it may hide distinct values.
  if (m.IsSimilarityKind() && std::abs(m.Determinant()) >= 1) {
    const Eigensystem system = SolveSimilarity(m, a, scale);
    if (system.count == 3) return system;
  }
  return SolveSymmetric(a);
}

Eigensystem Solve(const Matrix& m) {
  const double scale = m.MaxAbsCoefficient();
  if (scale == 0) return {};
  const Rows a = ScaledRows(m, scale);
  if (IsDiagonal(a)) return Sorted({.values = {m(0, 0), m(1, 1), m(2, 2)}});
  return Scaled(SolveScaled(m, a, scale), scale);
}

}  // namespace

void NOXMABMath3x3Matrix::EigenSolve(int& count, double values[3], bool independent[3], double vectors[9],
                                     bool& ok) const {
  const Eigensystem system = Solve(*this);
  ok = true;
  count = system.count;
  for (int k = 0; k < 3; ++k) independent[k] = k < count;
  for (int k = 0; k < count; ++k) {
    values[k] = system.values[k];
    system.vectors[k].GetCoord(vectors + 3 * k);
  }
  for (const auto& [i, j] : kIndexPairs) {
    if (Cross(system.vectors[i], system.vectors[j]).Norm() < kMathEpsilon) independent[j] = false;
  }
}

void NOXMABMath3x3Matrix::EigenSolve(int& count, double values[3], double vectors[9]) const {
  bool independent[3];
  bool ok;
  EigenSolve(count, values, independent, vectors, ok);
}
