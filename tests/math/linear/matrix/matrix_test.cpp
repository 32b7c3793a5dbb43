/*
 * Checks rectangular and square matrices: products, transposition, blocks, action on grids of
 * vectors, solving and determinants. Small cases compare exact coefficients, stored row by row,
 * while larger ones bound the norm of a residual. The helpers return new values, so the shared
 * kWide never changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "math/geometry/sets/grid_of_vectors.h"
#include "math/linear/matrix/square_matrix.h"
#include "tests/support/geometry_checks.h"

namespace {

using Matrix = NOXMABMathMxNMatrix;
using SquareMatrix = NOXMABMathNxNFullMatrix;
using Values = std::vector<double>;

Values RandomValues(int count) {
  // The count is also the seed, so equal counts give equal values: at n = 2 the solver test below
  // fills a and b alike.
  std::mt19937 random(count);
  Values values(count);
  for (double& value : values) value = std::uniform_real_distribution(-1.0, 1.0)(random);
  return values;
}

Matrix Transposed(Matrix matrix) {
  matrix.Transpose();
  return matrix;
}

const Matrix kWide(2, 3, Values{1, 2, 3, 4, 5, 6}.data());

TEST(Matrix, Multiplies) {
  const Matrix tall = Transposed(kWide);
  EXPECT_EQ(tall.CopyCoefficients(), (Values{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ((kWide * tall).CopyCoefficients(), (Values{14, 32, 32, 77}));
  EXPECT_EQ(kWide.GetProductWithVector(Values{1, 0, -1}.data()), (Values{-2, -2}));
  EXPECT_EQ((3 * kWide - kWide).CopyCoefficients(), (kWide + kWide).CopyCoefficients());
  EXPECT_RAISES_INTERNAL_ERROR(kWide * kWide);
  EXPECT_RAISES_INTERNAL_ERROR(kWide + tall);

  Matrix product(2, 2, -1.0);
  tall.GetTransposeProduct(product);
  // The transpose product writes the upper triangle only, so the -1 below the diagonal survives.
  // The next call fills the whole matrix.
  EXPECT_EQ(product.CopyCoefficients(), (Values{14, 32, -1, 77}));
  kWide.GetProductWithTransposeInStorage(product);
  EXPECT_EQ(product.CopyCoefficients(), (Values{14, 32, 32, 77}));

  Matrix aliased(2, 2, Values{1, 2, 3, 4}.data());
  // Both factors are also the destination, so results must not replace coefficients that are still
  // to be read.
  aliased.Multiply(aliased, aliased);
  EXPECT_EQ(aliased.CopyCoefficients(), (Values{7, 10, 15, 22}));
}

TEST(Matrix, TransposesInPlaceWhereIndexProductsOverflow) {
  // An index near 80000 times 40000 rows is about 3.2e9, more than a 32-bit int holds.
  const Matrix matrix(40000, 2, RandomValues(80000).data());
  Matrix expected(2, 40000);
  matrix.GetTranspose(expected);
  EXPECT_EQ((Transposed(matrix) - expected).Norm(), 0);
}

TEST(Matrix, CopiesOnlyBlocksThatFit) {
  Matrix matrix(3, 4, 0.0);
  matrix.SetSubMatrix(kWide, 1, 1);
  // Columns 2 to 4 would pass the last column, 3, so nothing is copied. The second GetSubMatrix
  // below is ignored too, as a 2 by 2 range does not match the 3 by 2 block.
  matrix.SetSubMatrix(kWide, 0, 2);
  Matrix block(3, 2, -1.0);
  matrix.GetSubMatrix(block, 0, 2, 2, 3);
  matrix.GetSubMatrix(block, 0, 1, 0, 1);
  EXPECT_EQ(block.CopyCoefficients(), (Values{0, 0, 2, 3, 5, 6}));
}

TEST(Matrix, TransformsEachComponentOfAGrid) {
  NOXMABMathGridOfVectors grid(2, 2, RandomValues(12).data());
  const auto heights = [&grid] {
    Matrix matrix(grid.GetRowCount(), grid.GetColumnCount());
    for (int k = 0; k < grid.GetVectorCount(); ++k) matrix.SetStorageCoefficient(k, grid.GetVector(k).z);
    return matrix;
  };
  // This is computed before the grid changes in place. The brackets follow the order of the two
  // transforms, because the results are compared exactly.
  const Matrix expected = Transposed(kWide) * (heights() * kWide);
  kWide.TransformGridColumns(grid);
  Transposed(kWide).TransformGridRows(grid);
  EXPECT_EQ(heights().CopyCoefficients(), expected.CopyCoefficients());
  // The grid now has three columns, which do not match the two rows of kWide.
  EXPECT_RAISES_INTERNAL_ERROR(kWide.TransformGridColumns(grid));
}

TEST(SquareMatrix, SolvesAndInvertsWithSmallResiduals) {
  for (const int n : {1, 2, 3, 4, 7, 25}) {
    SCOPED_TRACE(n);
    const SquareMatrix a(n, RandomValues(n * n).data());
    Matrix b(n, 2, RandomValues(2 * n).data());
    Matrix x(n, 2);
    ASSERT_EQ(a.Solve(b.GetCoefficients(), x.GetCoefficients(), 2), SolverStatus::kSuccess);
    EXPECT_LT((a * x - b).Norm(), 1e-12);
    SquareMatrix inverse(n);
    ASSERT_EQ(a.Invert(inverse), SolverStatus::kSuccess);
    EXPECT_LT((a * inverse - SquareMatrix(n, 1.0)).Norm(), 1e-12);
  }
}

TEST(SquareMatrix, DeterminantOfPowersIsTheProductOfDifferences) {
  const double kNodes[] = {0.5, -1, 2, 0.25, -1.5, 1};
  double expected = 1;
  for (int n = 0; n <= 6; ++n) {
    SquareMatrix powers(n);
    for (int k = 0; k < n * n; ++k) powers.SetStorageCoefficient(k, std::pow(kNodes[k / n], k % n));
    // Each size adds the differences between its new node and the earlier ones: -1.5 at n = 2,
    // then times 1.5 * 3, giving -6.75. Sizes 0 and 1 leave the empty product 1.
    for (int i = 0; i < n - 1; ++i) expected *= kNodes[n - 1] - kNodes[i];
    EXPECT_NEAR(powers.DeterminantOfCopy(), expected, 1e-12 * std::abs(expected)) << n;
  }
}

TEST(SquareMatrix, IsSingularByAnAbsoluteBound) {
  const auto solves = [](int n, double diagonal) {
    return SquareMatrix(n, diagonal).Solve(Values(n, 1).data(), 1) == SolverStatus::kSuccess;
  };
  EXPECT_TRUE(solves(2, 2e-6));
  // For sizes 2 and 3 the outcomes follow the determinant: 4e-12 passes, while 2.5e-13 and
  // 1.25e-13 fail.
  EXPECT_FALSE(solves(2, 5e-7));
  EXPECT_FALSE(solves(3, 5e-5));
  // The determinant here is about 6e-42, yet solving succeeds, so size 4 is not judged by it.
  // Determinant still reports exactly 0 for this matrix.
  EXPECT_TRUE(solves(4, 5e-11));
  EXPECT_FALSE(solves(4, 5e-13));
  EXPECT_EQ(SquareMatrix(4, 5e-11).Determinant(), 0);
}

}  // namespace
