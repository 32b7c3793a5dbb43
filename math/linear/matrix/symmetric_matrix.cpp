/*
 * Keeps a symmetric matrix as its packed lower triangle, with assignment, products, Cholesky
 * solves and Jacobi eigenvectors on top. Packed(i, j) folds both triangles onto one stored value,
 * so a write changes both. The size of packed_ and the dimension have to change together, because
 * RequirePackedStorage compares them to recognise a matrix with another storage. CholeskyFactor
 * fills a separate factor, SolveFactored substitutes with it, and CholeskySolve joins the two
 * after moving the fixed unknowns to the right-hand side.
 */
#include "math/linear/matrix/symmetric_matrix.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/services/math_functions.h"
#include "math/linear/matrix/band_matrix.h"

namespace {

// It is scaled by the root of a * a + 1, so it is relative for large coefficients and absolute
// near zero: about 1e-9 is allowed at 1000, and 1e-12 at 0.
constexpr double kSymmetryTolerance = 1e-12;
constexpr int kJacobiSweepLimit = 50;

bool IsActive(UnknownFlags flags, int i) { return flags == nullptr || flags[i] != 0; }

}  // namespace

NOXMABMathNxNFullSymMatrix::NOXMABMathNxNFullSymMatrix(int dimension)
    : NOXMABMathNxNMatrix(dimension, NoDenseStorage{}), packed_(PackedCount(dimension), 0.0) {}

NOXMABMathNxNFullSymMatrix::NOXMABMathNxNFullSymMatrix(int dimension, const double* packedValues)
    : NOXMABMathNxNMatrix(dimension, NoDenseStorage{}), packed_(packedValues, packedValues + PackedCount(dimension)) {}

NOXMABMathNxNFullSymMatrix::NOXMABMathNxNFullSymMatrix(int dimension, double diagonal)
    : NOXMABMathNxNFullSymMatrix(dimension) {
  for (int i = 0; i < dimension; ++i) Packed(i, i) = diagonal;
}

NOXMABMathNxNFullSymMatrix::NOXMABMathNxNFullSymMatrix(const NOXMABMathNxNFullSymMatrix& source)
    : NOXMABMathNxNMatrix(source.GetDimension(), NoDenseStorage{}), packed_(source.packed_) {
  // A matrix made with NoPackedStorage can arrive here as its base class; its empty array fails
  // this check for any dimension above 0.
  source.RequirePackedStorage();
}

NOXMABMathNxNFullSymMatrix::NOXMABMathNxNFullSymMatrix(const NOXMABMathMxNMatrix& source)
    : NOXMABMathNxNFullSymMatrix() {
  int rows = 0, columns = 0;
  source.GetDimensions(rows, columns);
  if (rows != columns) return;
  SetDimensions(rows, rows);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j <= i; ++j) {
      const double a = source.GetCoefficient(i, j), c = source.GetCoefficient(j, i);
      Packed(i, j) = a;
      // The lower value is stored before this test, so the first unequal pair still leaves its (i,
      // j). A NaN makes the comparison false and does not stop the copy.
      if ((a - c) * (a - c) > (a * a + 1) * kSymmetryTolerance * kSymmetryTolerance) return;
    }
  }
}

NOXMABMathNxNFullSymMatrix::NOXMABMathNxNFullSymMatrix(const NOXMABMathNxNBandSymMatrix& source)
    : NOXMABMathNxNFullSymMatrix(source.GetDimension()) {
  const int n = source.GetDimension(), b = source.GetBandWidth();
  for (int i = 0; i < n; ++i) {
    // The band width counts the diagonal: with b = 2, row 5 gives columns 4 and 5. The other
    // places keep their zeros.
    for (int j = std::max(0, i - b + 1); j <= i; ++j) Packed(i, j) = source.GetCoefficient(i, j);
  }
}

NOXMABMathNxNFullSymMatrix& NOXMABMathNxNFullSymMatrix::operator=(const NOXMABMathNxNFullSymMatrix& source) {
  return AssignSymmetric(source);
}

NOXMABMathNxNFullSymMatrix& NOXMABMathNxNFullSymMatrix::operator=(const NOXMABMathMxNMatrix& source) {
  Require(source.GetRowCount() == source.GetColumnCount());
  if (&source == this) return *this;
  RequirePackedStorage();
  if (source.GetColumnCount() != GetDimension()) SetDimensions(source.GetColumnCount(), source.GetColumnCount());
  for (int i = 0; i < GetDimension(); ++i) {
    for (int j = 0; j <= i; ++j) Packed(i, j) = source.GetCoefficient(i, j);
  }
  return *this;
}

NOXMABMathNxNFullSymMatrix& NOXMABMathNxNFullSymMatrix::AssignSymmetric(const NOXMABMathNxNMatrix& source) {
  // The assignment from this same class calls this method, so the cast has to name the general
  // matrix; choosing that other overload would recurse without end.
  return *this = static_cast<const NOXMABMathMxNMatrix&>(source);
}

void NOXMABMathNxNFullSymMatrix::SetDimensions(int rows, int columns) {
  Require(rows == columns);
  // This has to come before the array changes, since it compares the array with the old dimension.
  RequirePackedStorage();
  packed_.assign(PackedCount(rows), 0.0);
  SetShape(rows, rows);
}

void NOXMABMathNxNFullSymMatrix::RequirePackedStorage() const {
  Require(static_cast<int>(packed_.size()) == PackedCount(GetDimension()));
}

double NOXMABMathNxNFullSymMatrix::GetCoefficient(int i, int j) const { return Packed(i, j); }

void NOXMABMathNxNFullSymMatrix::SetCoefficient(int i, int j, double value) { Packed(i, j) = value; }

void NOXMABMathNxNFullSymMatrix::SetCoefficientRange(int first, int last, const double* values) {
  // Both ends are included and count places in the storage: 3 to 5 is the whole of row 2.
  for (int k = first; k <= last; ++k) packed_[k] = values[k - first];
}

void NOXMABMathNxNFullSymMatrix::SetCoefficients(const double* values) {
  std::copy_n(values, packed_.size(), packed_.begin());
}

void NOXMABMathNxNFullSymMatrix::SetZero() { std::fill(packed_.begin(), packed_.end(), 0.0); }

double* NOXMABMathNxNFullSymMatrix::GetPackedCoefficients() {
  RequirePackedStorage();
  return packed_.empty() ? nullptr : packed_.data();
}

double NOXMABMathNxNFullSymMatrix::Norm() const {
  double sum = 0;
  for (int i = 0; i < GetDimension(); ++i) {
    for (int j = 0; j < i; ++j) sum += 2 * Packed(i, j) * Packed(i, j);
    sum += Packed(i, i) * Packed(i, i);
  }
  return tolm_sqrt(sum);
}

double NOXMABMathNxNFullSymMatrix::Trace() const {
  double trace = 0;
  for (int i = 0; i < GetDimension(); ++i) trace += GetCoefficient(i, i);
  return trace;
}

double NOXMABMathNxNFullSymMatrix::DeterminantOfCopy() const { return NOXMABMathNxNFullMatrix(*this).Determinant(); }

void NOXMABMathNxNFullSymMatrix::Resize(int dimension) {
  RequirePackedStorage();
  if (dimension > GetDimension() || dimension < 0) return;
  // Rows are stored one after another, so cutting the tail is enough: from 3 rows to 2, the first
  // 3 of the 6 values stay.
  packed_.resize(PackedCount(dimension));
  SetShape(dimension, dimension);
}

bool NOXMABMathNxNFullSymMatrix::IsDiagonal(double tolerance) const {
  RequirePackedStorage();
  for (int i = 1; i < GetDimension(); ++i) {
    for (int j = 0; j < i; ++j) {
      if (Packed(i, j) * Packed(i, j) > tolerance * tolerance) return false;
    }
  }
  return true;
}

NOXMABMathNxNFullSymMatrix& NOXMABMathNxNFullSymMatrix::Scale(double factor) {
  RequirePackedStorage();
  for (double& value : packed_) value *= factor;
  return *this;
}

void NOXMABMathNxNFullSymMatrix::MultiplySymmetricVector(const double* x, double* y) const {
  RequirePackedStorage();
  const int n = GetDimension();
  // y is cleared before x is read, which is why the arrays must be distinct.
  std::fill_n(y, n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      y[i] += Packed(i, j) * x[j];
      y[j] += Packed(i, j) * x[i];
    }
    y[i] += Packed(i, i) * x[i];
  }
}

std::vector<double> NOXMABMathNxNFullSymMatrix::GetProductWithVector(const double* x) const {
  std::vector<double> y(GetDimension());
  MultiplySymmetricVector(x, y.data());
  return y;
}

// Builds L column by column, taking the products of the earlier columns from each entry. The
// determinant is the product of the pivots before their roots: rows (4, 2), (2, 5) give the pivots
// 4 and 5 - 1 = 4, so 16, and L has the rows (2), (1, 2). When it stops at column k, the columns
// before k already hold L and the others still hold A.
double NOXMABMathNxNFullSymMatrix::CholeskyFactorize() {
  RequirePackedStorage();
  const int n = GetDimension();
  double determinant = 1;
  for (int k = 0; k < n; ++k) {
    double reciprocal = 0;
    for (int i = k; i < n; ++i) {
      double s = Packed(i, k);
      for (int m = 0; m < k; ++m) s -= Packed(k, m) * Packed(i, m);
      if (i == k) {
        // A zero pivot makes the determinant 0 too.
        if (s <= 0) return 0;
        determinant *= s;
        Packed(k, k) = tolm_sqrt(s);
        reciprocal = 1 / Packed(k, k);
      } else {
        Packed(i, k) = reciprocal * s;
      }
    }
  }
  return determinant;
}

double NOXMABMathNxNFullSymMatrix::CholeskyDeterminant() const {
  return NOXMABMathNxNFullSymMatrix(*this).CholeskyFactorize();
}

SolverStatus NOXMABMathNxNFullSymMatrix::CholeskyFactor(NOXMABMathNxNFullSymMatrix* factor, UnknownFlags flags) const {
  Require(factor != nullptr);
  RequirePackedStorage();
  factor->RequirePackedStorage();
  const int n = GetDimension();
  Require(factor->GetDimension() == n);
  factor->packed_ = packed_;
  for (int k = 0; k < n; ++k) {
    if (!IsActive(flags, k)) continue;
    double reciprocal = 0;
    for (int i = k; i < n; ++i) {
      if (!IsActive(flags, i)) continue;
      double s = factor->Packed(i, k);
      for (int m = 0; m < k; ++m) {
        // Columns of fixed unknowns still hold coefficients of A, not of L, and must not enter the
        // sum.
        if (IsActive(flags, m)) s -= factor->Packed(k, m) * factor->Packed(i, m);
      }
      if (i == k) {
        if (s <= 0) return SolverStatus::kSingular;
        factor->Packed(k, k) = tolm_sqrt(s);
        reciprocal = 1 / factor->Packed(k, k);
      } else {
        factor->Packed(i, k) = reciprocal * s;
      }
    }
  }
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathNxNFullSymMatrix::CholeskySolve(double* b, UnknownFlags flags,
                                                       const NOXMABMathNxNFullSymMatrix* factor) const {
  // This must run once per right-hand side, whether the factor is given or made here; a factor
  // covers only the active unknowns.
  if (flags != nullptr) EliminateFixedUnknowns(b, flags);
  std::unique_ptr<NOXMABMathNxNFullSymMatrix> ownFactor;
  if (factor == nullptr) {
    ownFactor = std::make_unique<NOXMABMathNxNFullSymMatrix>(GetDimension());
    if (CholeskyFactor(ownFactor.get(), flags) != SolverStatus::kSuccess) return SolverStatus::kSingular;
    factor = ownFactor.get();
  }
  SolveFactored(b, factor, flags);
  return SolverStatus::kSuccess;
}

void NOXMABMathNxNFullSymMatrix::SolveFactored(double* b, const NOXMABMathNxNFullSymMatrix* factor,
                                               UnknownFlags flags) const {
  Require(factor != nullptr);
  RequirePackedStorage();
  factor->RequirePackedStorage();
  const int n = GetDimension();
  for (int i = 0; i < n; ++i) {
    if (!IsActive(flags, i)) continue;
    for (int j = 0; j < i; ++j) {
      if (IsActive(flags, j)) b[i] -= factor->Packed(i, j) * b[j];
    }
    b[i] /= factor->Packed(i, i);
  }
  // L is stored by rows, so the transposed system is solved by taking each finished b[i] out of
  // the equations above it. With L of rows (2), (1, 2) and b = (8, 12), the first loop gives (4,
  // 4) and this one (1, 2).
  for (int i = n - 1; i >= 0; --i) {
    if (!IsActive(flags, i)) continue;
    b[i] /= factor->Packed(i, i);
    for (int j = 0; j < i; ++j) {
      if (IsActive(flags, j)) b[j] -= b[i] * factor->Packed(i, j);
    }
  }
}

void NOXMABMathNxNFullSymMatrix::EliminateFixedUnknowns(double* b, UnknownFlags flags) const {
  RequirePackedStorage();
  if (flags == nullptr) return;
  for (int i = 0; i < GetDimension(); ++i) {
    if (!IsActive(flags, i)) continue;
    for (int j = 0; j < GetDimension(); ++j) {
      // Only active entries are written and only fixed ones read, so the order of the loops does
      // not matter. A second call on the same b would subtract the shares again.
      if (!IsActive(flags, j)) b[i] -= Packed(i, j) * b[j];
    }
  }
}

SolverStatus NOXMABMathNxNFullSymMatrix::CholeskyInverseInPlace(NOXMABMathNxNFullSymMatrix* inverse) {
  Require(inverse != nullptr);
  if (CholeskyFactor(inverse, nullptr) != SolverStatus::kSuccess) return SolverStatus::kSingular;
  const int n = GetDimension();
  // This matrix becomes L^-1, by forward elimination of L X = I.
  SetZero();
  for (int i = 0; i < n; ++i) Packed(i, i) = 1;
  for (int k = 0; k < n; ++k) {
    const double pivot = inverse->Packed(k, k);
    for (int c = 0; c <= k; ++c) Packed(k, c) /= pivot;
    for (int i = k + 1; i < n; ++i) {
      for (int c = 0; c <= k; ++c) Packed(i, c) -= inverse->Packed(i, k) * Packed(k, c);
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      double sum = 0;
      // This is the transpose of L^-1 times L^-1, where column i is zero above row i. For L of
      // rows (2), (1, 2), L^-1 has the rows (0.5), (-0.25, 0.5), and entry (0, 0) is 0.25 + 0.0625
      // = 0.3125.
      for (int m = i; m < n; ++m) sum += Packed(m, i) * Packed(m, j);
      inverse->Packed(i, j) = sum;
    }
  }
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathNxNFullSymMatrix::CholeskyInverse(NOXMABMathNxNFullSymMatrix* inverse) const {
  return NOXMABMathNxNFullSymMatrix(*this).CholeskyInverseInPlace(inverse);
}

void NOXMABMathNxNFullSymMatrix::GetEigenVectors(NOXMABMathNxNMatrix& vectors, double* values, double tolerance) {
  RequirePackedStorage();
  const int n = GetDimension();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) vectors.SetCoefficient(i, j, i == j ? 1 : 0);
  }
  // Rotations keep this norm, so one bound, taken before the first, serves all sweeps.
  const double bound = Norm() * tolerance;
  for (int sweep = 0; sweep < kJacobiSweepLimit && !IsDiagonal(bound); ++sweep) {
    double offDiagonal = 0;
    for (int i = 1; i < n; ++i) {
      for (int j = 0; j < i; ++j) offDiagonal += std::abs(Packed(i, j));
    }
    // This lies below the mean magnitude off the diagonal, so a sweep skips small entries but
    // still finds at least one to rotate.
    const double threshold = 0.5 * offDiagonal / (n * n);
    // With a threshold of 0, entries that are 0 would pass the test below and reach the division
    // by 2 * apq.
    if (threshold == 0) break;
    for (int p = 0; p < n - 1; ++p) {
      for (int q = p + 1; q < n; ++q) {
        const double apq = Packed(q, p);
        if (std::abs(apq) < threshold) continue;
        const double theta = (Packed(q, q) - Packed(p, p)) / (2 * apq);
        const double root = tolm_sqrt(theta * theta + 1);
        // The smaller root of t * t + 2 * theta * t - 1 = 0, at most 1 in magnitude; matching the
        // sign of theta avoids cancellation. Rows (2, 1), (1, 2) give theta 0 and t 1, and the
        // diagonal becomes 1 and 3.
        const double tn = theta >= 0 ? 1 / (theta + root) : 1 / (theta - root);
        const double c = 1 / tolm_sqrt(tn * tn + 1);
        const double s = tn * c;
        const double tau = s / (1 + c);
        Packed(p, p) -= tn * apq;
        Packed(q, q) += tn * apq;
        Packed(q, p) = 0;
        const auto rotate = [&](double& g, double& h) {
          const double oldG = g, oldH = h;
          // Equal to c * oldG - s * oldH, because 1 - s * tau is c, but written as a correction to
          // the old value to limit rounding.
          g = oldG - s * (oldH + oldG * tau);
          h = oldH + s * (oldG - oldH * tau);
        };
        for (int j = 0; j < n; ++j) {
          // The entries where rows p and q cross were set directly above. Rotating the others can
          // make an entry cleared earlier non-zero again, hence the repeated sweeps.
          if (j != p && j != q) rotate(Packed(p, j), Packed(q, j));
        }
        for (int r = 0; r < n; ++r) {
          double g = vectors.GetCoefficient(r, p), h = vectors.GetCoefficient(r, q);
          // The columns take the same rotation as the matrix, which keeps column p paired with
          // diagonal entry p.
          rotate(g, h);
          vectors.SetCoefficient(r, p, g);
          vectors.SetCoefficient(r, q, h);
        }
      }
    }
  }
  for (int i = 0; i < n; ++i) values[i] = Packed(i, i);
}
