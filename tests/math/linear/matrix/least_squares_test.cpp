/*
 * Checks least-squares solving by Householder QR and the singular value decomposition. Random
 * matrices come from fixed seeds, and results are judged by properties: the normal equations hold,
 * an inverse times its matrix is the identity, or the factors multiply back. Small matrices with
 * known factors pin down signs, storage and order. Rows may carry flags: unflagged rows are
 * primary and are met first, while flagged ones use up whatever freedom is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "math/linear/matrix/square_matrix.h"
#include "tests/support/geometry_checks.h"

namespace {

using Matrix = NOXMABMathMxNMatrix;
using Values = std::vector<double>;

Matrix RandomMatrix(int rows, int columns, unsigned seed) {
  // The generator starts afresh from the seed on each call, so equal arguments give an equal
  // matrix.
  std::mt19937 random(seed);
  Matrix matrix(rows, columns);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) matrix.SetCoefficient(i, j, std::uniform_real_distribution(-1.0, 1.0)(random));
  }
  return matrix;
}

// Several right-hand sides are interleaved: entry j of side c is at x[j * sides + c], and the
// result has the same layout.
Values Product(const Matrix& a, const Values& x, int sides) {
  Values y(static_cast<std::size_t>(a.GetRowCount()) * sides, 0.0);
  for (int i = 0; i < a.GetRowCount(); ++i) {
    for (int c = 0; c < sides; ++c) {
      for (int j = 0; j < a.GetColumnCount(); ++j) y[i * sides + c] += a.GetCoefficient(i, j) * x[j * sides + c];
    }
  }
  return y;
}

/// A^T (A x - b), which vanishes at the least-squares solution.
Values NormalResidual(const Matrix& a, const Values& x, const Values& b) {
  const Values ax = Product(a, x, 1);
  Values r(a.GetColumnCount(), 0.0);
  for (int i = 0; i < a.GetRowCount(); ++i) {
    for (int j = 0; j < a.GetColumnCount(); ++j) r[j] += a.GetCoefficient(i, j) * (ax[i] - b[i]);
  }
  return r;
}

double MaxAbs(const Values& values) {
  double largest = 0;
  for (double value : values) largest = std::max(largest, std::abs(value));
  return largest;
}

TEST(HouseholderQR, FactorsAColumnAndSolvesByTheNormalEquations) {
  Matrix column(2, 1, Values{3, 4}.data());
  Matrix compact;
  double beta = 0;
  EXPECT_EQ(column.QRDecomposition(compact, &beta), SolverStatus::kSuccess);
  EXPECT_NEAR(compact.GetCoefficient(0, 0), 5, 1e-15);
  // The reflection vector has an implied leading 1, and its tail is stored below the diagonal. For
  // (3, 4) it is (1, -2) with beta 2 / 5 = 0.4, and it maps the column to (5, 0).
  EXPECT_NEAR(compact.GetCoefficient(1, 0), -2, 1e-15);
  EXPECT_NEAR(beta, 0.4, 1e-15);

  for (const auto& [rows, columns] : {std::pair{5, 3}, {12, 7}, {4, 4}}) {
    SCOPED_TRACE(rows);
    const Matrix a = RandomMatrix(rows, columns, rows);
    const Values b = RandomMatrix(rows, 1, 99).CopyCoefficients();
    Values x(columns);
    EXPECT_EQ(a.NOXMABMathMxNMatrix::Solve(b.data(), x.data(), 1), SolverStatus::kSuccess);
    // The residual Ax - b itself need not be small when there are more rows than unknowns, but it
    // must be orthogonal to the columns.
    EXPECT_LT(MaxAbs(NormalResidual(a, x, b)), 1e-13);
  }
}

TEST(HouseholderQR, InvertsTallMatricesAndRefusesDeficientOnes) {
  const Matrix a = RandomMatrix(3, 2, 7);
  Matrix inverse = a;
  // The inverse of a tall matrix is a left inverse: 3 by 2 becomes 2 by 3, and it gives the
  // identity only when it stands on the left.
  inverse.Invert();
  EXPECT_EQ(inverse.GetRowCount(), 2);
  const Matrix identity = inverse * a;
  EXPECT_NEAR((identity - Matrix(NOXMABMathNxNFullMatrix(2, 1.0))).Norm(), 0, 1e-14);

  // The second column is twice the first except for 1e-13 in one entry, which must count as
  // dependent. The failed inversion must leave the coefficients unchanged.
  Matrix nearlyDependent(3, 2, Values{1, 2 + 1e-13, 2, 4, 3, 6}.data());
  const Values before = nearlyDependent.CopyCoefficients();
  EXPECT_RAISES_INTERNAL_ERROR(nearlyDependent.Invert());
  EXPECT_EQ(nearlyDependent.CopyCoefficients(), before);
  Values x{7, 7};
  // With no right-hand sides there is nothing to solve, so even a zero matrix succeeds and x stays
  // untouched.
  EXPECT_EQ(Matrix(2, 3, 0.0).NOXMABMathMxNMatrix::Solve(before.data(), x.data(), 0), SolverStatus::kSuccess);
  EXPECT_EQ(x, (Values{7, 7}));
}

TEST(HouseholderQR, FindsTheZeroMatrixDeficient) {
  const Matrix zero(3, 2, 0.0);
  Matrix compact;
  Values beta(2);
  EXPECT_EQ(zero.QRDecomposition(compact, beta.data()), SolverStatus::kSingular);
  // Scaling a zero column by its own length would divide zero by zero and leave NaN behind.
  for (double value : compact.CopyCoefficients()) EXPECT_FALSE(std::isnan(value));
  Values x(2);
  EXPECT_RAISES_INTERNAL_ERROR(zero.NOXMABMathMxNMatrix::Solve(Values{1, 2, 3}.data(), x.data(), 1));
}

TEST(HouseholderQR, PassesOnTheSquareSolversSingularity) {
  // The second row is twice the first. The status comes back to the caller here instead of an
  // error being raised.
  const NOXMABMathNxNFullMatrix singular(2, Values{1, 2, 2, 4}.data());
  Values x(2);
  const int flags[] = {0, 1};
  EXPECT_EQ(singular.SolveWithRowFlags(Values{1, 2}.data(), x.data(), flags, 1), SolverStatus::kSingular);
}

TEST(HouseholderQR, MeetsPrimaryRowsExactly) {
  // Three rows for two unknowns, the last flagged: the first two decide.
  const Matrix small(3, 2, Values{1, 1, 1, -1, 5, 3}.data());
  const int smallFlags[] = {0, 0, 1};
  Values x(2);
  // x + y = 2 and x - y = 0 give (1, 1). The flagged row then yields 8 instead of 100, and that
  // error has no influence.
  small.SolveWithRowFlags(Values{2, 0, 100}.data(), x.data(), smallFlags, 1);
  EXPECT_NEAR(x[0], 1, 1e-14);
  EXPECT_NEAR(x[1], 1, 1e-14);

  // Two primary rows cannot fix three unknowns: the two flagged rows take up the freedom left.
  const Matrix a = RandomMatrix(4, 3, 11);
  const int flags[] = {0, 0, 1, 1};
  const Values b = RandomMatrix(4, 2, 12).CopyCoefficients();
  Values solution(6);
  EXPECT_EQ(a.SolveWithRowFlags(b.data(), solution.data(), flags, 2), SolverStatus::kSuccess);
  const Values ax = Product(a, solution, 2);
  for (int c = 0; c < 2; ++c) {
    EXPECT_NEAR(ax[0 * 2 + c], b[0 * 2 + c], 1e-14);
    EXPECT_NEAR(ax[1 * 2 + c], b[1 * 2 + c], 1e-14);
  }
  // The null space of the primary rows: moving along it only worsens the flagged rows.
  const double n0 = a.GetCoefficient(0, 1) * a.GetCoefficient(1, 2) - a.GetCoefficient(0, 2) * a.GetCoefficient(1, 1);
  const double n1 = a.GetCoefficient(0, 2) * a.GetCoefficient(1, 0) - a.GetCoefficient(0, 0) * a.GetCoefficient(1, 2);
  const double n2 = a.GetCoefficient(0, 0) * a.GetCoefficient(1, 1) - a.GetCoefficient(0, 1) * a.GetCoefficient(1, 0);
  const auto flaggedResidual = [&](double step) {
    // Entries 0, 2 and 4 are the unknowns of the first right-hand side. Likewise b[4] and b[6] are
    // its values for the flagged rows 2 and 3.
    const Values moved{solution[0] + step * n0, solution[2] + step * n1, solution[4] + step * n2};
    const Values y = Product(a, moved, 1);
    return (y[2] - b[4]) * (y[2] - b[4]) + (y[3] - b[6]) * (y[3] - b[6]);
  };
  // The step 0 must beat a small step either way, which shows a minimum along the one direction
  // that keeps the primary rows met.
  EXPECT_LT(flaggedResidual(0), flaggedResidual(1e-3));
  EXPECT_LT(flaggedResidual(0), flaggedResidual(-1e-3));

  Matrix inverse = a;
  inverse.InvertWithRowFlags(flags);
  ASSERT_EQ(inverse.GetRowCount(), 3);
  const Values mapped = Product(inverse, b, 2);
  // The flags are built into the inverse, so multiplying by it must give the same solution as
  // solving with flags.
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(mapped[k], solution[k], 1e-13);

  Matrix primaryOnly = RandomMatrix(5, 2, 13);
  // Here four primary rows already exceed the two unknowns, and the flagged row sits among them
  // rather than at the end.
  const int oneFlag[] = {0, 1, 0, 0, 0};
  const Values tall = RandomMatrix(5, 1, 14).CopyCoefficients();
  Values flaggedSolution(2);
  primaryOnly.SolveWithRowFlags(tall.data(), flaggedSolution.data(), oneFlag, 1);
  Matrix tallInverse;
  primaryOnly.GetInverse(tallInverse, oneFlag);
  const Values tallMapped = Product(tallInverse, tall, 1);
  EXPECT_NEAR(tallMapped[0], flaggedSolution[0], 1e-13);
  EXPECT_NEAR(tallMapped[1], flaggedSolution[1], 1e-13);
}

/// U diag(w) V^T.
Matrix Recompose(const Matrix& u, const Values& w, const Matrix& v) {
  Matrix product(u.GetRowCount(), v.GetRowCount(), 0.0);
  for (int i = 0; i < u.GetRowCount(); ++i) {
    for (int j = 0; j < v.GetRowCount(); ++j) {
      double sum = 0;
      // The sum runs over all columns of the original matrix, so U needs that many columns even
      // when the matrix is wide: 2 by 5 for the wide case.
      for (int k = 0; k < static_cast<int>(w.size()); ++k)
        sum += u.GetCoefficient(i, k) * w[k] * v.GetCoefficient(j, k);
      product.SetCoefficient(i, j, sum);
    }
  }
  return product;
}

TEST(SingularValues, RecomposeTheMatrix) {
  const Matrix rankOne(4, 2, Values{1, 2, 2, 4, 3, 6, 4, 8}.data());
  const struct {
    const char* name;
    Matrix a;
  } kCases[] = {{"tall", RandomMatrix(6, 3, 1)},
                {"square", RandomMatrix(4, 4, 2)},
                {"wide", RandomMatrix(2, 5, 3)},
                {"rank one", rankOne},
                {"diagonal", Matrix(3, 3, Values{1, 0, 0, 0, 3, 0, 0, 0, 2}.data())}};
  for (const auto& [name, a] : kCases) {
    SCOPED_TRACE(name);
    const int n = a.GetColumnCount();
    Matrix u, v(n, n);
    Values w(n);
    ASSERT_EQ(a.SingularValueDecomposition(u, w.data(), v), SolverStatus::kSuccess);
    EXPECT_LT((Recompose(u, w, v) - a).Norm(), 1e-13);
    // The diagonal case holds 1, 3 and 2, so this fails unless the values are sorted.
    for (int k = 0; k + 1 < n; ++k) EXPECT_GE(w[k], w[k + 1]);
    // V is orthogonal.
    Matrix vtv(n, n);
    v.GetTransposeProduct(vtv);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(vtv.GetCoefficient(i, i), 1, 1e-13);
  }
  Matrix u, v(2, 2);
  Values w(2);
  rankOne.SingularValueDecomposition(u, w.data(), v);
  // The matrix is the column (1, 2, 3, 4) times the row (1, 2), so its one non-zero singular value
  // is the root of 30 * 5.
  EXPECT_NEAR(w[0], std::sqrt(150.0), 1e-13);
  EXPECT_NEAR(w[1], 0, 1e-13);

  Matrix one(1, 1, -2.0), v1(1, 1);
  double w1 = 0;
  one.SingularValueDecomposition(u, &w1, v1);
  EXPECT_EQ(w1, 2);
  // Singular values are not negative, so the sign of -2 moves into U while V stays 1.
  EXPECT_EQ(u.GetCoefficient(0, 0), -1);
  EXPECT_EQ(v1.GetCoefficient(0, 0), 1);
}

TEST(SingularValues, GiveUpOnNonFiniteData) {
  Matrix a(3, 3, Values{1, 2, 3, 4, NAN, 6, 7, 8, 9}.data());
  Matrix u, v(3, 3);
  Values w(3);
  // A NaN defeats the comparisons that would detect convergence, so the call must give up with a
  // status.
  EXPECT_EQ(a.SingularValueDecomposition(u, w.data(), v), SolverStatus::kNoConvergence);
}

}  // namespace
