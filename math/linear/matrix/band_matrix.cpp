/*
 * Keeps a symmetric matrix as its band alone and solves positive definite systems with it by
 * Cholesky factorisation. Coefficients outside the band read as 0, and writing them has no effect.
 * Factor does the numerical work for the Cholesky methods: a solve moves the fixed unknowns to the
 * right side, factors the rest into L times its transpose, and substitutes forwards and backwards.
 * Flags mark the active unknowns, and the same flags must go through all of these steps. The plain
 * determinant is left to the full symmetric matrix.
 */
#include "math/linear/matrix/band_matrix.h"

#include <algorithm>

#include "host/services/errors.h"
#include "host/services/math_functions.h"

namespace {

bool IsActive(UnknownFlags flags, int i) { return flags == nullptr || flags[i] != 0; }

}  // namespace

NOXMABMathNxNBandSymMatrix::NOXMABMathNxNBandSymMatrix(int dimension, int bandWidth) : NOXMABMathNxNBandSymMatrix() {
  // The width counts the diagonal, so 1 is a diagonal matrix and the dimension a full one. Any
  // other width leaves the matrix as the default constructor made it.
  if (bandWidth > dimension || bandWidth < 1) return;
  bandWidth_ = bandWidth;
  offset_ = (3 - bandWidth) * bandWidth / 2 - 1;
  band_.assign(StorageCount(dimension, bandWidth), 0.0);
  SetShape(dimension, dimension);
}

NOXMABMathNxNBandSymMatrix::NOXMABMathNxNBandSymMatrix(const NOXMABMathNxNBandSymMatrix& source)
    : NOXMABMathNxNFullSymMatrix(source.GetDimension(), NoPackedStorage{}),
      bandWidth_(source.bandWidth_),
      offset_(source.offset_),
      band_(source.band_) {}

NOXMABMathNxNBandSymMatrix::NOXMABMathNxNBandSymMatrix(int dimension, int bandWidth, double diagonal)
    : NOXMABMathNxNBandSymMatrix(dimension, bandWidth) {
  for (int i = 0; i < GetDimension(); ++i) Band(i, i) = diagonal;
}

NOXMABMathNxNBandSymMatrix::NOXMABMathNxNBandSymMatrix(int dimension, int bandWidth, const double* bandValues)
    : NOXMABMathNxNBandSymMatrix(dimension, bandWidth) {
  std::copy_n(bandValues, band_.size(), band_.begin());
}

NOXMABMathNxNBandSymMatrix::NOXMABMathNxNBandSymMatrix(const NOXMABMathMxNMatrix& source, int bandWidth)
    : NOXMABMathNxNBandSymMatrix() {
  int rows = 0, columns = 0;
  source.GetDimensions(rows, columns);
  // A source that is not square leaves a default matrix here, whereas assignment from a general
  // matrix demands a square one.
  if (rows != columns) return;
  *this = NOXMABMathNxNBandSymMatrix(rows, bandWidth);
  for (int i = 0; i < GetDimension(); ++i) {
    for (int j = FirstColumn(i); j <= i; ++j) Band(i, j) = source.GetCoefficient(i, j);
  }
}

NOXMABMathNxNBandSymMatrix& NOXMABMathNxNBandSymMatrix::operator=(const NOXMABMathNxNBandSymMatrix& source) {
  if (&source == this) return *this;
  SetShape(source.GetDimension(), source.GetDimension());
  // Takes over the source's band width, unlike the assignment from a general matrix, which keeps
  // its own.
  bandWidth_ = source.bandWidth_;
  offset_ = source.offset_;
  band_ = source.band_;
  return *this;
}

NOXMABMathNxNBandSymMatrix& NOXMABMathNxNBandSymMatrix::operator=(const NOXMABMathMxNMatrix& source) {
  Require(source.GetRowCount() == source.GetColumnCount());
  if (&source == this) return *this;
  if (source.GetColumnCount() != GetDimension()) SetDimensions(source.GetColumnCount(), source.GetColumnCount());
  for (int i = 0; i < GetDimension(); ++i) {
    // Reads only the lower triangle within the band; the source's other coefficients are dropped
    // without notice.
    for (int j = FirstColumn(i); j <= i; ++j) Band(i, j) = source.GetCoefficient(i, j);
  }
  return *this;
}

void NOXMABMathNxNBandSymMatrix::SetDimensions(int rows, int columns) {
  Require(rows == columns && bandWidth_ >= 1 && bandWidth_ <= rows);
  // Clears all coefficients, even when the dimension stays the same.
  band_.assign(StorageCount(rows, bandWidth_), 0.0);
  SetShape(rows, rows);
}

double NOXMABMathNxNBandSymMatrix::GetCoefficient(int i, int j) const { return IsInBand(i, j) ? Band(i, j) : 0; }

void NOXMABMathNxNBandSymMatrix::SetCoefficient(int i, int j, double value) {
  if (IsInBand(i, j)) Band(i, j) = value;
}

void NOXMABMathNxNBandSymMatrix::SetCoefficientRange(int first, int last, const double* values) {
  // The positions count within the band storage, `last` is included, and values[0] goes to
  // `first`. Nothing checks the range.
  for (int k = first; k <= last; ++k) band_[k] = values[k - first];
}

void NOXMABMathNxNBandSymMatrix::SetCoefficients(const double* values) {
  std::copy_n(values, band_.size(), band_.begin());
}

void NOXMABMathNxNBandSymMatrix::SetZero() { std::fill(band_.begin(), band_.end(), 0.0); }

double NOXMABMathNxNBandSymMatrix::Norm() const {
  double sum = 0;
  for (int i = 0; i < GetDimension(); ++i) {
    // Each stored coefficient off the diagonal stands for two in the matrix. With 1 on the
    // diagonal and 2 beside it, a 2 x 2 matrix sums to 1 + 8 + 1 = 10.
    for (int j = FirstColumn(i); j < i; ++j) sum += 2 * Band(i, j) * Band(i, j);
    sum += Band(i, i) * Band(i, i);
  }
  return tolm_sqrt(sum);
}

double NOXMABMathNxNBandSymMatrix::Trace() const {
  double trace = 0;
  for (int i = 0; i < GetDimension(); ++i) trace += Band(i, i);
  return trace;
}

double NOXMABMathNxNBandSymMatrix::DeterminantOfCopy() const {
  return NOXMABMathNxNFullSymMatrix(*this).DeterminantOfCopy();
}

void NOXMABMathNxNBandSymMatrix::Resize(int dimension) {
  // Only shrinks, and not below the band width; other requests are ignored. Cutting the end of the
  // storage keeps the values before it.
  if (dimension < bandWidth_ || dimension > GetDimension()) return;
  band_.resize(StorageCount(dimension, bandWidth_));
  SetShape(dimension, dimension);
}

NOXMABMathNxNBandSymMatrix& NOXMABMathNxNBandSymMatrix::Scale(double factor) {
  for (double& value : band_) value *= factor;
  return *this;
}

void NOXMABMathNxNBandSymMatrix::MultiplyVector(const double* x, double* y) const {
  const int n = GetDimension();
  // Cleared first because later rows add to earlier entries, so x and y must not overlap.
  std::fill_n(y, n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = FirstColumn(i); j < i; ++j) {
      y[i] += Band(i, j) * x[j];
      y[j] += Band(i, j) * x[i];
    }
    y[i] += Band(i, i) * x[i];
  }
}

std::vector<double> NOXMABMathNxNBandSymMatrix::GetBandProductWithVector(const double* x) const {
  std::vector<double> y(GetDimension());
  MultiplyVector(x, y.data());
  return y;
}

// Builds L column by column from this matrix and the columns already in `factor`. Rows and columns
// of inactive unknowns are skipped and keep whatever `factor` held there. For the rows (4, 2) and
// (2, 5), L gets 2, then 2 / 2 = 1, then sqrt(5 - 1) = 2.
bool NOXMABMathNxNBandSymMatrix::Factor(NOXMABMathNxNBandSymMatrix& factor, UnknownFlags flags, bool strict) const {
  const int n = GetDimension();
  Require(factor.GetDimension() == n && factor.bandWidth_ == bandWidth_);
  for (int k = 0; k < n; ++k) {
    if (!IsActive(flags, k)) continue;
    for (int i = k, last = std::min(k + bandWidth_ - 1, n - 1); i <= last; ++i) {
      if (!IsActive(flags, i)) continue;
      double s = Band(i, k);
      // Row i starts no further left than row k, because i >= k, so both factor coefficients lie
      // in the band.
      for (int m = FirstColumn(i); m < k; ++m) {
        if (IsActive(flags, m)) s -= factor.Band(k, m) * factor.Band(i, m);
      }
      if (i == k) {
        // A negative pivot means the matrix is not positive definite and is always an error. A
        // zero pivot is one only when `strict` is set; otherwise the caller learns of it through
        // the result.
        if (s < 0 || (strict && s == 0)) Require(false);
        if (s == 0) return false;
        factor.Band(k, k) = tolm_sqrt(s);
      } else {
        factor.Band(i, k) = s / factor.Band(k, k);
      }
    }
  }
  return true;
}

double NOXMABMathNxNBandSymMatrix::CholeskyFactorize() {
  const NOXMABMathNxNBandSymMatrix source = *this;
  // A zero pivot makes the determinant 0 too.
  if (!source.Factor(*this, nullptr, false)) return 0;
  double determinant = 1;
  // The determinant of L times its transpose is the squared product of L's diagonal: 2 and 2 give
  // 16, which matches 4 * 5 - 2 * 2.
  for (int k = 0; k < GetDimension(); ++k) determinant *= Band(k, k) * Band(k, k);
  return determinant;
}

double NOXMABMathNxNBandSymMatrix::CholeskyDeterminant() const {
  return NOXMABMathNxNBandSymMatrix(*this).CholeskyFactorize();
}

void NOXMABMathNxNBandSymMatrix::CholeskyFactor(NOXMABMathNxNBandSymMatrix* factor, UnknownFlags flags) const {
  Require(factor != nullptr);
  // The strict mode turns a zero pivot into an error, so the result needs no check.
  Factor(*factor, flags, true);
}

void NOXMABMathNxNBandSymMatrix::EliminateFixedUnknowns(double* b, UnknownFlags flags, int sideCount) const {
  if (flags == nullptr) return;
  const int n = GetDimension();
  for (int i = 0; i < n; ++i) {
    if (!IsActive(flags, i)) continue;
    for (int j = FirstColumn(i), last = std::min(i + bandWidth_ - 1, n - 1); j <= last; ++j) {
      if (IsActive(flags, j)) continue;
      // Moves the known value of unknown j to the right side: a coefficient of 2 and a value of 3
      // turn 10 into 4. Only active rows are written and only fixed ones read, so the order of the
      // rows does not matter.
      for (int c = 0; c < sideCount; ++c) b[i * sideCount + c] -= Band(i, j) * b[j * sideCount + c];
    }
  }
}

void NOXMABMathNxNBandSymMatrix::CholeskySubstitution(double* b, const NOXMABMathNxNBandSymMatrix* factor,
                                                      UnknownFlags flags) const {
  Require(factor != nullptr);
  const int n = GetDimension();
  // Solves L y = b, taking each finished unknown out of the rows below it. With L holding 2, 1 and
  // 2, b = (8, 12) becomes (4, 4).
  for (int k = 0; k < n; ++k) {
    if (!IsActive(flags, k)) continue;
    b[k] /= factor->Band(k, k);
    for (int i = k + 1, last = std::min(k + bandWidth_ - 1, n - 1); i <= last; ++i) {
      if (IsActive(flags, i)) b[i] -= b[k] * factor->Band(i, k);
    }
  }
  // Solves with the transpose of L from the last unknown up, so row k of L serves as its column.
  // The same example goes on from (4, 4) to (1, 2).
  for (int k = n - 1; k >= 0; --k) {
    if (!IsActive(flags, k)) continue;
    b[k] /= factor->Band(k, k);
    for (int j = FirstColumn(k); j < k; ++j) {
      if (IsActive(flags, j)) b[j] -= b[k] * factor->Band(k, j);
    }
  }
}

void NOXMABMathNxNBandSymMatrix::BandCholeskySolve(double* b, UnknownFlags flags,
                                                   const NOXMABMathNxNBandSymMatrix* factor) const {
  // Done before any factoring, so `b` is already changed if the factorisation fails. A factor that
  // is passed in must have been made with the same flags.
  EliminateFixedUnknowns(b, flags, 1);
  if (factor != nullptr) return CholeskySubstitution(b, factor, flags);
  // The factorisation runs in an error frame; its error, or a pending interruption, is raised again outside it.
  NOXMABMathNxNBandSymMatrix ownFactor(GetDimension(), bandWidth_);
  const tolm_exception error = CatchKernelError([&] { CholeskyFactor(&ownFactor, flags); });
  if (error.error_number() != 0) sys_error(error.error_number(), error.error_info());
  if (tolm_interrupted() != 0) sys_error(0, nullptr);
  CholeskySubstitution(b, &ownFactor, flags);
}

void NOXMABMathNxNBandSymMatrix::BandCholeskySolveSeveral(double* const* vectors, int count, UnknownFlags flags) const {
  NOXMABMathNxNBandSymMatrix factor(GetDimension(), bandWidth_);
  // One factor serves all vectors. It is made before the first vector is touched, so a failure
  // here leaves them as they were.
  CholeskyFactor(&factor, flags);
  for (int v = 0; v < count; ++v) {
    EliminateFixedUnknowns(vectors[v], flags, 1);
    CholeskySubstitution(vectors[v], &factor, flags);
  }
}

void NOXMABMathNxNBandSymMatrix::GetCholeskyFactor(NOXMABMathNxNMatrix* target) const {
  Require(target != nullptr);
  const int n = GetDimension();
  // A target of another dimension is left untouched, without an error.
  if (target->GetDimension() != n) return;
  NOXMABMathNxNBandSymMatrix factor(n, bandWidth_);
  CholeskyFactor(&factor, nullptr);
  for (int i = 0; i < n; ++i) {
    // The target's storage is addressed row by row as a full square, so the upper triangle is set
    // to 0 explicitly.
    for (int j = 0; j < n; ++j) target->SetStorageCoefficient(i * n + j, j <= i ? factor.GetCoefficient(i, j) : 0);
  }
}

void NOXMABMathNxNBandSymMatrix::BandCholeskyInverse(NOXMABMathNxNFullSymMatrix* target) const {
  Require(target != nullptr);
  const int n = GetDimension();
  NOXMABMathNxNBandSymMatrix factor(n, bandWidth_);
  CholeskyFactor(&factor, nullptr);
  // L^-1, by forward elimination of L X = I.
  NOXMABMathNxNFullSymMatrix inverse(n, 1.0);
  for (int k = 0; k < n; ++k) {
    for (int c = 0; c <= k; ++c) inverse.SetCoefficient(k, c, inverse.GetCoefficient(k, c) / factor.Band(k, k));
    for (int i = k + 1, last = std::min(k + bandWidth_ - 1, n - 1); i <= last; ++i) {
      // Columns beyond k are still 0 in row k and can be skipped.
      for (int c = 0; c <= k; ++c)
        inverse.SetCoefficient(i, c, inverse.GetCoefficient(i, c) - factor.Band(i, k) * inverse.GetCoefficient(k, c));
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      double sum = 0;
      // The inverse is the transpose of L^-1 times L^-1. Rows above i have a 0 in column i, so the
      // sum starts at i. For L with 2, 1 and 2, L^-1 holds 0.5, -0.25 and 0.5, and the first entry
      // is 0.25 + 0.0625 = 0.3125.
      for (int m = i; m < n; ++m) sum += inverse.GetCoefficient(m, j) * inverse.GetCoefficient(m, i);
      // Writes by position in the packed lower triangle, so the target must already have this
      // matrix's dimension.
      target->SetStorageCoefficient(i * (i + 1) / 2 + j, sum);
    }
  }
}
