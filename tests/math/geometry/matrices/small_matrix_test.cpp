/*
 * Checks 3x3 and 2x2 matrices that carry a kind, such as rotation or similarity, along with their
 * coefficients. Results of products, sums and scalings are asked for their kind through GetKind
 * and again through ComputeKind, so a wrong kind handed on by an operator shows up. In 3x3,
 * inversion and orthogonalization also run with the source as its own target. Singular input has
 * to be refused.
 */
#include "math/geometry/matrices/matrix_2x2.h"
#include "tests/support/geometry_checks.h"

namespace {

using Matrix = NOXMABMath3x3Matrix;
using Matrix2D = NOXMABMath2x2Matrix;
using enum MatrixKind;

TEST(Matrix3x3, RotatesCounterClockwiseAndReflects) {
  // A third of a turn about the diagonal carries x to y, y to z and z to x, so (1, 2, 3) becomes
  // (3, 1, 2). Turning the other way would give (2, 3, 1).
  EXPECT_TRUE(IsNear(RotationMatrix({2, 2, 2}, kTwoPi / 3).Apply({1, 2, 3}), {3, 1, 2}));
  Matrix mirror;
  // The argument is the normal of the mirror plane and need not have unit length.
  mirror.InitReflection({3, -3, 0});
  EXPECT_TRUE(IsNear(mirror.Apply({1, 2, 3}), {2, 1, 3}));
}

TEST(Matrix3x3, CarriesTheKindOfItsCoefficientsAndInvertsByIt) {
  const Matrix turn = RotationMatrix({1, 2, 3}, 0.7);
  Matrix mirror;
  mirror.InitReflection({1, -1, 2});
  const Matrix general(1, 2, 0, 0, 1, 4, 5, 0, 1);
  const struct {
    const char* name;
    Matrix matrix;
    MatrixKind kind;
    double determinant;
  } kCases[] = {
      {"rotation", turn, kRotation, 1},
      {"negated rotation", turn * -1, kIndirectOrthogonal, -1},
      {"two mirrors", mirror * mirror, kRotation, 1},
      {"sum", turn + turn, kSimilarity, 8},
      {"barely scaled", turn * (1 + 1e-9), kSimilarity, 1 + 3e-9},
      {"divided", turn / -2, kIndirectSimilarity, -0.125},
      {"indirect twice", (turn * -2) * (mirror * 3), kSimilarity, 216},
      {"general", general * turn * 2, kGeneral, 328},
      {"orthogonal columns", turn * Matrix(1, 0, 0, 0, 2, 0, 0, 0, 3), kGeneral, 6},
  };
  for (auto [name, matrix, kind, determinant] : kCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(matrix.GetKind(), kind);
    // Scaling by s multiplies a 3x3 determinant by s cubed: "general" has 41 before it is doubled,
    // hence 41 * 8 = 328.
    EXPECT_NEAR(matrix.Determinant(), determinant, 1e-12);
    EXPECT_EQ(matrix.ComputeKind(), kind);
    Matrix inverse = matrix;
    // Source and target are the same object, so the result must not be written before the
    // coefficients have been read.
    ASSERT_TRUE(inverse.TryInverse(inverse));
    EXPECT_TRUE(IsNear(matrix * inverse, Matrix()));
  }
}

TEST(Matrix3x3, RefusesToInvertASingularMatrix) {
  Matrix untouched;
  // The limit itself still counts as singular, and a refusal leaves the target as it was; a hair
  // above 1e-15 is accepted.
  EXPECT_FALSE(Matrix(1, 0, 0, 0, 1, 0, 0, 0, 1e-15).TryInverse(untouched));
  EXPECT_TRUE(IsNear(untouched, Matrix(), 0));
  EXPECT_TRUE(Matrix(1, 0, 0, 0, 1, 0, 0, 0, 1.0000001e-15).TryInverse(untouched));
  EXPECT_RAISES_INTERNAL_ERROR(TensorProduct({1, 2, 3}, {4, 5, 6}).Inverse());
  EXPECT_RAISES_INTERNAL_ERROR((Matrix() * 0).Inverse());
}

TEST(Matrix3x3, OrthogonalizesByTheGentlestMeans) {
  using enum Matrix::Orthogonalization;
  const Matrix turn = RotationMatrix({1, 2, 3}, 0.7);
  const struct {
    const char* name;
    Matrix matrix;
    Matrix::Orthogonalization method;
    Matrix expected;
  } kCases[] = {
      {"rotation", turn, kRefined, turn},
      {"strained", turn * Matrix(1.01, 0.02, 0, 0.02, 0.99, 0, 0, 0, 1), kRefined, turn},
      {"scaled and indirect", turn * -2, kRebuilt, turn * -1},
      {"sheared", turn * Matrix(1, 3, 4, 0, 1, 5, 0, 0, 1), kRebuilt, turn},
      {"no first column", Matrix(0, 0, 0, 0, 2, 0, 0, 0, 2), kCompleted, Matrix()},
      {"one direction", Matrix(0, 0, 0, 1, 2, 3, 0, 0, 0), kCompleted, Matrix(0, 1, 0, 1, 0, 0, 0, 0, -1)},
  };
  // The copy made here is needed because Orthogonalize overwrites the matrix it reads. Refining
  // "strained" must undo a symmetric stretch, while rebuilding "sheared" keeps the first column
  // and strips its share from the others.
  for (auto [name, matrix, method, expected] : kCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(matrix.Orthogonalize(matrix), method);
    EXPECT_TRUE(IsNear(matrix, expected));
  }
}

TEST(Matrix2x2, CarriesTheKindOfItsCoefficientsAndInverts) {
  Matrix2D turn;
  turn.InitFromAngle(0.7, PlanarMotion::kRotation);
  Matrix2D mirror;
  // In the plane the argument runs along the mirror line, not across it: the line through (2, 2)
  // swaps x and y.
  mirror.InitReflection({2, 2});
  EXPECT_TRUE(IsNear(mirror.Apply({1, 3}), {3, 1}));
  // Negation is a half turn in the plane, so the kind stays direct here, whereas in space it turns
  // a rotation into an indirect matrix.
  const std::pair<Matrix2D, MatrixKind> kCases[] = {
      {turn * -1, kRotation},   {turn * mirror, kIndirectOrthogonal},      {mirror / -2, kIndirectSimilarity},
      {turn * -3, kSimilarity}, {Matrix2D(1 + 1e-13, 0, 0, 1), kRotation}, {Matrix2D(1, 2, 3, 4), kGeneral},
  };
  for (auto [matrix, kind] : kCases) {
    EXPECT_EQ(matrix.GetKind(), kind);
    EXPECT_EQ(matrix.ComputeKind(), kind);
    EXPECT_TRUE(IsNear(matrix.Inverse().Apply(matrix.Apply({1, 2})), {1, 2}));
  }
  EXPECT_RAISES_INTERNAL_ERROR(Matrix2D(1, 2, 2, 4).Inverse());
}

TEST(Matrix2x2, TakesADeclaredSimilarityForOrthogonalWithinTheTolerance) {
  for (const auto& [tolerance, kind] : {std::pair{1e-5, kIndirectOrthogonal}, {1e-7, kIndirectSimilarity}}) {
    Matrix2D matrix(1e-6, 1, 1, 0);
    // The columns miss being perpendicular by 1e-6, so the declared similarity passes for
    // orthogonal at 1e-5 but not at 1e-7.
    matrix.SetKind(Matrix2D::Structure::kSimilarity, tolerance);
    EXPECT_EQ(matrix.GetKind(), kind);
  }
}

}  // namespace
