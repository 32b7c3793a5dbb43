/*
 * Puts every kind of curve in the list through the same checks and then tests a few kinds on their
 * own. The shared checks need no known answers: derivatives are held against differences, the
 * inverse against evaluation, the nearest point against dense sampling, and a mirrored image
 * against the mirrored points. Samples are drawn from each curve's own parameter range. Splines
 * are also compared with a direct, slow evaluation of the B-spline definition, and unusable data
 * must throw.
 */
#include "host/geometry/analytic_curves.h"
#include "host/geometry/invalid_geometry.h"
#include "host/geometry/spline_curve.h"
#include "tests/host/geometry/sample_shapes.h"

namespace {

// A slowly rising coil with uneven knots. The weights stay between 0.7 and 1.3, so the curve is
// truly rational and its denominator never comes near zero.
std::shared_ptr<const spline_curve> Coil(int degree) {
  const spline_basis basis = UnevenBasis(degree, 20);
  std::vector<control_point> points;
  points.reserve(basis.size());
  for (int i = 0; i < basis.size(); ++i) {
    points.push_back({{5 * std::cos(0.6 * i), 5 * std::sin(0.6 * i), 0.03 * i}, 1 + 0.3 * std::sin(i)});
  }
  return std::make_shared<spline_curve>(basis, points);
}

struct NamedCurve {
  // It becomes part of the test's name, so it must be unique in the list and made of letters,
  // digits and underscores.
  const char* name;
  curve_ptr shape;
};

class EveryCurve : public testing::TestWithParam<NamedCurve> {
 protected:
  // The reference is good for the whole test because the parameter holds the shared pointer. It
  // must stay declared before range, which is computed from it.
  const curve& shape = *GetParam().shape;
  const NOXinterval range = shape.param_range();
};

const NOXposition kRoot(1, 2, 3);
const NOXunit_vector kAxis(1, 2, 2);
// At right angles to kAxis: 4 * 1 - 2 * 2 + 0 * 2 = 0. The circles need this of their major axis.
const NOXvector kAcross(4, -2, 0);

INSTANTIATE_TEST_SUITE_P(
    , EveryCurve,
    testing::Values(NamedCurve{"Straight", std::make_shared<straight>(kRoot, kAcross, NOXinterval(-2, 3))},
                    NamedCurve{"Circle", std::make_shared<ellipse>(kRoot, kAxis, kAcross)},
                    NamedCurve{"FlatEllipse", std::make_shared<ellipse>(kRoot, kAxis, kAcross, 0.2)},
                    NamedCurve{"Helix", std::make_shared<helix>(kRoot, kAxis, kAcross, 2, NOXinterval(0, 20))},
                    NamedCurve{"Cubic", Coil(3)}, NamedCurve{"Degree11", Coil(11)},
                    NamedCurve{"ClosedSpline", std::make_shared<spline_curve>(CircleBasis(), CirclePoints())},
                    NamedCurve{"Degenerate", std::make_shared<degenerate_curve>(kRoot)}),
    [](const auto& row) { return row.param.name; });

TEST_P(EveryCurve, HasTheDerivativesOfItsDifferences) {
  constexpr double kStep = 1e-7;
  for (int i = 0; i < 50; ++i) {
    const double t = RandomIn(range);
    const curve_point at = shape.eval(t, 2);
    const curve_point before = shape.eval(t - kStep, 1);
    const curve_point after = shape.eval(t + kStep, 1);
    EXPECT_TRUE(Near((after.point - before.point) / (2 * kStep), at.first, 1e-6 * at.first.len()));
    // The 1 gives an allowance where the second derivative vanishes, as on the straight line.
    EXPECT_TRUE(Near((after.first - before.first) / (2 * kStep), at.second, 1e-6 * (1 + at.second.len())));
  }
}

TEST_P(EveryCurve, FindsItsOwnPointsWithAndWithoutAGuess) {
  for (int i = 0; i < 200; ++i) {
    const double t = RandomIn(range);
    // Two periods on, the point is the same but the parameter is not. param_near must stay in the
    // turn of its guess instead of falling back into the base range.
    const double later = t + 2 * shape.param_period();
    EXPECT_NEAR(shape.param(shape.eval_position(t)), t, 1e-10);
    EXPECT_NEAR(shape.param_near(shape.eval_position(later), later + 0.02), later, 1e-10);
  }
}

TEST_P(EveryCurve, FindsTheNearestPointThatBruteForceFinds) {
  for (int i = 0; i < 50; ++i) {
    const NOXposition point = shape.eval_position(RandomIn(range)) + RandomIn({0, 1}) * RandomDirection();
    double least = NOXinterval::kUnbounded;
    for (int k = 0; k <= 2000; ++k) {
      least = std::min(least, distance(point, shape.eval_position(range.interpolate(k / 2000.0))));
    }
    // Sampling can only overestimate the least distance, so the check is one-sided: the answer may
    // be nearer than the best of the 2001 samples, but not farther.
    EXPECT_LE(distance(point, shape.eval_position(shape.param(point))), least + 1e-9);
  }
}

TEST_P(EveryCurve, StaysInItsBoxAndKeepsItsParametersUnderAMirror) {
  const curve_ptr image = shape.transformed(MirroredPlacement());
  for (int i = 0; i < 200; ++i) {
    // On a periodic curve the half period can carry the part past the end of the range, so the box
    // is also tested across the seam.
    const NOXinterval part(RandomIn(range), RandomIn(range) + 0.5 * shape.param_period());
    const double t = RandomIn(part);
    EXPECT_TRUE(shape.bound(part).contains(shape.eval_position(t), 1e-12));
    EXPECT_TRUE(Near(image->eval_position(t), shape.eval_position(t) * MirroredPlacement(), 1e-10));
  }
}

// The textbook recursion on the degree. Spans are half-open, so a knot belongs to the span it
// starts, and a quotient over a span of no length counts as 0. With knots 0, 0, 1, 1, degree 1 and
// t = 0.25, function 0 is 0.75 and function 1 is 0.25.
double BasisFunction(const std::vector<double>& knots, int i, int degree, double t) {
  if (degree == 0) return knots[i] <= t && t < knots[i + 1];
  const auto rise = [&](int k) {
    return knots[k + degree] > knots[k] ? (t - knots[k]) / (knots[k + degree] - knots[k]) : 0;
  };
  return rise(i) * BasisFunction(knots, i, degree - 1, t) +
         (1 - rise(i + 1)) * BasisFunction(knots, i + 1, degree - 1, t);
}

TEST(SplineCurve, FollowsTheDefinitionOfARationalBSpline) {
  for (const int degree : {1, 3, 11}) {
    const auto coil = Coil(degree);
    for (int k = 0; k < 20; ++k) {
      const double t = RandomIn(coil->param_range());
      NOXvector sum;
      double weights = 0;
      for (int i = 0; i < coil->basis.size(); ++i) {
        const double weight = coil->controlPoints[i].weight * BasisFunction(coil->basis.knots, i, degree, t);
        sum += weight * coil->controlPoints[i].position.from_origin();
        weights += weight;
      }
      EXPECT_TRUE(Near(coil->eval_position(t), NOXposition(sum / weights), 1e-12));
    }
  }
}

TEST(Straight, IsClippedByABox) {
  const straight line({0, 1, 0}, {2, 0, 1});
  // The line is at (2t, 1, t). The box allows t from -2 to 2 by x and from -1 to 9 by z, which
  // leaves -1 to 2. The second box begins at y = 2 and misses it altogether.
  EXPECT_EQ(line.param_range(NOXbox({-4, 0, -1}, {4, 2, 9})), NOXinterval(-1, 2));
  EXPECT_TRUE(line.param_range(NOXbox({-4, 2, -1}, {4, 3, 9})).empty());
}

TEST(Curves, RefuseDataThatDefineNothing) {
  EXPECT_THROW(straight(kRoot, {}), tolm_exception);
  EXPECT_THROW(ellipse(kRoot, {0, 0, 1}, {0, 0, 2}), tolm_exception);
  EXPECT_THROW(ellipse(kRoot, kAxis, kAcross, NAN), tolm_exception);
  // Two points of degree 1 fit four knots. The first two splines thus fail by their knots, one set
  // not repeated at the ends and one falling; the third has too few points for its basis, and the
  // last a weight of zero.
  const std::vector<control_point> ends = {{kRoot}, {kRoot + kAcross}};
  EXPECT_THROW(spline_curve({1, {0, 1, 2, 3}}, ends), tolm_exception);
  EXPECT_THROW(spline_curve({1, {1, 1, 0, 0}}, ends), tolm_exception);
  EXPECT_THROW(spline_curve(CircleBasis(), ends), tolm_exception);
  EXPECT_THROW(spline_curve({1, {0, 0, 1, 1}}, {{kRoot, 0}, {kRoot + kAcross}}), tolm_exception);
}

}  // namespace
