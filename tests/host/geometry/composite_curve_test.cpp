/*
 * Tests curves joined from pieces of other curves. Each expected shape is written as a plain
 * function of the composite's parameter, which starts at 0 and runs through the pieces one after
 * another. Position, slope, inverse, box and transformed copy are all compared with that function.
 * ErrorOf covers the refusals, turning a thrown error into its number and success into 0.
 */
#include "host/geometry/composite_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "host/geometry/analytic_curves.h"
#include "host/services/errors.h"
#include "host/services/messages.h"

namespace {

int ErrorOf(const std::vector<curve_piece>& pieces, double tolerance = NOXresabs) {
  try {
    sg_composite_curve(pieces, tolerance);
  } catch (const tolm_exception& error) {
    return error.error_number();
  }
  return 0;
}

constexpr double kPi = std::numbers::pi;

TEST(CompositeCurve, RunsOverItsPiecesInTurn) {
  const auto circle = std::make_shared<ellipse>(NOXposition(), NOXunit_vector(0, 0, 1), NOXvector(2, 0, 0));
  const auto line = std::make_shared<straight>(NOXposition(1, 0, 0), NOXvector(0, -1, 0));
  const struct {
    const char* name;
    // The first case goes from angle 2.5 to pi and on from -pi to -2.5, so the angle at t is 2.5 +
    // t throughout. In the second the line is at (1, -s, 0) for its parameter s and is run
    // backwards from s = 0 to s = -2. At t = 2 that gives s = -1 and the point (1, 1, 0).
    std::vector<curve_piece> pieces;
    std::function<NOXposition(double)> truth;  ///< Of the composite's parameter.
    double length;
  } kCases[] = {
      {"across the start of a circle",
       {{circle, {2.5, kPi}}, {circle, {-kPi, -2.5}}},
       [](double t) { return NOXposition(2 * std::cos(2.5 + t), 2 * std::sin(2.5 + t), 0); },
       2 * (kPi - 2.5)},
      {"a stretch of a line and one run against its line",
       {{std::make_shared<straight>(NOXposition(), NOXvector(1, 0, 0)), {0, 1}}, {line, {-2, 0}, true}},
       [](double t) { return t <= 1 ? NOXposition(t, 0, 0) : NOXposition(1, t - 1, 0); },
       3},
  };
  for (const auto& [name, pieces, truth, length] : kCases) {
    SCOPED_TRACE(name);
    const curve_ptr joined = sg_composite_curve(pieces);
    EXPECT_EQ(joined->param_range(), NOXinterval(0, length));
    EXPECT_FALSE(joined->periodic());
    const NOXtransf placement = rotate_transf(0.3, {1, 2, 3}) * translate_transf({4, 5, 6});
    const curve_ptr moved = joined->transformed(placement);
    const NOXbox box = joined->bound(joined->param_range());
    for (int i = 0; i <= 40; ++i) {
      const double t = length * i / 40;
      const NOXposition expected = truth(t);
      EXPECT_TRUE(same_point(joined->eval_position(t), expected, 1e-12)) << t;
      const double h = 1e-6;
      // The central difference needs room on both sides. The ends are left out, and so is t = 1,
      // where the second case turns a corner and has no single slope.
      if (std::abs(t - 1) > 2 * h && t > h && t < length - h) {
        const NOXvector slope = (truth(t + h) - truth(t - h)) / (2 * h);
        EXPECT_LT((joined->eval_deriv(t) - slope).len(), 1e-6) << t;
      }
      EXPECT_NEAR(joined->param(expected), t, 1e-9);
      EXPECT_TRUE(box.contains(expected, 1e-9));
      EXPECT_TRUE(same_point(moved->eval_position(t), expected * placement, 1e-9));
    }
  }
}

TEST(CompositeCurve, IsPeriodicWhenItCloses) {
  const auto circle = std::make_shared<ellipse>(NOXposition(), NOXunit_vector(0, 0, 1), NOXvector(3, 0, 0));
  // The halves start at angle -pi, so the composite's t stands for the circle's t - pi: 0.4 lies
  // on the first half, and 5.9 on the second at about 2.76.
  const curve_ptr whole = sg_composite_curve({{circle, {-kPi, 0}}, {circle, {0, kPi}}});
  EXPECT_DOUBLE_EQ(whole->param_period(), 2 * kPi);
  for (const double t : {0.4, 2.0, 5.9}) {
    EXPECT_TRUE(same_point(whole->eval_position(t + 2 * kPi), whole->eval_position(t), 1e-12));
    EXPECT_TRUE(same_point(whole->eval_position(t), circle->eval_position(t - kPi), 1e-12));
  }
}

TEST(CompositeCurve, RefusesPiecesThatDoNotMeet) {
  const auto circle = std::make_shared<ellipse>(NOXposition(), NOXunit_vector(0, 0, 1), NOXvector(1, 0, 0));
  // On a unit circle the gap between angles 1 and 1.001 is about 0.001 long, too wide for the
  // default tolerance but well within 0.01.
  const std::vector<curve_piece> apart = {{circle, {0, 1}}, {circle, {1 + 1e-3, 2}}};
  EXPECT_EQ(ErrorOf(apart), api_error_number(ApiError::kBadGeometry));
  EXPECT_EQ(ErrorOf(apart, 1e-2), 0) << "within a looser tolerance";
  EXPECT_EQ(ErrorOf({}), api_error_number(ApiError::kBadGeometry));
}

}  // namespace
