/*
 * Checks that a box sorts its corners per axis and raises an error for extremities while empty,
 * and that Opposite reverses and normalizes.
 */
#include <gtest/gtest.h>

#include "hlr/motor/records/box.h"
#include "hlr/motor/records/vector_math.h"
#include "tests/support/geometry_checks.h"

namespace {

TEST(RecordsTest, BoxGivesItsExtremitiesUnlessEmpty) {
  // Neither corner is lowest on every axis: x runs from -4 to 3 although 3 comes first.
  const NOXMABMathBoxf box({3, -1, 2}, {-4, 5, 0});
  const auto [xmin, xmax, ymin, ymax, zmin, zmax] = box.GetExtremities();
  EXPECT_EQ((std::array{xmin, xmax, ymin, ymax, zmin, zmax}), (std::array{-4.0, 3.0, -1.0, 5.0, 0.0, 2.0}));

  EXPECT_RAISES_INTERNAL_ERROR(NOXMABMathBoxf().GetExtremities());
  // Only a low x beyond this marks a box as empty.
  NOXMABMathBoxf far;
  far.AddPoint({NOXMABMathBoxf::kLargestCoordinate, 0, 0});
  EXPECT_EQ(far.GetExtremities().xmax, NOXMABMathBoxf::kLargestCoordinate);
}

TEST(RecordsTest, OppositeIsUnitAndNullGivesTheFirstAxis) {
  // (0, 3, 4) has length 5, hence -3/5 and -4/5. The null vector's result equals that of (-2, 0,
  // 0), so callers can't tell them apart.
  for (const auto& [vector, expected] : {std::pair{NOXMABMathVector(0, 3, 4), NOXMABMathVector(0, -0.6, -0.8)},
                                         {{-2, 0, 0}, {1, 0, 0}},
                                         {{0, 0, 1}, {0, 0, -1}},
                                         {{0, 0, 0}, {1, 0, 0}}}) {
    EXPECT_TRUE(IsNear(Opposite(vector), expected, 1e-15));
  }
}

}  // namespace
