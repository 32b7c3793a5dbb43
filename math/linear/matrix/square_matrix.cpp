/*
 * Gives square matrices their construction, transpose, trace, determinant, solution and inverse.
 * Solving and determinants choose by size: closed formulas for 1 to 3 unknowns, otherwise an
 * Elimination that works in the caller's arrays. Its Triangulate must succeed before its
 * determinant or back substitution means anything, since these read the pivots and exchanges left
 * by it. The const methods that need a destructive one run it on a dense copy.
 */
#include "math/linear/matrix/square_matrix.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "math/linear/matrix/symmetric_matrix.h"

namespace {

constexpr double kSmallestDeterminantPivot = 1e-10;
constexpr std::size_t kInlineUnknowns = 20;

/// A borrowed array seen as rows of `width` values.
struct Table {
  double* values;
  int width;

  double* Row(int i) const { return values + static_cast<std::size_t>(i) * width; }
  double& operator()(int i, int j) const { return Row(i)[j]; }

  void SwapRows(int i, int k, int firstColumn) const {
    if (i != k) std::swap_ranges(Row(i) + firstColumn, Row(i + 1), Row(k) + firstColumn);
  }
  void SubtractFromRow(int i, double factor, int k, int firstColumn) const {
    for (int j = firstColumn; j < width; ++j) Row(i)[j] -= factor * Row(k)[j];
  }
};

bool IsNegligible(double pivot) { return std::abs(pivot) < NOXMABMathPivotTolerance; }

double Determinant2(Table a) { return a(1, 1) * a(0, 0) - a(1, 0) * a(0, 1); }

/// The signed minor of (i, j) in a 3 x 3 matrix.
double Cofactor(Table a, int i, int j) {
  // The cyclic indices bring the sign with them: for (0, 1) the result is a12 a20 - a10 a22,
  // already the negated minor.
  const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
  const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
  return a(i1, j1) * a(i2, j2) - a(i1, j2) * a(i2, j1);
}

double Determinant3(Table a) {
  return Cofactor(a, 0, 0) * a(0, 0) + Cofactor(a, 0, 1) * a(0, 1) + Cofactor(a, 0, 2) * a(0, 2);
}

bool Solve1(Table a, Table b) {
  if (IsNegligible(a(0, 0))) return false;
  for (int c = 0; c < b.width; ++c) b(0, c) /= a(0, 0);
  return true;
}

bool Solve2(Table a, Table b) {
  const double determinant = Determinant2(a);
  if (IsNegligible(determinant)) return false;
  const double scale = 1 / determinant;
  for (int c = 0; c < b.width; ++c) {
    // Both old values are needed for both results. With the rows (2, 1) and (1, 3) and the right
    // side (3, 5), the determinant is 5 and the solution 0.8 and 1.4.
    const double b0 = b(0, c), b1 = b(1, c);
    b(0, c) = (a(1, 1) * b0 - a(0, 1) * b1) * scale;
    b(1, c) = (a(0, 0) * b1 - a(1, 0) * b0) * scale;
  }
  return true;
}

bool Solve3(Table a, Table b) {
  const double determinant = Determinant3(a);
  if (IsNegligible(determinant)) return false;
  const double scale = 1 / determinant;
  for (int c = 0; c < b.width; ++c) {
    const double b0 = b(0, c), b1 = b(1, c), b2 = b(2, c);
    // Unknown j takes the cofactors of column j, not of row j, because the inverse is the
    // transposed cofactor matrix over the determinant.
    for (int j = 0; j < 3; ++j)
      b(j, c) = (Cofactor(a, 0, j) * b0 + Cofactor(a, 1, j) * b1 + Cofactor(a, 2, j) * b2) * scale;
  }
  return true;
}

/// Gaussian elimination with complete pivoting, in the matrix and its right-hand sides themselves.
class Elimination {
 public:
  Elimination(Table matrix, Table rightSides)
      : a_(matrix), b_(rightSides), size_(matrix.width), unknownOfColumn_(size_) {
    std::iota(unknownOfColumn_.begin(), unknownOfColumn_.end(), 0);
  }

  /// False as soon as a pivot is smaller than `smallestPivot`.
  bool Triangulate(double smallestPivot) {
    // On a false return both arrays are left partly eliminated. With no unknowns it succeeds at
    // once, and Determinant then gives 1.
    for (int k = 0; k < size_; ++k) {
      const Pivot pivot = FindPivot(k);
      if (pivot.magnitude < smallestPivot) return false;
      MoveToDiagonal(pivot, k);
      EliminateBelow(k);
    }
    return true;
  }

  double Determinant() const {
    double product = 1;
    for (int k = 0; k < size_; ++k) product *= a_(k, k);
    return swapCount_ % 2 == 0 ? product : -product;
  }

  void SubstituteBack() const {
    // A separate array is needed because solution[i] belongs in row unknownOfColumn_[i] of B,
    // which may still hold a right-hand side that is not yet used.
    SmallArray<double, kInlineUnknowns> solution(size_);
    for (int c = 0; c < b_.width; ++c) {
      for (int i = size_ - 1; i >= 0; --i) {
        double rest = b_(i, c);
        for (int j = i + 1; j < size_; ++j) rest -= a_(i, j) * solution[j];
        solution[i] = rest / a_(i, i);
      }
      for (int i = 0; i < size_; ++i) b_(unknownOfColumn_[i], c) = solution[i];
    }
  }

 private:
  struct Pivot {
    int row;
    int column;
    double magnitude;
  };

  /// Of equally large coefficients the first, row by row.
  Pivot FindPivot(int k) const {
    Pivot best{k, k, 0};
    for (int i = k; i < size_; ++i) {
      for (int j = k; j < size_; ++j) {
        if (std::abs(a_(i, j)) > best.magnitude) best = {i, j, std::abs(a_(i, j))};
      }
    }
    return best;
  }

  void MoveToDiagonal(const Pivot& pivot, int k) {
    // In these rows the columns left of k are finished and not read again, so the exchange may
    // skip them; B has no such part.
    a_.SwapRows(k, pivot.row, k);
    b_.SwapRows(k, pivot.row, 0);
    // Covers the finished rows above k too, since their coefficients must follow the unknowns that
    // trade places.
    for (int i = 0; i < size_; ++i) std::swap(a_(i, k), a_(i, pivot.column));
    std::swap(unknownOfColumn_[k], unknownOfColumn_[pivot.column]);
    // Only real exchanges count, as each turns the sign of the determinant: for k = 2 a pivot at
    // (2, 3) adds 1, one at (3, 3) adds 2.
    swapCount_ += (pivot.row != k ? 1 : 0) + (pivot.column != k ? 1 : 0);
  }

  void EliminateBelow(int k) const {
    const double scale = 1 / a_(k, k);
    for (int i = k + 1; i < size_; ++i) {
      const double factor = a_(i, k) * scale;
      // Column k keeps its old values below the diagonal; later steps do not read them.
      a_.SubtractFromRow(i, factor, k, k + 1);
      b_.SubtractFromRow(i, factor, k, 0);
    }
  }

  Table a_;
  Table b_;
  // Must be declared before unknownOfColumn_, whose initialiser uses it.
  int size_;
  SmallArray<int, kInlineUnknowns> unknownOfColumn_;
  int swapCount_ = 0;
};

bool SolveByElimination(Table a, Table b) {
  Elimination elimination(a, b);
  if (!elimination.Triangulate(NOXMABMathPivotTolerance)) return false;
  elimination.SubstituteBack();
  return true;
}

bool SolveInPlace(Table a, Table b) {
  switch (a.width) {
    case 1:
      return Solve1(a, b);
    case 2:
      return Solve2(a, b);
    case 3:
      return Solve3(a, b);
    default:
      return SolveByElimination(a, b);
  }
}

double DeterminantByElimination(Table a) {
  // The right side of width 0 makes the row operations on B do nothing. The bound is stricter than
  // the one for solving: a diagonal matrix of 1, 1, 1 and 1e-11 gives 0 here, while Solve accepts
  // it.
  Elimination elimination(a, Table{nullptr, 0});
  return elimination.Triangulate(kSmallestDeterminantPivot) ? elimination.Determinant() : 0;
}

}  // namespace

NOXMABMathNxNMatrix::NOXMABMathNxNMatrix(int dimension, double diagonal)
    : NOXMABMathMxNMatrix(dimension, dimension, 0.0) {
  for (int i = 0; i < dimension; ++i) At(i, i) = diagonal;
}

NOXMABMathNxNMatrix::NOXMABMathNxNMatrix(const NOXMABMathNxNFullSymMatrix* source, PackedCopy copy)
    : NOXMABMathMxNMatrix(source ? source->GetDimension() : 0, source ? source->GetDimension() : 0) {
  Require(copy == PackedCopy::kWhole || copy == PackedCopy::kLowerTriangle);
  // A null source makes n 0, so the loops do not touch it.
  const int n = GetDimension();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const bool taken = j <= i || copy == PackedCopy::kWhole;
      At(i, j) = taken ? source->GetStorageCoefficient(NOXMABMathNxNFullSymMatrix::PackedIndex(i, j)) : 0;
    }
  }
}

void NOXMABMathNxNMatrix::Transpose() {
  RequireDenseStorage();
  for (int i = 0; i < GetRowCount(); ++i) {
    // j stops below i so that each pair is swapped once; a second swap would undo the first.
    for (int j = 0; j < i; ++j) std::swap(At(i, j), At(j, i));
  }
}

NOXMABMathNxNMatrix& NOXMABMathNxNMatrix::Assign(const NOXMABMathNxNMatrix& source) { return *this = source; }

double NOXMABMathNxNMatrix::Trace() const {
  double trace = 0;
  for (int i = 0; i < GetRowCount(); ++i) trace += GetCoefficient(i, i);
  return trace;
}

NOXMABMathNxNMatrix& NOXMABMathNxNMatrix::Scale(double factor) {
  *this *= factor;
  return *this;
}

double NOXMABMathNxNMatrix::Determinant() {
  RequireDenseStorage();
  const Table a{GetCoefficients(), GetColumnCount()};
  switch (a.width) {
    case 1:
      return a(0, 0);
    case 2:
      return Determinant2(a);
    case 3:
      return Determinant3(a);
    default:
      return DeterminantByElimination(a);
  }
}

double NOXMABMathNxNMatrix::DeterminantOfCopy() const { return NOXMABMathNxNFullMatrix(*this).Determinant(); }

SolverStatus NOXMABMathNxNMatrix::Solve(double* rightSides, int sideCount) {
  RequireDenseStorage();
  const bool solved = SolveInPlace({GetCoefficients(), GetColumnCount()}, {rightSides, sideCount});
  return solved ? SolverStatus::kSuccess : SolverStatus::kSingular;
}

SolverStatus NOXMABMathNxNMatrix::Solve(const double* rightSides, double* solutions, int sideCount) const {
  // Both pointers may name the same array. For a singular matrix `solutions` keeps the right-hand
  // sides up to 3 x 3, and holds partly eliminated values beyond that.
  if (solutions != rightSides) std::copy_n(rightSides, GetDimension() * sideCount, solutions);
  return NOXMABMathNxNFullMatrix(*this).Solve(solutions, sideCount);
}

SolverStatus NOXMABMathNxNMatrix::Invert(NOXMABMathNxNMatrix& inverse) const {
  NOXMABMathNxNFullMatrix copy(*this);
  inverse = NOXMABMathNxNMatrix(copy.GetDimension(), 1.0);
  return copy.Solve(inverse.GetCoefficients(), copy.GetDimension());
}
