/*
 * Checks line_crossings against a slow search by sampling, and spline_through_points against the
 * points it was given. For the crossings, a line in the plane z = 0 is turned through several
 * angles about three roots, and both searches must report the same parameters in the same order.
 * The curves lie in that plane too, so the sign of the distance from the line tells a crossing.
 */
#include "host/operations/trim_line.h"

#include <gtest/gtest.h>

#include <numbers>

#include "host/geometry/analytic_curves.h"
#include "host/geometry/point_spline.h"

namespace {

/// The sign changes of (c(t) - root) . across, found by sampling far more finely than the search does.
std::vector<double> BruteForceCrossings(const curve& shape, const NOXinterval& range, const NOXposition& root,
                                        const NOXunit_vector& across) {
  constexpr int kSamples = 200000;
  std::vector<double> found;
  double before = dot(shape.eval_position(range.start_pt()) - root, across);
  for (int i = 1; i <= kSamples; ++i) {
    const double t = range.interpolate(static_cast<double>(i) / kSamples);
    const double value = dot(shape.eval_position(t) - root, across);
    // Zero counts as not negative, so values of -1, 0, 2 give one crossing, at the zero. The
    // parameter kept is the later of the two samples, at most 1/200000 of the range past the
    // crossing.
    if ((before < 0) != (value < 0)) found.push_back(t);
    before = value;
  }
  return found;
}

TEST(TrimLine, FindsWhereEveryKindOfCurveCrossesALine) {
  const std::vector<NOXposition> wave = {{0, 0, 0}, {10, 8, 0}, {20, -6, 0}, {30, 7, 0}, {40, -5, 0}, {50, 0, 0}};
  const auto spline = spline_through_points(wave);
  const ellipse oval({3, 1, 0}, NOXunit_vector(0, 0, 1), {12, 5, 0}, 0.4);
  const straight line({-5, -5, 0}, {1, 2, 0});
  const struct {
    const char* name;
    const curve& shape;
    NOXinterval range;
  } kCurves[] = {
      {"spline", *spline, spline->param_range()},
      {"ellipse", oval, {-std::numbers::pi, std::numbers::pi}},
      {"part of an ellipse", oval, {0.5, 2.5}},
      {"segment", line, {0, 20}},
  };
  const NOXunit_vector normal(0, 0, 1);
  for (const auto& [name, shape, range] : kCurves) {
    for (double angle = 0.05; angle < std::numbers::pi; angle += 0.37) {
      for (const NOXposition root : {NOXposition(4, 1, 0), NOXposition(25, -2, 0), NOXposition(1, 4.5, 0)}) {
        SCOPED_TRACE(testing::Message() << name << " at angle " << angle);
        // Perpendicular to the line within the plane: the direction (cos, sin, 0) gives (-sin,
        // cos, 0).
        const NOXunit_vector across(cross(normal, NOXvector(std::cos(angle), std::sin(angle), 0)));
        const std::vector<double> expected = BruteForceCrossings(shape, range, root, across);
        const std::vector<double> found = line_crossings(shape, range, root, across);
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
          // The sampled value is only good to one step, hence the loose bound; the next check
          // holds the result itself to the line.
          EXPECT_NEAR(found[i], expected[i], 1e-4 * range.length());
          EXPECT_NEAR(dot(shape.eval_position(found[i]) - root, across), 0, 1e-9);
        }
      }
    }
  }
}

TEST(TrimLine, ASplineThroughPointsPassesThemWithOneTangent) {
  const std::vector<NOXposition> points = {{0, 0, 0}, {3, 4, 1}, {7, 4, 2}, {9, 0, 0}, {0, 0, 0}};
  const auto spline = spline_through_points(points);
  EXPECT_TRUE(spline->periodic());
  double at = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The spline's parameter is the chord length so far: sqrt(26), about 5.10, at the second
    // point, and sqrt(17) more, about 9.22, at the third.
    if (i > 0) at += distance(points[i - 1], points[i]);
    EXPECT_LT(distance(spline->eval_position(at), points[i]), 1e-12);
    const NOXvector before = spline->eval_deriv(at - 1e-9), after = spline->eval_deriv(at + 1e-9);
    if (i > 0 && i + 1 < points.size()) {
      EXPECT_LT((before - after).len(), 1e-6);
    }
  }
}

}  // namespace
