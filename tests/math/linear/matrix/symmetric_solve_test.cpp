/*
 * Solves and inverts symmetric indefinite systems in dense, packed and band storage and judges the
 * results by their residuals. Each matrix is a formula that can be evaluated again at will, so the
 * same entries fill the storage under test and later check the solution. The formulas are chosen
 * to force row exchanges, pivot blocks of two and a factor that outgrows its room. Several right
 * sides are interleaved: the value of row i for side c is at i * sides + c.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "math/linear/matrix/band_matrix.h"
#include "math/linear/matrix/profile_factor.h"
#include "tests/support/geometry_checks.h"

namespace {

using Values = std::vector<double>;
using Flags = std::vector<std::uint32_t>;
using Dense = NOXMABMathNxNFullMatrix;
using Packed = NOXMABMathNxNFullSymMatrix;
using Band = NOXMABMathNxNBandSymMatrix;

/// A symmetric matrix as a formula, 0 beyond `bandWidth` diagonals.
struct SymmetricCase {
  int n;
  // Counts the main diagonal: 1 is a diagonal matrix and n a full one.
  int bandWidth;
  std::function<double(int, int)> entry;  ///< For j <= i.

  double operator()(int i, int j) const {
    // The formula is defined for the lower triangle, so an upper index pair is mirrored first. The
    // indices are the function's own copies.
    if (i < j) std::swap(i, j);
    return i - j < bandWidth ? entry(i, j) : 0;
  }
  Dense ToDense() const {
    Dense a(n);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) a.SetCoefficient(i, j, (*this)(i, j));
    }
    return a;
  }
  // Both compact forms are filled from the dense one, so every storage receives identical entries.
  Packed ToPacked() const { return Packed(ToDense()); }
  Band ToBand() const { return Band(ToDense(), bandWidth); }
};

double Noise(int i, int j, unsigned seed) {
  // Every call seeds its own generator from the position. An entry is thus the same whenever and
  // in whatever order it is asked for, which the residual check relies on; one shared generator
  // would give a new matrix at each evaluation.
  std::mt19937 random(seed * 7919 + i * 131 + j);
  return std::uniform_real_distribution(-1.0, 1.0)(random);
}

/// Zero diagonals force exchanges and blocks of two.
SymmetricCase ZeroDiagonal(int n, int bandWidth, unsigned seed) {
  // The lambda captures by value because it outlives this call inside the returned case.
  return {n, bandWidth, [=](int i, int j) { return i == j ? 0 : Noise(i, j, seed); }};
}
SymmetricCase Indefinite(int n, int bandWidth, unsigned seed) {
  // The diagonal is a tenth the size of the other entries, so it seldom offers a good pivot by
  // itself.
  return {n, bandWidth, [=](int i, int j) { return i == j ? 0.1 * Noise(i, j, seed) : Noise(i, j, seed); }};
}
/// Small entries next to the diagonal and large ones at the edge of the band, so that each step exchanges with the
/// farthest row and the profile grows beyond twice the band.
SymmetricCase FarPivots(int n, int bandWidth) {
  // With band width 4, row 10 holds 1.1 at column 7 and 0.01 at columns 8 and 9. Its diagonal is
  // 0.
  return {n, bandWidth, [=](int i, int j) { return i == j ? 0 : i - j == bandWidth - 1 ? 1 + 0.01 * i : 0.01; }};
}
SymmetricCase FromValues(int n, Values lower) {
  // The values are the lower triangle row by row: (2, 1) is element 2 * 3 / 2 + 1 = 4.
  return {n, n, [lower = std::move(lower)](int i, int j) { return lower[i * (i + 1) / 2 + j]; }};
}

enum class Storage { kDense, kPacked, kBand };

struct SolveRow {
  const char* name;
  Storage storage;
  SymmetricCase matrix;
  int sides;
  Flags flags;  ///< Empty for all unknowns.
};

/// The largest |sum_j a_ij x_j - b_i| over the active equations, x holding the fixed unknowns' values.
double Residual(const SymmetricCase& a, const Values& x, const Values& b, int sides, const Flags& flags) {
  double largest = 0;
  for (int i = 0; i < a.n; ++i) {
    // The equation of a fixed unknown need not hold, so it is left out.
    if (!flags.empty() && flags[i] == 0) continue;
    for (int c = 0; c < sides; ++c) {
      double sum = -b[i * sides + c];
      // Fixed unknowns still contribute here through their known values.
      for (int j = 0; j < a.n; ++j) sum += a(i, j) * x[j * sides + c];
      largest = std::max(largest, std::abs(sum));
    }
  }
  return largest;
}

SolverStatus SolveIn(Storage storage, const SymmetricCase& a, Values& x, int sides, const Flags& flags) {
  // Solve reads the right sides from one array and writes to another, while SolveOnSubset works in
  // place on x. The copy lets both share this interface. The dense branch takes no flags, and the
  // dense rows of the table have none.
  const Values b = x;
  switch (storage) {
    case Storage::kDense:
      return a.ToDense().Solve(b.data(), x.data(), sides);
    case Storage::kPacked:
      return flags.empty() ? a.ToPacked().Solve(b.data(), x.data(), sides)
                           : a.ToPacked().SolveOnSubset(x.data(), flags.data(), sides);
    case Storage::kBand:
      return flags.empty() ? a.ToBand().Solve(b.data(), x.data(), sides)
                           : a.ToBand().SolveOnSubset(x.data(), flags.data(), sides);
  }
  // Reached only by a value outside the enumeration; the failure status makes the caller's
  // assertion fail.
  return SolverStatus::kSingular;
}

TEST(SymmetricSolve, SolvesInEveryStorage) {
  // Regular matrices that the pivot rule once called singular: it tested one row and exchanged another.
  const SymmetricCase kTested5 = FromValues(3, {0, 1, 2, 1, 2, 0});
  const SymmetricCase kTested8 = FromValues(3, {0, 1, 1, 0, 2, 4});
  const SolveRow kRows[] = {
      {"dense 6", Storage::kDense, Indefinite(6, 6, 1), 2, {}},
      {"dense 3", Storage::kDense, kTested5, 1, {}},
      {"dense 30", Storage::kDense, ZeroDiagonal(30, 30, 13), 3, {}},
      {"packed exchange of k", Storage::kPacked, kTested5, 1, {}},
      {"packed exchange of k+1", Storage::kPacked, kTested8, 2, {}},
      {"band exchange of k", Storage::kBand, kTested5, 1, {}},
      {"band exchange of k+1", Storage::kBand, kTested8, 2, {}},
      {"packed zero diagonal 9", Storage::kPacked, ZeroDiagonal(9, 9, 2), 3, {}},
      {"packed indefinite 25", Storage::kPacked, Indefinite(25, 25, 3), 1, {}},
      {"packed subset", Storage::kPacked, Indefinite(7, 7, 4), 2, {1, 0, 1, 1, 0, 1, 1}},
      {"band diagonal", Storage::kBand, Indefinite(5, 1, 5), 1, {}},
      {"band tridiagonal zero diagonal 4", Storage::kBand, ZeroDiagonal(4, 2, 6), 1, {}},
      {"band tridiagonal zero diagonal 2", Storage::kBand, ZeroDiagonal(2, 2, 7), 1, {}},
      {"band zero diagonal 20", Storage::kBand, ZeroDiagonal(20, 4, 8), 3, {}},
      {"band indefinite 40", Storage::kBand, Indefinite(40, 6, 9), 2, {}},
      {"band full width", Storage::kBand, Indefinite(6, 6, 10), 1, {}},
      {"band profile overflow", Storage::kBand, FarPivots(24, 4), 2, {}},
      {"band subset", Storage::kBand, Indefinite(12, 3, 11), 2, {1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1}},
      {"band last unknown", Storage::kBand, Indefinite(6, 3, 12), 1, {0, 0, 0, 0, 0, 1}},
      {"band subset overflow", Storage::kBand, FarPivots(24, 4), 1, Flags(24, 1)},
  };
  for (const auto& [name, storage, matrix, sides, flags] : kRows) {
    SCOPED_TRACE(name);
    Values x(matrix.n * sides);
    // x starts with right sides at active places and with known values at fixed ones.
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = Noise(static_cast<int>(k), 0, 77);
    // Solving overwrites x, so the residual needs this copy.
    const Values b = x;
    ASSERT_EQ(SolveIn(storage, matrix, x, sides, flags), SolverStatus::kSuccess);
    EXPECT_LT(Residual(matrix, x, b, sides, flags), 1e-12);
    for (int i = 0; i < matrix.n; ++i) {
      if (!flags.empty() && flags[i] == 0) {
        EXPECT_EQ(x[i * sides], b[i * sides]);
      }
    }
  }
}

TEST(SymmetricSolve, HandsAnOverflowingProfileToThePackedStorage) {
  Band band = FarPivots(24, 4).ToBand();
  ProfileIndefiniteFactor factor =
      ProfileIndefiniteFactor::OfBand(24, 4, band.GetBandCoefficients(), 2 * band.GetStorageCount());
  // The band stores 1 + 2 + 3 + 21 * 4 = 90 values and the factor gets room for 180, which the far
  // exchanges exceed. The same matrix is solved in band storage in the table above, so running out
  // of room here must not make that solve fail.
  EXPECT_EQ(factor.Factorize(), ProfileIndefiniteFactor::Outcome::kOutOfRoom);

  // With room, the tridiagonal matrix of zeros and ones widens one row, as two blocks of two need.
  Band tridiagonal = SymmetricCase{4, 2, [](int i, int j) { return i == j ? 0.0 : 1.0; }}.ToBand();
  ProfileIndefiniteFactor small =
      ProfileIndefiniteFactor::OfBand(4, 2, tridiagonal.GetBandCoefficients(), 2 * tridiagonal.GetStorageCount());
  EXPECT_EQ(small.Factorize(), ProfileIndefiniteFactor::Outcome::kFactored);
  // The first block (0 1; 1 0) covers rows 0 and 1. Row 2 couples to column 1, and multiplying by
  // the block's inverse moves that entry to column 0, one place outside the band. The 7 stored
  // values become 8.
  EXPECT_EQ(small.GetStoredCount(), tridiagonal.GetStorageCount() + 1);
}

TEST(SymmetricSolve, ReportsExactlySingularBlocks) {
  const Values b{1, 2};
  Values x(2);
  // The packed matrix has a zero first row and the band one a zero on its diagonal, so no exchange
  // can help.
  EXPECT_EQ(Packed(2, Values{0, 0, 1}.data()).Solve(b.data(), x.data(), 1), SolverStatus::kSingular);
  EXPECT_EQ(Band(2, 1, Values{0, 1}.data()).Solve(b.data(), x.data(), 1), SolverStatus::kSingular);
  // The diagonal is zero but the matrix is regular: it swaps the two unknowns, and the answer is
  // exact.
  Packed swap(2, Values{0, 1, 0}.data());
  swap.Solve(b.data(), x.data(), 1);
  EXPECT_EQ(x, (Values{2, 1}));
}

TEST(SymmetricSolve, Inverts) {
  for (const SymmetricCase& a : {Indefinite(7, 7, 21), ZeroDiagonal(8, 3, 22), FarPivots(24, 4)}) {
    // The target starts empty, so GetInverse has to give it its size.
    Packed inverse;
    ASSERT_EQ(a.ToBand().GetInverse(inverse), SolverStatus::kSuccess);
    EXPECT_LT((a.ToDense() * Dense(inverse) - Dense(a.n, 1.0)).Norm(), 1e-12);
  }
  Packed quarter(1, 4.0);
  quarter.Invert();
  EXPECT_EQ(quarter.GetCoefficient(0, 0), 0.25);
}

}  // namespace
