/*
 * Computes the singular values of an m x n matrix with both sets of singular vectors. Run reduces
 * the matrix to two diagonals, w_ and rv1_, leaving the reflection vectors in a_; AccumulateRight
 * must turn the row vectors into V before AccumulateLeft clears them and turns the column vectors
 * into U. Sweeps then make rv1_ negligible from the last value up, applying their rotations to the
 * columns of U and V as well, and the sort moves values and columns together.
 */
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "host/services/math_functions.h"
#include "math/linear/matrix/matrix.h"

// Householder reduction to an upper bidiagonal form, then implicit-shift QR sweeps on it with Givens rotations.

namespace {

constexpr int kSweepLimit = 30;

using Values = std::vector<double>;

struct Table {
  double* values;
  int width;

  double& operator()(int i, int j) const { return values[static_cast<std::size_t>(i) * width + j]; }
};

/// sqrt(a^2 + b^2) without overflow.
double Pythag(double a, double b) {
  const double absA = std::abs(a), absB = std::abs(b);
  // The larger magnitude is taken out, so the squared ratio is at most 1: 3 and 4 give 4 * sqrt(1
  // + 0.5625) = 5. Two zeros are caught below before they would give 0 / 0.
  if (absA > absB) return absA * tolm_sqrt(1 + (absB / absA) * (absB / absA));
  return absB == 0 ? 0 : absB * tolm_sqrt(1 + (absA / absB) * (absA / absB));
}

double WithSignOf(double magnitude, double sign) { return sign >= 0 ? std::abs(magnitude) : -std::abs(magnitude); }

/// Columns i and j of `t`, over `rows` rows, become c x + s z and c z - s x.
void RotateColumns(Table t, int rows, int i, int j, double c, double s) {
  for (int r = 0; r < rows; ++r) {
    const double x = t(r, i), z = t(r, j);
    t(r, i) = x * c + z * s;
    t(r, j) = z * c - x * s;
  }
}

class Decomposition {
 public:
  Decomposition(int rows, int columns, double* u, double* w, double* v)
      : m_(rows), n_(columns), a_{u, columns}, w_(w), v_{v, columns}, rv1_(columns, 0.0) {}

  bool Run() {
    Bidiagonalise();
    AccumulateRight();
    AccumulateLeft();
    for (int k = n_ - 1; k >= 0; --k) {
      if (!Diagonalise(k)) return false;
    }
    Sort();
    return true;
  }

 private:
  void Bidiagonalise() {
    double g = 0, scale = 0;
    for (int i = 0; i < n_; ++i) {
      // rv1_[i] is the entry right of the diagonal in row i - 1, found by the previous RowStep;
      // rv1_[0] is 0. A step that meets only zeros leaves g and scale at 0, which stores a 0.
      rv1_[i] = scale * g;
      g = scale = 0;
      if (i < m_) ColumnStep(i, g, scale);
      w_[i] = scale * g;
      g = scale = 0;
      if (i < m_ && i != n_ - 1) RowStep(i, g, scale);
      anorm_ = std::max(anorm_, std::abs(w_[i]) + std::abs(rv1_[i]));
    }
  }

  void ColumnStep(int i, double& g, double& scale) {
    for (int k = i; k < m_; ++k) scale += std::abs(a_(k, i));
    if (scale == 0) return;
    double s = 0;
    for (int k = i; k < m_; ++k) {
      a_(k, i) /= scale;
      s += a_(k, i) * a_(k, i);
    }
    const double f = a_(i, i);
    // g takes the sign opposite to f, so that f - g adds magnitudes instead of cancelling digits.
    // For a column (3, 4) scale is 7 and g is -5/7; w_ becomes -5 and the stored vector (8, 4).
    g = -WithSignOf(tolm_sqrt(s), f);
    const double h = f * g - s;
    a_(i, i) = f - g;
    for (int j = i + 1; j < n_; ++j) {
      double sum = 0;
      for (int k = i; k < m_; ++k) sum += a_(k, i) * a_(k, j);
      const double factor = sum / h;
      for (int k = i; k < m_; ++k) a_(k, j) += factor * a_(k, i);
    }
    for (int k = i; k < m_; ++k) a_(k, i) *= scale;
  }

  void RowStep(int i, double& g, double& scale) {
    const int l = i + 1;
    for (int k = l; k < n_; ++k) scale += std::abs(a_(i, k));
    if (scale == 0) return;
    double s = 0;
    for (int k = l; k < n_; ++k) {
      a_(i, k) /= scale;
      s += a_(i, k) * a_(i, k);
    }
    const double f = a_(i, l);
    g = -WithSignOf(tolm_sqrt(s), f);
    const double h = f * g - s;
    a_(i, l) = f - g;
    // From l on rv1_ is only scratch here: Bidiagonalise writes each final value after the last
    // RowStep that uses its place.
    for (int k = l; k < n_; ++k) rv1_[k] = a_(i, k) / h;
    for (int j = l; j < m_; ++j) {
      double sum = 0;
      for (int k = l; k < n_; ++k) sum += a_(j, k) * a_(i, k);
      for (int k = l; k < n_; ++k) a_(j, k) += sum * rv1_[k];
    }
    for (int k = l; k < n_; ++k) a_(i, k) *= scale;
  }

  void AccumulateRight() {
    double g = 0;
    for (int i = n_ - 1; i >= 0; --i) {
      const int l = i + 1;
      if (i < n_ - 1) {
        if (g != 0) {
          // g is rv1_[l], set by the pass before. Dividing twice avoids the product a_(i, l) * g,
          // which could underflow.
          for (int j = l; j < n_; ++j) v_(j, i) = (a_(i, j) / a_(i, l)) / g;
          for (int j = l; j < n_; ++j) {
            double s = 0;
            for (int k = l; k < n_; ++k) s += a_(i, k) * v_(k, j);
            for (int k = l; k < n_; ++k) v_(k, j) += s * v_(k, i);
          }
        }
        // Column i has served as scratch for the reflection; row and column i of the unit matrix
        // now replace it.
        for (int j = l; j < n_; ++j) v_(i, j) = v_(j, i) = 0;
      }
      v_(i, i) = 1;
      g = rv1_[i];
    }
  }

  void AccumulateLeft() {
    for (int i = std::min(m_, n_) - 1; i >= 0; --i) {
      const int l = i + 1;
      for (int j = l; j < n_; ++j) a_(i, j) = 0;
      double g = w_[i];
      if (g != 0) {
        g = 1 / g;
        for (int j = l; j < n_; ++j) {
          double s = 0;
          for (int k = l; k < m_; ++k) s += a_(k, i) * a_(k, j);
          const double f = (s / a_(i, i)) * g;
          for (int k = i; k < m_; ++k) a_(k, j) += f * a_(k, i);
        }
        for (int k = i; k < m_; ++k) a_(k, i) *= g;
      }
      a_(i, i) += 1;
    }
  }

  /// Whether the plain sum leaves the norm as it is; no absolute value is taken.
  bool IsNegligible(double value) const { return anorm_ + value == anorm_; }

  /// The l at which the superdiagonal above k splits; `cancel` when w_(l-1) is negligible instead of rv1_l. Stops at
  /// 0, which a non-finite matrix would otherwise pass.
  int FindSplit(int k, bool& cancel) const {
    for (int l = k; l > 0; --l) {
      if (IsNegligible(rv1_[l])) return cancel = false, l;
      if (IsNegligible(w_[l - 1])) return cancel = true, l;
    }
    return cancel = false, 0;
  }

  void CancelSuperdiagonal(int l, int k) {
    // With c = 0 and s = 1 the first pass moves all of rv1_[l] into f and leaves 0. Each rotation
    // of columns l - 1 and i of U folds f into w_[i] and leaves s * rv1_[i + 1] to remove next,
    // until that is negligible.
    double c = 0, s = 1;
    for (int i = l; i <= k; ++i) {
      const double f = s * rv1_[i];
      rv1_[i] = c * rv1_[i];
      if (IsNegligible(f)) break;
      const double g = w_[i];
      const double h = Pythag(f, g);
      w_[i] = h;
      c = g / h;
      s = -f / h;
      RotateColumns(a_, m_, l - 1, i, c, s);
    }
  }

  bool Diagonalise(int k) {
    for (int sweeps = 0;; ++sweeps) {
      bool cancel = false;
      const int l = FindSplit(k, cancel);
      if (cancel) CancelSuperdiagonal(l, k);
      const double z = w_[k];
      if (l == k) {
        if (z < 0) {
          // A singular value is not negative; turning the column of V along with it keeps the
          // product U W V^T.
          w_[k] = -z;
          for (int j = 0; j < n_; ++j) v_(j, k) = -v_(j, k);
        }
        return true;
      }
      // Tested before the sweep, so at most 30 sweeps are made and the result of the last is still
      // examined.
      if (sweeps == kSweepLimit) return false;
      Sweep(l, k);
    }
  }

  /// One implicit QR step with the shift of the bottom 2 x 2 minor.
  void Sweep(int l, int k) {
    // Needs l < k: FindSplit has then passed rv1_[k], w_[k - 1] and w_[l], the divisors below,
    // without finding them negligible.
    double x = w_[l];
    double y = w_[k - 1], z = w_[k];
    double g = rv1_[k - 1], h = rv1_[k];
    double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
    g = Pythag(f, 1);
    f = ((x - z) * (x + z) + h * ((y / (f + WithSignOf(g, f))) - h)) / x;
    double c = 1, s = 1;
    for (int j = l; j < k; ++j) {
      const int i = j + 1;
      g = rv1_[i];
      y = w_[i];
      h = s * g;
      g = c * g;
      z = Pythag(f, h);
      rv1_[j] = z;
      c = f / z;
      s = h / z;
      f = x * c + g * s;
      g = g * c - x * s;
      h = y * s;
      y *= c;
      RotateColumns(v_, n_, j, i, c, s);
      z = Pythag(f, h);
      w_[j] = z;
      // When z is 0 any rotation will do, so c and s keep the values just used on V.
      if (z != 0) {
        c = f / z;
        s = h / z;
      }
      f = c * g + s * y;
      x = c * y - s * g;
      RotateColumns(a_, m_, j, i, c, s);
    }
    // The first pass stored its z here, but nothing couples column l to the one before it.
    rv1_[l] = 0;
    rv1_[k] = f;
    w_[k] = x;
  }

  /// Largest first; equal values keep their order.
  void Sort() {
    std::vector<int> order(n_);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) { return w_[i] > w_[j]; });
    const Values w(w_, w_ + n_);
    for (int i = 0; i < n_; ++i) w_[i] = w[order[i]];
    PermuteColumns(a_, m_, order);
    PermuteColumns(v_, n_, order);
  }

  void PermuteColumns(Table t, int rows, const std::vector<int>& order) const {
    Values row(n_);
    for (int r = 0; r < rows; ++r) {
      for (int j = 0; j < n_; ++j) row[j] = t(r, order[j]);
      std::copy(row.begin(), row.end(), &t(r, 0));
    }
  }

  int m_;
  int n_;
  Table a_;
  double* w_;
  Table v_;
  Values rv1_;
  double anorm_ = 0;
};

}  // namespace

SolverStatus NOXMABMathMxNMatrix::SingularValueDecomposition(NOXMABMathMxNMatrix& u, double* w,
                                                             NOXMABMathMxNMatrix& v) const {
  // The decomposition works in u's own coefficients; v must already have room for columns_ x
  // columns_ of them, and w for columns_ values. Without convergence all three are left half
  // worked and unsorted.
  u = *this;
  Decomposition decomposition(rows_, columns_, u.GetCoefficients(), w, v.GetCoefficients());
  return decomposition.Run() ? SolverStatus::kSuccess : SolverStatus::kNoConvergence;
}
