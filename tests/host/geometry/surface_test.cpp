/*
 * Runs one set of checks over every surface in the list, analytic and spline, and then tests what
 * is peculiar to some: the sense of their angles, their poles and the data they refuse. As with
 * the curves, the checks play one answer against another, such as inverse against evaluation, box
 * against point and isoparameter curve against surface. EverySurface cuts each surface down to a
 * parameter box near kCentre, from which the samples are drawn. The spline shapes are built here
 * by turning a profile about the z axis or by rolling up a sheet.
 */
#include "host/geometry/analytic_surfaces.h"
#include "host/geometry/angles.h"
#include "host/geometry/spline_surface.h"
#include "host/services/errors.h"
#include "tests/host/geometry/sample_shapes.h"

namespace {

const NOXposition kCentre(1, 2, 3);
const NOXunit_vector kAxis(1, 2, 2);
const NOXvector kAcross(4, -2, 0);

/// A profile in the (x, z) half-plane, turned about the z axis: u goes round.
surface_ptr Revolved(const spline_basis& basis, const std::vector<control_point>& profile) {
  std::vector<control_point> points;
  // The turn is the outer loop, so the control points lie in rows along v, the order that spline
  // is given them in throughout. The weights of circle and profile multiply, which keeps the
  // surface an exact one of revolution.
  for (const auto& [around, aroundWeight] : CirclePoints()) {
    for (const auto& [at, weight] : profile) {
      points.push_back({{at.x() * around.x(), at.x() * around.y(), at.z()}, weight * aroundWeight});
    }
  }
  return std::make_shared<spline>(CircleBasis(), basis, points);
}

/// The unit sphere, with poles at v = 0 and v = 2.
surface_ptr SplineBall() {
  const double w = std::sqrt(0.5);
  // Two quarter arcs from z = -1 to z = 1. The first and last points have x = 0, so when they are
  // turned their whole rows fall together into the poles.
  return Revolved({2, {0, 0, 0, 1, 1, 2, 2, 2}},
                  {{{0, 0, -1}, 1}, {{1, 0, -1}, w}, {{1, 0, 0}, 1}, {{1, 0, 1}, w}, {{0, 0, 1}, 1}});
}

surface_ptr SplineRing() {
  std::vector<control_point> profile = CirclePoints();
  // Moves the unit circle into the (x, z) plane, 3 away from the axis. Turned, it makes a torus
  // with radii 3 and 1 that closes in both directions.
  for (auto& [at, weight] : profile) at = {3 + at.x(), 0, at.y()};
  return Revolved(CircleBasis(), profile);
}

/// A wavy sheet rolled up twice, so that its folds lie closer together than its control points.
surface_ptr Scroll() {
  const spline_basis uBasis = UnevenBasis(3, 4);
  const spline_basis vBasis = UnevenBasis(11, 20);
  std::vector<control_point> points;
  for (int i = 0; i < uBasis.size(); ++i) {
    for (int j = 0; j < vBasis.size(); ++j) {
      // Points along v are 0.4 radians apart, at least 4 units at this radius, while a full turn
      // of about 15.7 points adds only 1.6 to it. The nearest control point may thus belong to the
      // wrong fold. There are 31 points along v, which makes 12 radians, nearly two turns.
      const double radius = 10 + 0.1 * j + 0.3 * std::sin(i);
      points.push_back({{radius * std::cos(0.4 * j), radius * std::sin(0.4 * j), 2.0 * i}, 1 + 0.1 * std::sin(i + j)});
    }
  }
  return std::make_shared<spline>(uBasis, vBasis, points);
}

struct NamedSurface {
  const char* name;
  surface_ptr shape;
};

class EverySurface : public testing::TestWithParam<NamedSurface> {
 protected:
  NOXpar_pos RandomParameters() const { return {RandomIn(range.u_range()), RandomIn(range.v_range())}; }

  const surface& shape = *GetParam().shape;
  // Planes and cones have no end of their own, so the box around kCentre gives them one. It
  // depends on shape, which must be declared first.
  const NOXpar_box range = shape.param_range_within(NOXbox(kCentre).enlarged(8));
  const NOXpar_vec periods{shape.param_period_u(), shape.param_period_v()};
};

INSTANTIATE_TEST_SUITE_P(
    , EverySurface,
    testing::Values(NamedSurface{"Plane", std::make_shared<plane>(kCentre, kAxis, kAcross)},
                    NamedSurface{"Cylinder", std::make_shared<cone>(kCentre, kAxis, kAcross)},
                    NamedSurface{"EllipticCylinder", std::make_shared<cone>(kCentre, kAxis, kAcross, 0.4)},
                    NamedSurface{"Cone", std::make_shared<cone>(kCentre, kAxis, kAcross, 1, -0.5)},
                    NamedSurface{"EllipticCone", std::make_shared<cone>(kCentre, kAxis, kAcross, 0.6, 0.7)},
                    NamedSurface{"Sphere", std::make_shared<sphere>(kCentre, kAxis, kAcross, 7)},
                    NamedSurface{"Torus", std::make_shared<torus>(kCentre, kAxis, kAcross, 7, 2)},
                    NamedSurface{"SplineBall", SplineBall()}, NamedSurface{"SplineRing", SplineRing()},
                    NamedSurface{"Scroll", Scroll()}),
    [](const auto& row) { return row.param.name; });

TEST_P(EverySurface, HasTheDerivativesOfItsDifferencesAndTheirNormal) {
  constexpr double kStep = 1e-7;
  const auto isSlope = [](const NOXvector& change, const NOXvector& derivative) {
    // The change spans two steps. The 1 keeps the tolerance above zero where the derivative itself
    // vanishes.
    return Near(change / (2 * kStep), derivative, 2e-6 * (1 + derivative.len()));
  };
  for (int i = 0; i < 50; ++i) {
    const auto [u, v] = RandomParameters();
    const surface_point at = shape.eval({u, v}, 2);
    const surface_point west = shape.eval({u - kStep, v}, 1), east = shape.eval({u + kStep, v}, 1);
    const surface_point south = shape.eval({u, v - kStep}, 1), north = shape.eval({u, v + kStep}, 1);
    EXPECT_TRUE(isSlope(east.point - west.point, at.du));
    EXPECT_TRUE(isSlope(north.point - south.point, at.dv));
    EXPECT_TRUE(isSlope(east.du - west.du, at.duu));
    EXPECT_TRUE(isSlope(north.du - south.du, at.duv));
    EXPECT_TRUE(isSlope(north.dv - south.dv, at.dvv));
    EXPECT_TRUE(Near(shape.eval_normal({u, v}), normalise(cross(at.du, at.dv)), 1e-12));
    EXPECT_TRUE(Near(shape.eval_normal({u, v}), shape.normal_from({u, v}, at), 1e-12));
  }
}

/// The point and normal asked for together, alone or over a grid, are those asked for apart, to the bit: the drawings
/// must not depend on which way the silhouette grids take. The grid's angles come again row after row, and many of
/// them meet in the kernel's table of remembered angles.
TEST_P(EverySurface, GivesThePointAndNormalTogetherAsApart) {
  constexpr int kNodes = 40;
  const auto same = [](const NOXvector& a, const NOXvector& b) {
    // Exact comparison on purpose: a tolerance would hide the differences this test is there to
    // find.
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
  };
  std::vector<double> us, vs;
  for (int k = 0; k < kNodes; ++k) {
    us.push_back(range.u_range().interpolate(k / (kNodes - 1.0)));
    // The divisor is 38.5 and not 39, so the last value lies about 1.3 percent beyond the end of
    // the range, and the grid is also tried outside it.
    vs.push_back(range.v_range().interpolate(k / (kNodes - 1.5)));
  }
  std::vector<surface_point_normal> grid(kNodes * kNodes);
  shape.eval_grid_with_normals(us, vs, grid);
  // The second pass asks for the same angles again, so an answer from remembered values must equal
  // the one first computed.
  for (int pass = 0; pass < 2; ++pass) {
    for (int j = 0; j < kNodes; ++j) {
      for (int i = 0; i < kNodes; ++i) {
        const NOXpar_pos uv{us[i], vs[j]};
        const surface_point_normal together = shape.eval_with_normal(uv);
        const surface_point apart = shape.eval(uv, 1);
        // In the grid u runs fastest: node (i, j) is at i + 40 * j.
        const surface_point_normal& node = grid[i + kNodes * j];
        EXPECT_TRUE(same(together.point.from_origin(), apart.point.from_origin()));
        EXPECT_TRUE(same(together.normal, shape.normal_from(uv, apart)));
        EXPECT_TRUE(same(node.point.from_origin(), apart.point.from_origin()));
        EXPECT_TRUE(same(node.normal, together.normal));
      }
    }
  }
}

TEST_P(EverySurface, FindsTheFootOfPointsOnAndNearIt) {
  for (int i = 0; i < 600; ++i) {
    const NOXpar_pos uv = RandomParameters();
    // The factor i % 3 - 1 takes the values -1, 0 and 1, so the points lie below, on and above the
    // surface in turn. A step along the normal leaves the foot where it was.
    const NOXposition point = shape.eval_position(uv) + (i % 3 - 1) * 1e-3 * shape.eval_normal(uv);
    EXPECT_LT((shape.param(point) - uv).len(), 1e-9);

    // The same point two periods on in both directions. The guess lies 0.05 away from it, and the
    // answer must keep to the guess's turn.
    const NOXpar_pos unwrapped = uv + 2 * periods;
    EXPECT_LT((shape.param_near(point, unwrapped + NOXpar_vec{0.05, -0.05}) - unwrapped).len(), 1e-9);
    // A random guess may lead to another turn, or to another parameter for the same point at a
    // seam. Positions are therefore compared here, not parameters.
    EXPECT_TRUE(Near(shape.eval_position(shape.param_near(point, RandomParameters())), shape.eval_position(uv), 1e-9));
  }
}

TEST_P(EverySurface, StaysInItsBoxAndAgreesWithItsIsoparameterCurves) {
  for (int i = 0; i < 200; ++i) {
    NOXpar_box part(RandomParameters());
    // With half a period added, the box can reach across the seam of a closed surface, where a
    // bound taken from the base range alone would be too small.
    part |= RandomParameters() + 0.5 * periods;
    const NOXpar_pos uv{RandomIn(part.u_range()), RandomIn(part.v_range())};
    const NOXposition point = shape.eval_position(uv);
    EXPECT_TRUE(shape.bound(part).contains(point, 1e-12));
    EXPECT_TRUE(Near(shape.u_param_line(uv.v, part.u_range())->eval_position(uv.u), point, 1e-11));
    EXPECT_TRUE(Near(shape.v_param_line(uv.u, part.v_range())->eval_position(uv.v), point, 1e-11));
  }
}

TEST_P(EverySurface, TakesItsNormalThroughAMirror) {
  const NOXtransf placement = MirroredPlacement();
  const surface_ptr image = shape.transformed(placement);
  for (int i = 0; i < 50; ++i) {
    const NOXpar_pos uv = RandomParameters();
    const NOXposition point = shape.eval_position(uv) * placement;
    EXPECT_TRUE(Near(surface_point_perp(*image, point), point, 1e-9));
    // The image is asked for its own parameters of the point, as it need not share those of the
    // shape. Its normal must be the carried-over one and not its opposite, though a mirror
    // reverses the sense of a cross product.
    EXPECT_TRUE(Near(image->eval_normal(image->param(point)), shape.eval_normal(uv) * placement, 1e-8));
  }
}

TEST(AxialSurfaces, TurnClockwiseSoThatTheirNormalsPointOutward) {
  const NOXunit_vector z(0, 0, 1);
  const NOXpar_pos quarterTurn{0, kFullTurn / 4};
  // A quarter turn leads from +x to -y, clockwise as seen from +z. On the cylinder u counts in
  // lengths of the major axis, so u = 3 with radius 2 is the height 6. At u = 0 the torus is at
  // its outer side, 5 + 2 = 7 from the axis.
  EXPECT_TRUE(Near(cone({}, z, {2, 0, 0}).eval_position({3, quarterTurn.v}), {0, -2, 6}, 1e-15));
  EXPECT_TRUE(Near(cone({}, z, {2, 0, 0}).eval_normal(quarterTurn), {0, -1, 0}, 1e-15));
  EXPECT_TRUE(Near(sphere({}, z, {1, 0, 0}, 2).eval_normal(quarterTurn), {0, -1, 0}, 1e-15));
  EXPECT_TRUE(Near(torus({}, z, {1, 0, 0}, 5, 2).eval_position(quarterTurn), {0, -7, 0}, 1e-15));
}

TEST(Poles, KeepTheGuessedAngleAndHaveANormalUnlessTheyAreAnApex) {
  const sphere ball(kCentre, kAxis, kAcross, 7);
  const NOXpar_pos north = ball.param_near(kCentre + 7 * kAxis, {1, 2});
  // At a pole every v gives the same point, so the answer keeps the guess's 2 exactly. A step of
  // 1e-5 away, the parameter must no longer count as singular.
  EXPECT_TRUE(ball.singular_u(north.u) && north.v == 2 && !ball.singular_u(north.u - 1e-5));
  EXPECT_TRUE(Near(ball.eval_normal(north), kAxis, 1e-12));

  // The radius shrinks at 45 degrees, so the cone closes at a height equal to its radius, the
  // length of kAcross. The range of u ends there, and since the sides meet in a point the normal
  // is zero.
  const cone spike(kCentre, kAxis, kAcross, 1, -kFullTurn / 8);
  const NOXpar_pos apex = spike.param_near(kCentre + kAcross.len() * kAxis, {1, 2});
  EXPECT_TRUE(spike.singular_u(apex.u) && apex.v == 2 && spike.eval_normal(apex).is_zero(0));
  EXPECT_DOUBLE_EQ(spike.param_range().high().u, apex.u);

  const surface_ptr knob = SplineBall();
  EXPECT_TRUE(knob->closed_u() && !knob->closed_v() && !knob->singular_u(0) && !knob->singular_v(1e-4));
  // This ball has its poles in v, not in u, so here it is the guessed u of 2.5 that must come back
  // unchanged.
  const NOXpar_pos top = knob->param_near({0, 0, 1}, {2.5, 1.7});
  EXPECT_TRUE(knob->singular_v(top.v) && top.u == 2.5);
  EXPECT_TRUE(Near(knob->eval_normal(top), {0, 0, 1}, 1e-6));
  // The line at v = 0 is the pole itself, a curve that does not move.
  EXPECT_EQ(knob->u_param_line(0, {})->type(), curve_type::kDegenerate);
}

TEST(Poles, DoNotTrapASearchThatStartsOnTheFarSide) {
  const surface_ptr knob = SplineBall();
  for (const double v : {1e-5, 1e-3, 0.1}) {
    // Each guess starts on the pole v = 0, where a change of u moves nothing and gives the search
    // no direction. The circle takes four units of u, so 2.3 is almost opposite the point's 0.5.
    for (const double guess : {0.3, 1.3, 2.3, 3.3}) {
      const NOXposition point = knob->eval_position({0.5, v});
      EXPECT_TRUE(Near(knob->eval_position(knob->param_near(point, {guess, 0})), point, 1e-9)) << v << " " << guess;
    }
  }
}

TEST(Surfaces, RefuseDataThatDefineNothing) {
  EXPECT_THROW(plane(kCentre, {}, kAcross), tolm_exception);
  // In turn: a plane without a normal, a cone opened past a right angle, a sphere of no size, a
  // torus whose tube is thicker than its ring, and a spline with 9 points where its two bases need
  // 9 * 9 = 81.
  EXPECT_THROW(cone(kCentre, kAxis, kAcross, 1, 2), tolm_exception);
  EXPECT_THROW(sphere(kCentre, kAxis, kAcross, 0), tolm_exception);
  EXPECT_THROW(torus(kCentre, kAxis, kAcross, 2, 3), tolm_exception);
  EXPECT_THROW(spline(CircleBasis(), CircleBasis(), CirclePoints()), tolm_exception);
}

}  // namespace
