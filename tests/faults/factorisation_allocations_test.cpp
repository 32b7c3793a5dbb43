#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "math/linear/matrix/band_matrix.h"
#include "tests/faults/failing_allocations.h"

namespace {

/// Entries below the diagonal in [-1, 1], a zero diagonal so that exchanges and blocks of two come, and nothing beyond
/// `bandWidth` diagonals.
NOXMABMathNxNFullMatrix ZeroDiagonal(int n, int bandWidth) {
  std::mt19937 random(static_cast<unsigned>(n));
  std::uniform_real_distribution entry(-1.0, 1.0);
  NOXMABMathNxNFullMatrix a(n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      const double value = i - j < bandWidth ? entry(random) : 0;
      a.SetCoefficient(i, j, value);
      a.SetCoefficient(j, i, value);
    }
  }
  return a;
}

/// The allocations of one solve, which must succeed with a small residual.
std::int64_t AllocationsOfSolve(const NOXMABMathNxNFullSymMatrix& a, const NOXMABMathNxNFullMatrix& dense) {
  const int n = a.GetDimension();
  std::vector<double> b(n), x(n);
  for (int i = 0; i < n; ++i) b[i] = i + 1;
  FailAllocation(0);
  const SolverStatus status = a.Solve(b.data(), x.data(), 1);
  const std::int64_t allocations = CountedAllocations();
  EXPECT_EQ(status, SolverStatus::kSuccess);
  for (int i = 0; i < n; ++i) {
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += dense.GetCoefficient(i, j) * x[j];
    EXPECT_NEAR(sum, b[i], 1e-9 * n) << i;
  }
  return allocations;
}

// The factorisations take their scratch once, so a larger matrix costs no more allocations than a small one.
TEST(IndefiniteFactorisations, AllocateTheSameForAnySize) {
  constexpr int kBandWidth = 3;
  const auto packed = [](int n) {
    const NOXMABMathNxNFullMatrix dense = ZeroDiagonal(n, n);
    return AllocationsOfSolve(NOXMABMathNxNFullSymMatrix(dense), dense);
  };
  const auto band = [](int n) {
    const NOXMABMathNxNFullMatrix dense = ZeroDiagonal(n, kBandWidth);
    return AllocationsOfSolve(NOXMABMathNxNBandSymMatrix(dense, kBandWidth), dense);
  };
  EXPECT_EQ(packed(40), packed(8));
  EXPECT_EQ(band(40), band(8));
}

}  // namespace
