/*
 * Solves and inverts dense least-squares systems by Householder QR, optionally with the rows split
 * into primary ones, met exactly while they leave freedom, and flagged ones, fitted with what
 * remains. The factorisation works on a copy of the coefficients: right-hand sides pass through
 * Q^T and a back substitution, inverses are formed from R^-1 and Q. The flagged variants factorise
 * the transposed primary rows, express the flagged rows in that frame, and hand the smaller
 * problem left to the plain solve or inversion. The inversions write the matrix as their last
 * step, so an error raised before that leaves it unchanged.
 */
#include <algorithm>
#include <vector>

#include "host/services/math_functions.h"
#include "math/linear/matrix/matrix.h"

namespace {

constexpr double kRelativeRankTolerance = 1e-12;

using Values = std::vector<double>;

/// A borrowed row-major array.
struct Table {
  // Not owned: the array must outlive the table.
  double* values;
  int width;

  // The row offset is computed in std::size_t, so a large array does not overflow int. The table
  // being const does not make its entries const.
  double& operator()(int i, int j) const { return values[static_cast<std::size_t>(i) * width + j]; }
};

/// The compact QR form of an array with the rows and columns of its own.
struct CompactQR {
  // Copies the array before factorising, so the caller's coefficients stay readable and unchanged.
  CompactQR(int rows, int columns, const double* a)
      : rows(rows), columns(columns), values(a, a + static_cast<std::size_t>(rows) * columns), beta(columns) {
    full = NOXMABMathMxNMatrix::HouseholderQR(rows, columns, values.data(), beta.data());
  }

  // Gives R for i <= j only; below the diagonal the same storage holds the reflectors, which V
  // reads.
  double R(int i, int j) const { return values[static_cast<std::size_t>(i) * columns + j]; }
  /// Entry i of reflector k, for i >= k.
  double V(int k, int i) const { return i == k ? 1 : R(i, k); }
  // The rank test in HouseholderQR looks at the length of a column's remainder and not at the
  // diagonal finally stored, so an exact zero, by which the substitutions would divide, is looked
  // for separately.
  bool HasZeroDiagonal() const {
    for (int i = 0; i < columns; ++i) {
      if (R(i, i) == 0) return true;
    }
    return false;
  }

  /// Applies H_k to the vector of entries `x(i)`, i = k .. rows - 1.
  template <class Entry>
  void Reflect(int k, Entry x) const {
    // H_k x = x - beta_k (v_k . x) v_k. The entry function returns a reference, so the same code
    // transforms a row or a column of a table in place.
    double s = 0;
    for (int i = k; i < rows; ++i) s += V(k, i) * x(i);
    s *= beta[k];
    for (int i = k; i < rows; ++i) x(i) -= s * V(k, i);
  }
  /// x becomes Q^T x, or Q x.
  template <class Entry>
  void ApplyTransposedQ(Entry x) const {
    // Q^T = H_(n-1) ... H_0, so H_0 acts first. Each H_k is symmetric, which is why ApplyQ needs
    // just the opposite order.
    for (int k = 0; k < columns; ++k) Reflect(k, x);
  }
  template <class Entry>
  void ApplyQ(Entry x) const {
    for (int k = columns - 1; k >= 0; --k) Reflect(k, x);
  }

  /// R^-1, upper triangular and columns x columns. False at a zero diagonal.
  bool InvertR(Values& inverse) const {
    inverse.assign(static_cast<std::size_t>(columns) * columns, 0.0);
    const Table x{inverse.data(), columns};
    for (int j = 0; j < columns; ++j) {
      if (R(j, j) == 0) return false;
      x(j, j) = 1 / R(j, j);
      for (int l = j + 1; l < columns; ++l) {
        if (R(l, l) == 0) return false;
        double sum = 0;
        for (int t = j; t < l; ++t) sum += x(j, t) * R(t, l);
        x(j, l) = -sum / R(l, l);
      }
    }
    return true;
  }

  int rows;
  int columns;
  Values values;
  Values beta;
  bool full;
};

/// The rows of a matrix split by their flags.
struct RowSplit {
  RowSplit(int rows, const int* flags) {
    // Both lists stay in ascending order and keep the original row numbers, which the callers need
    // to find right-hand sides and to place columns of the inverse.
    for (int i = 0; i < rows; ++i) (flags[i] != 0 ? secondary : primary).push_back(i);
  }
  std::vector<int> primary;
  std::vector<int> secondary;
};

/// The primary rows of the transposed system, factorised: C = A_p^T = Q [R; 0]. Raises the internal error when they
/// are dependent.
CompactQR FactorPrimaryRows(const NOXMABMathMxNMatrix& a, const std::vector<int>& primary) {
  const int n = a.GetColumnCount();
  const int q = static_cast<int>(primary.size());
  // C is n x q, with primary row t as its column t. The callers come here with 0 < q < n, so C has
  // the more rows than columns that the factorisation needs.
  Values c(static_cast<std::size_t>(n) * q);
  for (int t = 0; t < q; ++t) {
    for (int u = 0; u < n; ++u) c[static_cast<std::size_t>(u) * q + t] = a.GetCoefficient(primary[t], u);
  }
  CompactQR qr(n, q, c.data());
  Require(qr.full && !qr.HasZeroDiagonal());
  return qr;
}

/// The secondary rows in the frame of Q: row w becomes w Q, of which the first q entries go to `w1` and the rest to
/// `m`.
void TransformSecondaryRows(const NOXMABMathMxNMatrix& a, const std::vector<int>& secondary, const CompactQR& qr,
                            Values& w1, NOXMABMathMxNMatrix& m) {
  const int n = a.GetColumnCount();
  const int q = qr.columns;
  w1.resize(secondary.size() * q);
  Values w(n);
  for (std::size_t row = 0; row < secondary.size(); ++row) {
    for (int u = 0; u < n; ++u) w[u] = a.GetCoefficient(secondary[row], u);
    // A row times Q is Q^T applied to that row as a column. With the single primary row (3, 4), Q
    // is [[0.6, 0.8], [0.8, -0.6]], and the secondary row (1, 0) becomes (0.6, 0.8): 0.6 goes to
    // w1 and 0.8 to m.
    qr.ApplyTransposedQ([&](int i) -> double& { return w[i]; });
    std::copy_n(w.begin(), q, w1.begin() + row * q);
    for (int u = q; u < n; ++u) m.SetCoefficient(static_cast<int>(row), u - q, w[u]);
  }
}

/// The primary rows alone, as a matrix of their own.
NOXMABMathMxNMatrix PrimaryRows(const NOXMABMathMxNMatrix& a, const std::vector<int>& primary) {
  NOXMABMathMxNMatrix rows(static_cast<int>(primary.size()), a.GetColumnCount());
  for (std::size_t t = 0; t < primary.size(); ++t) {
    for (int j = 0; j < a.GetColumnCount(); ++j)
      rows.SetCoefficient(static_cast<int>(t), j, a.GetCoefficient(primary[t], j));
  }
  return rows;
}

}  // namespace

bool NOXMABMathMxNMatrix::HouseholderQR(int rows, int columns, double* a, double* beta) {
  const Table at{a, columns};
  double largest = 0;
  for (int j = 0; j < columns; ++j) {
    double sum = 0;
    for (int i = 0; i < rows; ++i) sum += at(i, j) * at(i, j);
    largest = std::max(largest, sum);
  }
  const double normMax = tolm_sqrt(largest);
  // With a largest column length of 100 these are 1e-10 and 1e-22. The first is compared with
  // alpha, the length of what the earlier reflections left of a column, the second with sigma, the
  // sum of squares below the diagonal.
  const double rankTolerance = kRelativeRankTolerance * normMax;
  const double skipTolerance = kRelativeRankTolerance * rankTolerance;
  // Without this a zero matrix would pass the rank test, below which no column lies.
  bool full = normMax > 0;
  Values v(rows);
  for (int k = 0; k < columns; ++k) {
    const double x0 = at(k, k);
    double sigma = 0;
    for (int i = k + 1; i < rows; ++i) {
      v[i] = at(i, k);
      sigma += v[i] * v[i];
    }
    const double alpha = tolm_sqrt(x0 * x0 + sigma);
    // A deficient column only clears the flag. The factorisation runs on, so the array ends in
    // complete compact form either way.
    if (alpha < rankTolerance) full = false;
    // With next to nothing below the diagonal, beta = 0 makes H_k the identity, and the diagonal
    // keeps x0 with its sign.
    if (sigma <= skipTolerance) {
      beta[k] = 0;
    } else {
      // The second form avoids cancellation.
      const double lead = x0 <= 0 ? x0 - alpha : -sigma / (x0 + alpha);
      // For the column (3, 4), alpha = 5, lead = -16 / 8 = -2, v = (1, -2) and beta = 8 / 20 =
      // 0.4. Then s = 0.4 * (3 - 8) = -2, and the diagonal becomes 3 + 2 = 5, which is alpha.
      beta[k] = 2 * lead * lead / (sigma + lead * lead);
      for (int i = k + 1; i < rows; ++i) v[i] /= lead;
    }
    v[k] = 1;
    for (int j = k; j < columns; ++j) {
      double s = 0;
      for (int i = k; i < rows; ++i) s += v[i] * at(i, j);
      s *= beta[k];
      // The entries below the diagonal would become zero, so their places take the reflector. The
      // later columns use the separate copy v, which still has its leading 1.
      if (j == k) {
        at(k, k) -= s;
        for (int i = k + 1; i < rows; ++i) at(i, k) = v[i];
      } else {
        for (int i = k; i < rows; ++i) at(i, j) -= s * v[i];
      }
    }
  }
  return full;
}

SolverStatus NOXMABMathMxNMatrix::QRDecomposition(NOXMABMathMxNMatrix& target, double* beta) const {
  Require(rows_ >= columns_);
  // The assignment gives the target this size; the factorisation then overwrites the copy. The
  // array beta needs one entry per column.
  target = *this;
  return HouseholderQR(rows_, columns_, target.GetCoefficients(), beta) ? SolverStatus::kSuccess
                                                                        : SolverStatus::kSingular;
}

SolverStatus NOXMABMathMxNMatrix::Invert() {
  RequireDenseStorage();
  Require(rows_ >= columns_);
  const int m = rows_, n = columns_;
  const CompactQR qr(m, n, values_.data());
  Values inverseR;
  Require(qr.full && qr.InvertR(inverseR));
  // X = [R^-1 | 0] Q^T, row by row.
  Values x(static_cast<std::size_t>(n) * m, 0.0);
  const Table at{x.data(), m};
  for (int j = 0; j < n; ++j) {
    // Row j of [R^-1 | 0] times Q^T is Q applied to that row as a column, hence the reflections
    // from the last to the first.
    std::copy_n(inverseR.begin() + static_cast<std::size_t>(j) * n, n, &at(j, 0));
    for (int k = n - 1; k >= 0; --k) qr.Reflect(k, [&](int i) -> double& { return at(j, i); });
  }
  // An n x m matrix has as many coefficients as an m x n one, so the storage is reused and only
  // the dimensions change.
  SetShape(n, m);
  std::copy(x.begin(), x.end(), values_.data());
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathMxNMatrix::GetInverse(NOXMABMathMxNMatrix& target, const int* flags) const {
  target = *this;
  // The call is virtual, so the kind of the target decides how it is inverted.
  return flags == nullptr ? target.Invert() : target.InvertWithRowFlags(flags);
}

SolverStatus NOXMABMathMxNMatrix::Solve(const double* rightSides, double* solutions, int sideCount) const {
  if (sideCount <= 0) return SolverStatus::kSuccess;
  RequireDenseStorage();
  Require(rows_ >= columns_);
  const int m = rows_, n = columns_;
  const CompactQR qr(m, n, values_.data());
  // The copy is transformed in place of the caller's right-hand sides, and lets the solutions
  // overlap them.
  Values w(rightSides, rightSides + static_cast<std::size_t>(m) * sideCount);
  const Table b{w.data(), sideCount};
  const Table x{solutions, sideCount};
  bool zeroDiagonal = false;
  for (int c = 0; c < sideCount; ++c) {
    qr.ApplyTransposedQ([&](int i) -> double& { return b(i, c); });
    // Only the first n entries of Q^T b determine x; the others make up the residual.
    for (int i = 0; i < n; ++i) x(i, c) = b(i, c);
    for (int i = n - 1; i >= 0; --i) {
      // Leaves this right-hand side partly solved and goes on to the next one; the error is raised
      // after the loop.
      if (qr.R(i, i) == 0) {
        zeroDiagonal = true;
        break;
      }
      x(i, c) /= qr.R(i, i);
      for (int r = 0; r < i; ++r) x(r, c) -= x(i, c) * qr.R(r, i);
    }
  }
  Require(qr.full && !zeroDiagonal);
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathMxNMatrix::SolveWithRowFlags(const double* rightSides, double* solutions, const int* flags,
                                                    int sideCount) const {
  if (sideCount < 1) return SolverStatus::kSuccess;
  RequireDenseStorage();
  Require(rows_ >= columns_);
  const int n = columns_;
  const RowSplit split(rows_, flags);
  const int q = static_cast<int>(split.primary.size());
  const int p = static_cast<int>(split.secondary.size());
  // Without primary rows every row is fitted alike, which is the plain solve.
  if (rows_ == columns_ || q == 0) return Solve(rightSides, solutions, sideCount);
  const Table b{const_cast<double*>(rightSides), sideCount};
  const Table x{solutions, sideCount};
  // The primary rows are at least as many as the unknowns and leave no freedom, so the flagged
  // rows have no influence at all.
  if (q >= n) {
    Values primarySides;
    for (int i : split.primary) primarySides.insert(primarySides.end(), &b(i, 0), &b(i, 0) + sideCount);
    return PrimaryRows(*this, split.primary).NOXMABMathMxNMatrix::Solve(primarySides.data(), solutions, sideCount);
  }

  // Null-space method: with y = Q^T x, the primary rows fix y_1 = R^-T b_p, and the rest fits the secondary ones.
  const CompactQR qr = FactorPrimaryRows(*this, split.primary);
  // Forward substitution with R^T, whose entry (u, t) is R(t, u). The first q rows of the
  // solutions hold y_1 meanwhile, and flagged right-hand sides are read later, so on this path the
  // two arrays must not overlap.
  for (int c = 0; c < sideCount; ++c) {
    for (int t = 0; t < q; ++t) x(t, c) = b(split.primary[t], c);
    for (int t = 0; t < q; ++t) {
      x(t, c) /= qr.R(t, t);
      for (int u = t + 1; u < q; ++u) x(u, c) -= x(t, c) * qr.R(t, u);
    }
  }
  Values w1;
  // Since p + q exceeds n, m has more rows than columns, as its solve requires: 5 rows, 3 unknowns
  // and 2 primary rows give a 3 x 1 matrix.
  NOXMABMathMxNMatrix m(p, n - q);
  TransformSecondaryRows(*this, split.secondary, qr, w1, m);
  Values rest(static_cast<std::size_t>(p) * sideCount);
  for (int row = 0; row < p; ++row) {
    for (int c = 0; c < sideCount; ++c) {
      // What y_1 already contributes to a flagged row is taken off its right-hand side.
      double sum = b(split.secondary[row], c);
      for (int t = 0; t < q; ++t) sum -= x(t, c) * w1[static_cast<std::size_t>(row) * q + t];
      rest[static_cast<std::size_t>(row) * sideCount + c] = sum;
    }
  }
  // Writes y_2 directly below y_1, so that each column of x is a complete y when Q turns it into
  // the solution.
  m.NOXMABMathMxNMatrix::Solve(rest.data(), &x(q, 0), sideCount);
  for (int c = 0; c < sideCount; ++c) qr.ApplyQ([&](int i) -> double& { return x(i, c); });
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathMxNMatrix::InvertWithRowFlags(const int* flags) {
  RequireDenseStorage();
  Require(rows_ >= columns_);
  const int n = columns_, rows = rows_;
  const RowSplit split(rows, flags);
  const int q = static_cast<int>(split.primary.size());
  const int p = static_cast<int>(split.secondary.size());
  if (rows == n || q == 0) return Invert();

  Values result(static_cast<std::size_t>(n) * rows, 0.0);
  const Table y{result.data(), rows};
  if (q >= n) {
    NOXMABMathMxNMatrix primary = PrimaryRows(*this, split.primary);
    primary.NOXMABMathMxNMatrix::Invert();
    for (int j = 0; j < n; ++j) {
      // Column t of the smaller inverse belongs to the right-hand side of row primary[t]. The
      // columns of flagged rows stay 0, as those rows have no influence here.
      for (int t = 0; t < q; ++t) y(j, split.primary[t]) = primary.GetCoefficient(j, t);
    }
  } else {
    const CompactQR qr = FactorPrimaryRows(*this, split.primary);
    Values inverseR;
    Require(qr.InvertR(inverseR));
    const Table rInverse{inverseR.data(), q};
    Values w1;
    NOXMABMathMxNMatrix m(p, n - q);
    TransformSecondaryRows(*this, split.secondary, qr, w1, m);
    // Turns m from p x (n - q) into its pseudo-inverse M^+, (n - q) x p.
    m.NOXMABMathMxNMatrix::Invert();
    // [[R^-T, 0], [-M^+ W1 R^-T, M^+]] in the frame of Q, primary columns first.
    for (int t = 0; t < q; ++t) {
      const int column = split.primary[t];
      // R^-T is lower triangular, so the entries above row t stay 0.
      for (int a = t; a < q; ++a) y(a, column) = rInverse(t, a);
      for (int row = 0; row < n - q; ++row) {
        double sum = 0;
        for (int s = 0; s < p; ++s) {
          double w1RInverse = 0;
          for (int a = t; a < q; ++a) w1RInverse += w1[static_cast<std::size_t>(s) * q + a] * rInverse(t, a);
          sum += m.GetCoefficient(row, s) * w1RInverse;
        }
        y(q + row, column) = -sum;
      }
    }
    // A flagged right-hand side acts on y_2 alone; the first q entries of its column remain 0.
    for (int s = 0; s < p; ++s) {
      for (int row = 0; row < n - q; ++row) y(q + row, split.secondary[s]) = m.GetCoefficient(row, s);
    }
    // Brings each column back from the frame of Q to the unknowns themselves.
    for (int column = 0; column < rows; ++column) qr.ApplyQ([&](int i) -> double& { return y(i, column); });
  }
  SetShape(n, rows);
  std::copy(result.begin(), result.end(), values_.data());
  return SolverStatus::kSuccess;
}
