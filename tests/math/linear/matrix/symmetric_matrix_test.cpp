/*
 * Checks the packed and band forms of a symmetric matrix against hand-computed values, against
 * each other and against dense arithmetic. Most cases build a small band matrix through one
 * helper, copy it to packed and dense form, and compare entries, norms, products, factors,
 * solutions and inverses. The Cholesky solvers work in place: the vector holds the right side on
 * entry and the solution on return. Other cases fix which calls each storage refuses with an
 * internal error and what resizing leaves unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "math/linear/matrix/band_matrix.h"
#include "tests/support/geometry_checks.h"

namespace {

using Values = std::vector<double>;
using Flags = std::vector<std::uint32_t>;
using Dense = NOXMABMathNxNFullMatrix;
using Packed = NOXMABMathNxNFullSymMatrix;
using Band = NOXMABMathNxNBandSymMatrix;

/// The n x n matrix with `diagonal` on its diagonal and `beside` next to it.
Band Tridiagonal(int n, double diagonal, double beside) {
  // The band width counts the main diagonal, so 2 leaves room for the diagonal and one entry
  // beside it.
  Band a(n, 2);
  for (int i = 0; i < n; ++i) {
    a.SetCoefficient(i, i, diagonal);
    // Setting the lower entry is enough, because (i - 1, i) reads the same stored value. Row 0 has
    // no left neighbour and is skipped.
    if (i > 0) a.SetCoefficient(i, i - 1, beside);
  }
  return a;
}

TEST(SymmetricMatrix, GivesADenseCopyOfItsWholeOrOfItsLowerTriangle) {
  constexpr int kN = 4;
  // The lower triangle row by row: 1 | -2 3 | 4 -5 6 | 7 8 -9 10. Entry (i, j) with j <= i stands
  // at i (i + 1) / 2 + j, so (3, 1) is element 7, the value 8.
  const Values packed = {1, -2, 3, 4, -5, 6, 7, 8, -9, 10};
  const Packed a(kN, packed.data());
  const Dense whole(&a, PackedCopy::kWhole);
  const Dense lower(&a, PackedCopy::kLowerTriangle);
  ASSERT_EQ(whole.GetDimension(), kN);
  ASSERT_EQ(lower.GetDimension(), kN);
  for (int i = 0; i < kN; ++i) {
    for (int j = 0; j < kN; ++j) {
      EXPECT_EQ(whole.GetCoefficient(i, j), a.GetCoefficient(i, j)) << i << j;
      EXPECT_EQ(lower.GetCoefficient(i, j), j <= i ? a.GetCoefficient(i, j) : 0) << i << j;
    }
  }
  // A null source gives an empty matrix, while the unknown copy mode 2 below raises an error.
  EXPECT_EQ(Dense(nullptr, PackedCopy::kWhole).GetDimension(), 0);
  EXPECT_RAISES_INTERNAL_ERROR(Dense(&a, static_cast<PackedCopy>(2)));
}

TEST(SymmetricMatrix, KeepsTheLowerTriangleOrTheBand) {
  Band band(5, 2);
  // Rows lie one after another, cut off at the matrix's left edge: row 0 has one entry and rows 1
  // to 4 have two, 9 in all. Row 4 therefore starts at index 7.
  EXPECT_EQ(band.GetStorageCount(), 9);
  EXPECT_EQ(band.BandIndex(4, 3), 7);
  EXPECT_EQ(band.BandIndex(4, 4), 8);
  EXPECT_EQ(band.BandIndex(1, 0), 1);
  // Column 2 is two places from the diagonal and so outside the band. The write is dropped without
  // an error and must not land on a neighbouring entry, which the all-zero copy confirms.
  band.SetCoefficient(4, 2, 5);
  EXPECT_EQ(band.GetCoefficient(4, 2), 0);
  EXPECT_EQ(band.CopyCoefficients(), Values(9, 0.0));
  const Band wide(4, 3);
  // With width 3 the rows hold 1, 2, 3 and 3 entries and start at 0, 1, 3 and 6. Row 3 begins at
  // column 1, hence index 6 for (3, 1).
  EXPECT_EQ(wide.GetStorageCount(), 9);
  EXPECT_EQ(wide.BandIndex(3, 1), 6);

  const Band a = Tridiagonal(4, 2, -1);
  const Packed packed(a);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_EQ(packed.GetCoefficient(i, j), a.GetCoefficient(i, j));
  }
  // The norm counts both triangles: four diagonal squares of 4 and six squares of 1 beside them,
  // sqrt(22).
  EXPECT_NEAR(packed.Norm(), std::sqrt(4 * 4 + 6.0), 1e-15);
  EXPECT_NEAR(a.Norm(), packed.Norm(), 1e-15);
  // The (2, -1) tridiagonal matrix of size n has determinant n + 1, here 5.
  EXPECT_NEAR(a.DeterminantOfCopy(), 5, 1e-12);
  const Values x{1, 2, 3, 4};
  EXPECT_EQ(a.GetBandProductWithVector(x.data()), packed.GetProductWithVector(x.data()));
}

TEST(SymmetricMatrix, CopiesASquareMatrixUpToItsFirstAsymmetry) {
  // A difference of 1e-13 between mirrored entries still counts as symmetric, so the copy goes on
  // to the last entry.
  const Dense symmetric(2, Values{1, 2 + 1e-13, 2, 1}.data());
  EXPECT_EQ(Packed(symmetric).GetCoefficient(1, 1), 1);
  Dense asymmetric(3, Values{1, 5, 6, 2, 1, 7, 3, 4, 1}.data());
  const Packed copy(asymmetric);
  // The first mirrored pair, 2 and 5, already differs. The 2 is kept, the copy stops there, and
  // the remaining entries stay 0. No error is raised, so a caller has to know that its matrix is
  // symmetric.
  EXPECT_EQ(copy.CopyCoefficients(), (Values{1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(Packed(NOXMABMathMxNMatrix(2, 3, 1.0)).GetDimension(), 0);
}

TEST(SymmetricMatrix, FactorsByCholesky) {
  Packed a(2, Values{4, 2, 3}.data());
  // The determinant leaves the matrix as it was, since the factorisation after it still finds 8.
  // CholeskyFactorize then overwrites the matrix with its lower factor: sqrt(4) = 2, 2 / 2 = 1 and
  // sqrt(3 - 1 * 1) = sqrt(2).
  EXPECT_EQ(a.CholeskyDeterminant(), 8);
  EXPECT_EQ(a.CholeskyFactorize(), 8);
  EXPECT_EQ(a.GetCoefficient(0, 0), 2);
  EXPECT_EQ(a.GetCoefficient(1, 0), 1);
  EXPECT_NEAR(a.GetCoefficient(1, 1), std::sqrt(2.0), 1e-15);

  Packed indefinite(2, Values{1, 2, 1}.data());
  Packed factor(2);
  // The second pivot would be 1 - 2 * 2 = -3, which has no real root. The packed form reports 0
  // here, not the true determinant -3.
  EXPECT_EQ(indefinite.CholeskyDeterminant(), 0);
  EXPECT_EQ(indefinite.CholeskyFactor(&factor, nullptr), SolverStatus::kSingular);
  EXPECT_RAISES_INTERNAL_ERROR(indefinite.CholeskyFactor(nullptr, nullptr));

  // A zero pivot makes the determinant 0, not a quotient of zeros.
  Packed semidefinite(3, Values{1, 1, 1, 0, 0, 1}.data());
  // The second pivot is 1 - 1 * 1 = 0 and the entry below it is 0 too, so an unchecked division
  // would store 0 / 0 in the factor.
  EXPECT_EQ(semidefinite.CholeskyFactorize(), 0);
  for (double value : semidefinite.CopyCoefficients()) EXPECT_FALSE(std::isnan(value));
  Band ones(2, 2, Values{1, 1, 1}.data());
  EXPECT_EQ(ones.CholeskyFactorize(), 0);
  Values b{1, 1};
  // The band form tells two failures apart. A zero pivot gives determinant 0 when factorising but
  // an error when solving; the negative pivot of the next line is an error already in the
  // factorisation.
  EXPECT_RAISES_INTERNAL_ERROR(Band(2, 2, Values{1, 1, 1}.data()).BandCholeskySolve(b.data(), nullptr, nullptr));
  EXPECT_RAISES_INTERNAL_ERROR(Band(2, 2, Values{1, 2, 1}.data()).CholeskyFactorize());
  EXPECT_NEAR(Tridiagonal(3, 2, 1).CholeskyDeterminant(), 4, 1e-14);

  // An interruption that comes during the factorisation is raised after it.
  Values rightSide{1, 2, 3};
  tolm_request_interrupt();
  bool interrupted = false;
  try {
    Tridiagonal(3, 2, 1).BandCholeskySolve(rightSide.data(), nullptr, nullptr);
  } catch (const tolm_exception& error) {
    // Error number 0 marks the interruption, so an exception raised for another reason fails the
    // test.
    interrupted = error.error_number() == 0;
  }
  // Clears the request so that it cannot stay pending for later tests.
  tolm_clear_interrupt();
  EXPECT_TRUE(interrupted);
}

TEST(SymmetricMatrix, SolvesByCholeskyWithFixedUnknowns) {
  const Band band = Tridiagonal(6, 4, 1);
  const Packed packed(band);
  // A flag of 0 fixes an unknown. Its place in the vector holds the known value, while the other
  // places hold right sides.
  const Flags flags{1, 0, 1, 1, 0, 1};
  const Values start{1, 2, 3, 4, 5, 6};
  Values fromPacked = start, fromBand = start, severally = start, factored = start;
  ASSERT_EQ(packed.CholeskySolve(fromPacked.data(), flags.data(), nullptr), SolverStatus::kSuccess);
  band.BandCholeskySolve(fromBand.data(), flags.data(), nullptr);
  // The solver for several right sides takes an array of pointers, one to each vector.
  double* vectors[] = {severally.data()};
  band.BandCholeskySolveSeveral(vectors, 1, flags.data());
  Packed factor(6);
  // The factor is made with the same flags as the solve that uses it, because it belongs to the
  // equations of the active unknowns.
  packed.CholeskyFactor(&factor, flags.data());
  packed.CholeskySolve(factored.data(), flags.data(), &factor);
  for (int i = 0; i < 6; ++i) {
    if (flags[i] == 0) {
      EXPECT_EQ(fromPacked[i], start[i]);
      continue;
    }
    double sum = -start[i];
    // The sum runs over all columns: the fixed unknowns' values count in the active equations, and
    // leaving them out would give a false residual.
    for (int j = 0; j < 6; ++j) sum += packed.GetCoefficient(i, j) * fromPacked[j];
    EXPECT_NEAR(sum, 0, 1e-14);
    EXPECT_NEAR(fromBand[i], fromPacked[i], 1e-14);
    EXPECT_NEAR(severally[i], fromPacked[i], 1e-14);
    EXPECT_NEAR(factored[i], fromPacked[i], 1e-14);
  }
  Values untouched = start;
  // With every unknown fixed there is nothing to solve, which is a success that leaves the vector
  // alone.
  EXPECT_EQ(packed.CholeskySolve(untouched.data(), Flags(6, 0).data(), nullptr), SolverStatus::kSuccess);
  EXPECT_EQ(untouched, start);

  Packed inverse(6), fromBandInverse(6);
  ASSERT_EQ(packed.CholeskyInverse(&inverse), SolverStatus::kSuccess);
  band.BandCholeskyInverse(&fromBandInverse);
  // A size and one number build that multiple of the identity, so Dense(6, 1.0) is the unit
  // matrix.
  EXPECT_LT((Dense(packed) * Dense(inverse) - Dense(6, 1.0)).Norm(), 1e-14);
  EXPECT_LT((Dense(fromBandInverse) - Dense(inverse)).Norm(), 1e-14);
  Dense lower(6);
  band.GetCholeskyFactor(&lower);
  Dense lowerTransposed = lower;
  lowerTransposed.Transpose();
  EXPECT_LT((lower * lowerTransposed - Dense(packed)).Norm(), 1e-14);
}

TEST(SymmetricMatrix, FindsEigenvaluesByJacobi) {
  // The (2, -1) tridiagonal matrix has the eigenvalues 2 - 2 cos(k pi / (n + 1)).
  for (int n : {2, 3, 8, 20}) {
    SCOPED_TRACE(n);
    Packed a(Tridiagonal(n, 2, -1));
    // The residuals below use this copy, so they do not depend on what GetEigenVectors leaves in
    // a.
    const Packed original = a;
    Dense vectors(n);
    Values values(n);
    a.GetEigenVectors(vectors, values.data(), 1e-14);
    Values expected(n);
    // For n = 2 this gives 2 - 2 cos(60°) = 1 and 2 - 2 cos(120°) = 3. The values rise with k, as
    // the sorted comparison needs.
    for (int k = 1; k <= n; ++k) expected[k - 1] = 2 - 2 * std::cos(k * std::numbers::pi / (n + 1));
    // A copy is sorted because values[k] belongs to column k of the vectors; sorting values itself
    // would break that pairing.
    Values sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < n; ++k) EXPECT_NEAR(sorted[k], expected[k], 1e-12);
    // A v = lambda v for each column.
    for (int k = 0; k < n; ++k) {
      for (int i = 0; i < n; ++i) {
        double sum = -values[k] * vectors.GetCoefficient(i, k);
        for (int j = 0; j < n; ++j) sum += original.GetCoefficient(i, j) * vectors.GetCoefficient(j, k);
        EXPECT_NEAR(sum, 0, 1e-12);
      }
    }
  }
  Packed diagonal(3, 2.0);
  Dense vectors(3);
  Values values(3);
  diagonal.GetEigenVectors(vectors, values.data(), 1e-12);
  // Exact comparison is meant: a matrix that is already diagonal, even with equal eigenvalues,
  // must come through without rounding.
  EXPECT_EQ(values, Values(3, 2.0));
  EXPECT_EQ(vectors.CopyCoefficients(), Dense(3, 1.0).CopyCoefficients());
}

TEST(SymmetricMatrix, RefusesOperationsOfAnotherStorage) {
  Packed packed(3, 1.0);
  Band band(3, 2, 1.0);
  Values x{1, 2, 3}, y(3);
  const int rowFlags[] = {0, 0, 0};
  // The band class derives from the packed one, so both are tested through the same pointer type
  // and must refuse the same inherited calls.
  for (NOXMABMathNxNFullSymMatrix* a : {&packed, static_cast<Packed*>(&band)}) {
    EXPECT_RAISES_INTERNAL_ERROR(a->GetCoefficients());
    EXPECT_RAISES_INTERNAL_ERROR(a->Transpose());
    EXPECT_RAISES_INTERNAL_ERROR(a->Determinant());
    // The qualified name calls the base class's own Solve, without virtual dispatch.
    EXPECT_RAISES_INTERNAL_ERROR(a->NOXMABMathNxNMatrix::Solve(x.data(), 1));
    EXPECT_RAISES_INTERNAL_ERROR(a->SolveWithRowFlags(x.data(), y.data(), rowFlags, 1));
    EXPECT_RAISES_INTERNAL_ERROR(a->InvertWithRowFlags(rowFlags));
    EXPECT_RAISES_INTERNAL_ERROR(a->GetTranspose(packed));
  }
  EXPECT_RAISES_INTERNAL_ERROR(packed.NOXMABMathMxNMatrix::MultiplyVector(x.data(), y.data()));
  // The band keeps no packed array.
  Packed target(3);
  Dense vectors(3);
  EXPECT_RAISES_INTERNAL_ERROR(band.GetPackedCoefficients());
  EXPECT_RAISES_INTERNAL_ERROR(band.MultiplySymmetricVector(x.data(), y.data()));
  EXPECT_RAISES_INTERNAL_ERROR(band.Invert());
  EXPECT_RAISES_INTERNAL_ERROR(band.CholeskySolve(x.data(), nullptr, nullptr));
  EXPECT_RAISES_INTERNAL_ERROR(band.CholeskyInverse(&target));
  EXPECT_RAISES_INTERNAL_ERROR(band.GetEigenVectors(vectors, y.data(), 1e-12));
  EXPECT_RAISES_INTERNAL_ERROR(band.IsDiagonal(0));
  // What works through the coefficients works.
  EXPECT_EQ(Dense(band).GetCoefficient(1, 0), 0);
  EXPECT_EQ(band.Trace(), 3);
}

TEST(SymmetricMatrix, AssignsAndResizes) {
  Packed a(3, Values{1, 2, 3, 4, 5, 6}.data());
  Packed b;
  b = a;
  EXPECT_EQ(b.CopyCoefficients(), a.CopyCoefficients());
  b.Resize(4);
  // Resize only shrinks: a request for 4 leaves the dimension at 3. Shrinking to 2 keeps the
  // leading rows, which are the first three packed values.
  EXPECT_EQ(b.GetDimension(), 3);
  b.Resize(2);
  EXPECT_EQ(b.CopyCoefficients(), (Values{1, 2, 3}));
  Band band = Tridiagonal(4, 2, 1);
  Band copy;
  copy = band;
  EXPECT_EQ(copy.CopyCoefficients(), band.CopyCoefficients());
  band.Resize(3);
  EXPECT_EQ(band.GetDimension(), 3);
  // One row is fewer than the band width of 2, so this request is ignored.
  band.Resize(1);
  EXPECT_EQ(band.GetDimension(), 3);
  Packed fromBand;
  // The copy still has its fourth row after band shrank to 3, so the two share no storage.
  fromBand.AssignSymmetric(copy);
  EXPECT_EQ(fromBand.GetCoefficient(3, 2), 1);
}

}  // namespace
