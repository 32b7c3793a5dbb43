/*
 * Pins down the arithmetic of intervals, unit vectors, boxes and transforms with small cases
 * worked by hand. The tests share no state and can run in any order. Where a comparison is given a
 * tolerance of 0 it leaves no room for rounding, so even a change that only reorders
 * floating-point operations can fail it.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "host/math/transf.h"

namespace {

TEST(Interval, KnowsItsEndsAndTreatsTheEmptyOneAsNothing) {
  const NOXinterval empty;
  EXPECT_EQ(NOXinterval(5, 2) | empty, NOXinterval(2, 5));
  EXPECT_TRUE((NOXinterval(-3, 5) & empty).empty());
  EXPECT_TRUE((NOXinterval(0, 1) & NOXinterval(2, 3)).empty());
  EXPECT_TRUE(empty.enlarged(10).empty());
  EXPECT_FALSE(empty.contains(0.5, 10));
  EXPECT_EQ(NOXinterval(0, NOXinterval::kUnbounded).type(), interval_type::kFiniteBelow);
  EXPECT_EQ((-NOXinterval(0, NOXinterval::kUnbounded)).type(), interval_type::kFiniteAbove);
  EXPECT_EQ(NOXinterval::infinite().type(), interval_type::kInfinite);
}

TEST(UnitVector, SurvivesASecondNormalisationBitForBit) {
  for (int i = 1; i < 1000; ++i) {
    const NOXunit_vector once(std::sin(i), 3 * std::cos(7 * i), 0.01 * i);
    EXPECT_TRUE(same_vector(NOXunit_vector(once.x(), once.y(), once.z()), once, 0));
  }
  EXPECT_TRUE(normalise({}).is_zero(0));
}

TEST(PerpendicularPart, IsPerpendicularAndSurvivesASecondTakingBitForBit) {
  // The last ones lie nearly along their axis, where one pass of projection leaves far more than rounding.
  const struct {
    NOXvector v;
    // For (30, 0, 0) against (37179490, 0, 1) the true part is only about 30 / 37179490 = 8.1e-7
    // long, while the rounding error of one projection scales with the 30 that cancels. That is
    // why the bound below is relative to the part's own length.
    NOXvector axis;
  } kCases[] = {
      {{3, 4, 5}, {0, 0, 1}}, {{1, 2, 3}, {1, 1, 1}}, {{30, 0, 0}, {37179490, 0, 1}}, {{1, 1e-9, 0}, {1, 0, 1e-12}}};
  for (const auto& [v, axis] : kCases) {
    const NOXunit_vector unit = normalise(axis);
    const NOXvector part = perpendicular_part(v, unit);
    EXPECT_LE(std::abs(dot(part, unit)), 1e-14 * part.len());
    const NOXvector again = perpendicular_part(part, unit);
    EXPECT_EQ(again.x(), part.x());
    EXPECT_EQ(again.y(), part.y());
    EXPECT_EQ(again.z(), part.z());
  }
}

TEST(Transf, ActsOnRowVectorsAndDoesNotScaleItsTranslation) {
  const NOXtransf placement({{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {10, 20, 30}, 2);
  // The rows weighted by 1, 2 and 3 add up to (-2, 1, 3); doubled that is (-4, 2, 6), and the
  // unscaled translation brings it to (6, 22, 36).
  EXPECT_TRUE(same_point(NOXposition(1, 2, 3) * placement, {6, 22, 36}, 0));
  EXPECT_TRUE(same_vector(NOXvector(1, 0, 0) * rotate_transf(std::numbers::pi / 2, {0, 0, 5}), {0, 1, 0}, 1e-15));

  // The far corner (1, 2, 3) lands lowest in x but highest in y and z, so low and high must be
  // found anew for each axis.
  const NOXbox image = NOXbox({0, 0, 0}, {1, 2, 3}) * placement;
  EXPECT_TRUE(same_point(image.low(), {6, 20, 30}) && same_point(image.high(), {10, 22, 36}));
  EXPECT_TRUE((NOXbox() * placement).empty());
}

TEST(Transf, ComposesInOrderAndInverts) {
  const NOXtransf first = rotate_transf(0.7, {1, 2, 3}) * translate_transf({4, 5, 6}) * scale_transf(3);
  const NOXtransf second = reflect_transf({1, -1, 2}) * translate_transf({-7, 0, 1});
  const NOXtransf both = first * second;
  const NOXposition point(1, -2, 5);
  EXPECT_TRUE(same_point(point * both, point * first * second, 1e-13));
  EXPECT_TRUE(same_point(point * both * both.inverse(), point, 1e-13));
  EXPECT_TRUE(both.reflect() && !first.reflect() && !both.shear());
  // Multiplying the scale back into the matrix and splitting it again must recover the factor 3,
  // although the matrix also mirrors.
  EXPECT_NEAR(NOXtransf::from_linear(both.scaling() * both.affine(), {}).scaling(), 3, 1e-14);
  EXPECT_TRUE(NOXtransf::from_linear({{2, 0, 0}, {0, 2, 0}, {0, 0, 5}}, {}).shear());
  EXPECT_TRUE(scale_transf(0).shear());
}

}  // namespace
