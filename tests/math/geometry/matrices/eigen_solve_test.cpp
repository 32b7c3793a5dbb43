/*
 * Checks EigenSolve on matrices whose eigenvalues are known beforehand. Eigensystem solves on
 * construction and keeps the results. Its checks compare the values, put the vectors back into the
 * matrix and, where a full set is expected, test that they are perpendicular. Most matrices are
 * simple ones seen from another basis, which leaves the eigenvalues as they were.
 */
#include <vector>

#include "tests/support/geometry_checks.h"

namespace {

using Matrix = NOXMABMath3x3Matrix;
using Vector = NOXMABMathVector;

struct Eigensystem {
  explicit Eigensystem(const Matrix& m) : matrix(m) { m.EigenSolve(count, values, independent, coordinates, ok); }

  // The vectors lie one after another, three coordinates each, so vector 1 starts at index 3.
  Vector GetVector(int k) const { return Vector(coordinates + 3 * k); }

  void ExpectValues(const std::vector<double>& expected, double residual = 1e-12) const {
    // Expected values are listed in ascending order, repeated ones repeatedly. The count must
    // match first, or the loop could read past the end of the list.
    ASSERT_EQ(count, std::ssize(expected));
    for (int k = 0; k < count; ++k) {
      EXPECT_NEAR(values[k], expected[k], 1e-12);
      EXPECT_NEAR(GetVector(k).Norm(), 1, 1e-12);
      EXPECT_TRUE(IsNear(matrix.Apply(GetVector(k)), expected[k] * GetVector(k), residual));
    }
  }

  void ExpectOrthogonalVectors() const {
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(independent[k]);
      EXPECT_NEAR(Dot(GetVector(k), GetVector((k + 1) % 3)), 0, 1e-12);
    }
  }

  Matrix matrix;
  int count = 0;
  double values[3] = {};
  bool independent[3] = {};
  double coordinates[9] = {};
  bool ok = false;
};

Matrix Diagonal(const std::vector<double>& values) {
  Matrix diagonal;
  diagonal.InitDiagonal(values[0], values[1], values[2]);
  return diagonal;
}

TEST(EigenSolve, RecoversAnySpectrumOfASymmetricMatrix) {
  // Equal and nearly equal values are the hard cases, because their vectors are poorly determined
  // one by one.
  const std::vector<double> kSpectra[] = {
      {-1, 2, 5},   {1, 1, 3},        {1, 3, 3},         {2, 2, 2},
      {1, 1, 1.03}, {1, 1 + 1e-9, 2}, {1, 1.001, 1.002}, {0, 0, 1},
      {0, 0, 0},    {-1, 1, 1},       {-1, -1, 1},       {-1, -1, -1},
      {-3, 3, 3},   {-0.5, 0.5, 0.5}, {1e-9, 1e-8, 1},   {1, 1 + 1e-11, 1 + 1e-6},
  };
  RandomGeometry random;
  for (const std::vector<double>& spectrum : kSpectra) {
    SCOPED_TRACE(testing::PrintToString(spectrum));
    // Stops at the first failure, which also keeps the later spectra from running.
    for (int trial = 0; trial < 50 && !HasFailure(); ++trial) {
      const Matrix turn = random.Rotation();
      // The transpose of a rotation is its inverse, so the product is symmetric and has the
      // eigenvalues of the diagonal.
      const Eigensystem system(turn * Diagonal(spectrum) * turn.Transpose());
      system.ExpectValues(spectrum);
      system.ExpectOrthogonalVectors();
    }
  }
}

TEST(EigenSolve, SortsADiagonalWithItsAxes) {
  const Eigensystem system(Diagonal({3, 1, 2}));
  system.ExpectValues({1, 2, 3}, 0);
  // The smallest value, 1, stands second on the diagonal, so its vector is the y axis.
  EXPECT_EQ(system.GetVector(0), NOXMABMathJ);
}

TEST(EigenSolve, FindsTheFactorOfASimilarityAtAnyAngle) {
  for (const double factor : {1.0, -1.0, 2.5, -0.4}) {
    SCOPED_TRACE(factor);
    const auto solve = [&](double angle) { return Eigensystem(RotationMatrix({1, 2, 3}, angle) * factor); };
    for (const double angle : {1e-5, 1e-3, 1.0, 3.14}) {
      const Eigensystem system = solve(angle);
      // Apart from the axis, a general turn leaves no direction in place. The other two
      // eigenvalues are complex and are not counted.
      system.ExpectValues({factor});
      EXPECT_FALSE(system.independent[1] || system.independent[2]);
    }
    // These turns are taken for none and for a half turn.
    solve(1e-7).ExpectValues({factor, factor, factor}, 1e-6);
    solve(1e-7).ExpectOrthogonalVectors();
    // A half turn keeps its axis and negates what is across it, giving the factor once and its
    // negative twice. Sorted, 2.5 gives -2.5, -2.5, 2.5 and -0.4 gives -0.4, 0.4, 0.4. The wider
    // residual allows for the 1e-7 by which the angle falls short.
    solve(kPi - 1e-7).ExpectValues({-std::abs(factor), -factor, std::abs(factor)}, 1e-6);
    solve(kPi - 1e-7).ExpectOrthogonalVectors();
  }
}

TEST(EigenSolve, SolvesAGeneralMatrix) {
  // Invertible but not orthogonal, so the products are not symmetric in general and their vectors
  // need not be perpendicular.
  const Matrix basis(1, 1, 0, 0, 1, 1, 1, 0, 2);
  const auto inBasis = [&](const Matrix& m) { return Eigensystem(basis * m * basis.Inverse()); };
  inBasis(Diagonal({4, -1, 2})).ExpectValues({-1, 2, 4});
  inBasis(Diagonal({0, 3, 1})).ExpectValues({0, 1, 3});
  inBasis(Diagonal({2, 5, 2})).ExpectValues({2, 2, 5});
  // The upper block is a quarter turn with the eigenvalues i and -i, which leaves 3 as the one
  // real value.
  inBasis(Matrix(0, -1, 0, 1, 0, 0, 0, 0, 3)).ExpectValues({3});

  // The double value 1 has a single direction here. It is still counted twice, and the second
  // vector is marked as dependent.
  const Eigensystem shear = inBasis(Matrix(1, 1, 0, 0, 1, 0, 0, 0, 3));
  shear.ExpectValues({1, 1, 3});
  EXPECT_FALSE(shear.independent[1]);
}

}  // namespace
