#include <utility>

#include "math/geometry/matrices/matrix_3x3.h"

namespace {

using Matrix = NOXMABMath3x3Matrix;
using Vector = NOXMABMathVector;

/// The refinement converges quadratically, so these steps take this defect below the tolerance.
constexpr double kLargestRefinableDefect = 0.1;
constexpr int kMaxRefinements = 4;

Matrix OrthogonalityDefect(const Matrix& m) { return m.Transpose() * m - Matrix(); }

/// Newton-Schulz iteration towards the nearest orthogonal matrix. True when it got there.
bool Refine(Matrix& m) {
  Matrix defect = OrthogonalityDefect(m);
  double size = defect.MaxAbsCoefficient();
  if (size >= kLargestRefinableDefect) return false;
  for (int step = 0; step < kMaxRefinements && size >= kMathTolerance; ++step) {
    m = m - (m * 0.5) * defect;
    defect = OrthogonalityDefect(m);
    const double previousSize = std::exchange(size, defect.MaxAbsCoefficient());
    if (size >= previousSize) break;
  }
  return size < kMathTolerance;
}

Vector OnSideOf(const Vector& side, const Vector& v) { return Dot(v, side) < 0 ? -v : v; }

Vector AnyPerpendicular(const Vector& unit) {
  return std::abs(unit.y) > kMathTolerance ? Vector(unit.y, -unit.x, 0) : Vector(unit.z, 0, -unit.x);
}

/// Gram-Schmidt on the columns. False when they were dependent, so that a direction had to be made up.
bool RebuildColumns(Matrix& m) {
  const bool hasFirst = m.GetColumn(0).SquareNorm() >= kMathTolerance;
  const Vector first = hasFirst ? m.GetColumn(0).Normalized() : Vector(NOXMABMathI);

  const Vector across = m.GetColumn(1) - Dot(m.GetColumn(1), first) * first;
  const bool hasSecond = across.SquareNorm() >= kMathTolerance;
  const Vector second = (hasSecond ? across : OnSideOf(m.GetColumn(1), AnyPerpendicular(first))).Normalized();

  const Vector normal = Cross(first, second);
  const bool hasThird = std::abs(Dot(m.GetColumn(2), normal)) >= kMathTolerance;
  m.InitFromColumns(first, second, OnSideOf(m.GetColumn(2), normal).Normalized());
  return hasFirst && hasSecond && hasThird;
}

}  // namespace

Matrix::Orthogonalization NOXMABMath3x3Matrix::Orthogonalize(NOXMABMath3x3Matrix& result) const {
  Matrix candidate = *this;
  Orthogonalization method = Orthogonalization::kRefined;
  if (!Refine(candidate)) {
    candidate = *this;
    method = RebuildColumns(candidate) ? Orthogonalization::kRebuilt : Orthogonalization::kCompleted;
  }
  result = candidate;
  return result.IsOrthogonalKind() ? method : Orthogonalization::kFailed;
}
