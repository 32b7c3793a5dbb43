/*
 * Helpers for geometry tests: comparisons that explain their failure, a check for internal kernel
 * errors, and repeatable random input. The 2D and matrix comparisons both go through the 3D one.
 */
#pragma once

#include <gtest/gtest.h>

#include <random>

#include "math/geometry/matrices/matrix_3x3.h"
#include "math/geometry/vectors/vector.h"
#include "math/geometry/vectors/vector_2d.h"
#include "system/core/internal_error.h"

// Variadic, so that an expression with commas outside parentheses can be passed whole.
#define EXPECT_RAISES_INTERNAL_ERROR(...) \
  EXPECT_EQ(CatchKernelError([&] { (void)(__VA_ARGS__); }).error_number(), kInternalError)

// The tolerance bounds the distance between the points, not each coordinate. A NaN makes the
// comparison false and so fails.
inline testing::AssertionResult IsNear(const Coordinates3D& a, const Coordinates3D& b, double tolerance = 1e-12) {
  if (std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                     << ", " << b.z << ")";
}

inline testing::AssertionResult IsNear(const Coordinates2D& a, const Coordinates2D& b, double tolerance = 1e-12) {
  return IsNear(Coordinates3D(a.x, a.y, 0), Coordinates3D(b.x, b.y, 0), tolerance);
}

// Compares row by row and reports the first row that differs.
inline testing::AssertionResult IsNear(const NOXMABMath3x3Matrix& a, const NOXMABMath3x3Matrix& b,
                                       double tolerance = 1e-12) {
  for (int i = 0; i < 3; ++i) {
    if (auto result = IsNear(a.GetRow(i), b.GetRow(i), tolerance); !result) return result << " in row " << i;
  }
  return testing::AssertionSuccess();
}

inline NOXMABMath3x3Matrix RotationMatrix(const NOXMABMathVector& axis, double angle) {
  NOXMABMath3x3Matrix rotation;
  rotation.InitRotation(axis, angle);
  return rotation;
}

/// The same on every run. Coordinates lie between -2 and 2.
class RandomGeometry {
 public:
  double Number(double low, double high) { return std::uniform_real_distribution(low, high)(engine_); }
  NOXMABMathVector Vector() { return {Number(-2, 2), Number(-2, 2), Number(-2, 2)}; }
  NOXMABMathPoint Point() { return AsPoint(Vector()); }
  NOXMABMath3x3Matrix Rotation() {
    // Drawn in a statement of its own, because the order in which function arguments are evaluated
    // is unspecified and would change the sequence.
    const NOXMABMathVector axis = Vector();
    return RotationMatrix(axis, Number(-kPi, kPi));
  }

 private:
  std::mt19937 engine_{1};
};
