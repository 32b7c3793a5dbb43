/*
 * Compares the adaptors that present kernel geometry to the motor with the kernel's own
 * evaluation. The fixture's tests wrap loose shapes through one factory, whose placement turns,
 * triples and moves them, so many expected values are kernel results multiplied by that placement.
 * The tests after the fixture's walk whole models into a scene and question the edges and faces
 * made there. The smooth cosine is static state that outlives a test, so the test that changes it
 * also puts it back.
 */
#include <gtest/gtest.h>

#include <map>

#include "binding/adaptors/kernel_entity.h"
#include "binding/adaptors/kernel_values.h"
#include "binding/adaptors/surface_adaptor.h"
#include "host/geometry/analytic_curves.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/geometry/spline_surface.h"
#include "host/pcurves/add_pcurves.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"
#include "tests/binding/adaptors/entity_checks.h"
#include "tests/support/geometry_checks.h"
#include "tests/support/walked_scene.h"

namespace {

const NOXunit_vector kUp(0, 0, 1);
// The length matters: an ellipse or a cone built on this vector has radius 2.
const NOXvector kAcross(2, 0, 0);

/// Makes adaptors of loose geometry, placed at three times its size.
class GeometryAdaptors : public testing::Test {
 protected:
  // The factory is handed a pointer, and the transformation behind it is a member that is already
  // built when this body runs.
  GeometryAdaptors() { factory.SetTransformation(&transformation); }

  const NOXMABHLRSurface& Adapt(surface_ptr shape) {
    // The face has no loops and so sets no bounds, which is why the endless plane tested below
    // gets the wide default domain.
    const FACE* face = new FACE(new SURFACE(std::move(shape)), Sense::kForward);
    return *factory.MakeSurface(face->geometry(), *face);
  }
  NOXMABHLRCurve& Adapt(curve_ptr shape) { return *factory.MakeCurve(*new CURVE(std::move(shape))); }

  // Members are built in order of declaration, so this order must stay: the engine's
  // transformation is made from the placement, and the factory from the container.
  const NOXtransf placement = rotate_transf(1, {1, 2, 3}) * scale_transf(3) * translate_transf({5, 6, 7});
  const NOXMABHLRTransformation transformation = ToEnginePlacement(placement);
  NOXMABHLRContainerObject objects{10};
  MABHLRGeoFactoryTOLM factory{objects};
};

TEST_F(GeometryAdaptors, GiveSpecsOnlyToExactlyRoundShapes) {
  const NOXposition o;
  EXPECT_EQ(Adapt(std::make_shared<cone>(o, kUp, kAcross)).GetSpecType(), SurfaceSpecType::kCylinder);
  EXPECT_EQ(Adapt(std::make_shared<cone>(o, kUp, kAcross, 0.5)).GetSpec(), nullptr);
  EXPECT_EQ(Adapt(std::make_shared<cone>(o, kUp, kAcross, 1, 0.1)).GetSpec(), nullptr);
  EXPECT_EQ(Adapt(std::make_shared<plane>(o, kUp, kAcross)).GetSpecType(), SurfaceSpecType::kPlane);
  EXPECT_EQ(Adapt(std::make_shared<sphere>(o, kUp, kAcross, 1)).GetSpecType(), SurfaceSpecType::kSphere);
  EXPECT_EQ(Adapt(std::make_shared<torus>(o, kUp, kAcross, 2, 1)).GetSpecType(), SurfaceSpecType::kTorus);
  EXPECT_EQ(Adapt(std::make_shared<ellipse>(o, kUp, kAcross)).GetSpecType(), CurveSpecType::kCircle);
  EXPECT_EQ(Adapt(std::make_shared<ellipse>(o, kUp, kAcross, 0.999999)).GetSpec(), nullptr);
  EXPECT_EQ(Adapt(std::make_shared<straight>(o, kAcross, NOXinterval(1, 2))).GetDiscretisationCount(), 2);
}

TEST_F(GeometryAdaptors, ScaleACurvesParameter) {
  // A radius of 0.002 makes the curve move very little for each unit of its parameter, which
  // forces a parameter scale far from 1.
  const auto coil = std::make_shared<helix>(NOXposition(), kUp, 1e-3 * kAcross, 1e-3, NOXinterval(0, 100));
  NOXMABHLRCurve& adapted = Adapt(coil);
  adapted.ComputeParameterScale();
  const double scale = adapted.GetParameterScale();
  ASSERT_GT(scale, 50);
  EXPECT_DOUBLE_EQ(adapted.GetLimits().GetHighGlobal(), 100 / scale);

  // The adaptor's parameter is the kernel's divided by the scale, so the kernel's 7 is passed as 7
  // / scale. By the chain rule the first derivative then grows by the scale and the second by its
  // square, and the tolerances widen along with them.
  const NOXMABCrvParam t(7 / scale, adapted.GetParamRef());
  const curve_point truth = coil->eval(7, 2);
  const NOXMABCrvEvalLocal all = adapted.Eval(t, kCrvPoint | kCrvFirstDerivative | kCrvSecondDerivative);
  EXPECT_TRUE(IsNear(all.GetPoint(), ToEngine(truth.point * placement), 1e-12));
  EXPECT_TRUE(IsNear(all.GetFirstDerivative(), ToEngine(scale * truth.first * placement), 1e-9));
  EXPECT_TRUE(IsNear(all.GetSecondDerivative(), ToEngine(scale * scale * truth.second * placement), 1e-6));
  EXPECT_TRUE(IsNear(adapted.EvalSecondDerivative(t), all.GetSecondDerivative(), 1e-12));
}

TEST_F(GeometryAdaptors, FillGridsRowByRowWithPlacedValues) {
  const auto ring = std::make_shared<torus>(NOXposition(1, 2, 3), kUp, kAcross, 5, 2);
  const NOXMABHLRSurface& adapted = Adapt(ring);
  NOXMABSurLimits box;
  box.Set(0.5, -1, 1.5, 2, adapted.GetParamRef());
  const NOXMABSurEvalMask everything = kSurPoint | kSurFirstDerivatives | kSurNormal | kSurSecondDerivatives;

  // With a single column there is no spacing between columns, and the column must stand at the low
  // side of the box.
  for (const int countU : {1, 3}) {
    const std::uint64_t valuesBefore = MABHLRSurfaceTOLM::GetEvaluationCounts().gridValues;
    NOXMABSurEvalResult grid;
    adapted.EvalGrid(box, everything, countU, 4, grid);
    // Four kinds of value are asked for at each node of four rows, so the count rises by 4 * 1 * 4
    // = 16 in the first pass and by 4 * 3 * 4 = 48 in the second.
    EXPECT_EQ(MABHLRSurfaceTOLM::GetEvaluationCounts().gridValues - valuesBefore, 4U * countU * 4);

    NOXMABSurEvalLocal node(everything);
    grid.GetLocal(countU - 1, 1, node);
    // Four values of v from -1 to 2 are -1, 0, 1 and 2, so index 1 means v = 0. The last of three
    // columns stands at u = 1.5. An off-centre node like this one shows up a grid filled in the
    // wrong order.
    const NOXpar_pos uv{countU == 1 ? 0.5 : 1.5, 0};
    const surface_point truth = ring->eval(uv, 2);
    EXPECT_TRUE(IsNear(node.GetPoint(), ToEngine(truth.point * placement), 1e-12));
    EXPECT_TRUE(IsNear(node.GetDv(), ToEngine(truth.dv * placement), 1e-12));
    EXPECT_TRUE(IsNear(node.GetNormal(), ToEngine(ring->eval_normal(uv) * placement), 1e-12));
    EXPECT_TRUE(IsNear(node.GetDuu(), ToEngine(truth.duu * placement), 1e-12));
    EXPECT_TRUE(IsNear(node.GetDuv(), ToEngine(truth.duv * placement), 1e-12));
    EXPECT_TRUE(IsNear(node.GetDvv(), ToEngine(truth.dvv * placement), 1e-12));
  }
}

TEST_F(GeometryAdaptors, MapAPlacedPointBackIntoTheBodysFrame) {
  const auto ring = std::make_shared<torus>(NOXposition(1, 2, 3), kUp, kAcross, 5, 2);
  const NOXMABHLRSurface& adapted = Adapt(ring);
  const NOXpar_pos uv{0.5, 2};
  NOXMABMathPoint point = adapted.EvalPoint({uv.u, uv.v, adapted.GetParamRef()});
  // The point is changed in place: it goes in placed and must come out as the torus itself
  // evaluates it, with turn, scale and shift undone.
  EXPECT_TRUE(adapted.MapToBodyFrame(point));
  EXPECT_TRUE(IsNear(point, ToEngine(ring->eval_position(uv)), 1e-12));
}

TEST_F(GeometryAdaptors, LeaveTheNormalAtAnApexZero) {
  const auto spike = std::make_shared<cone>(NOXposition(), kUp, kAcross, 1, 0.5);
  const NOXMABHLRSurface& adapted = Adapt(spike);
  // At u = -1 / sine the cone's radius has shrunk to nothing and no direction is normal to it. The
  // tolerance of 0 demands an exact zero vector, not a tiny leftover that could later be
  // normalised.
  EXPECT_TRUE(IsNear(adapted.EvalNormal({-1 / spike->sine, 1, adapted.GetParamRef()}), NOXMABMathVector(), 0));
}

TEST_F(GeometryAdaptors, EvaluateTheApproximationOfASlowSplineWhenItFits) {
  const auto square = [](double height, const spline_origin& origin) {
    const spline_basis linear{1, {0, 0, 1, 1}};
    const std::vector<control_point> corners = {{{0, 0, height}}, {{0, 1, height}}, {{1, 0, height}}, {{1, 1, height}}};
    return std::make_shared<spline>(linear, linear, corners, origin);
  };
  // The spline itself lies at height 0 and its approximation at 1e-4, so the height of an
  // evaluated point tells which of the two was used.
  const auto approximation = square(1e-4, {});
  const struct {
    spline_origin origin;
    double height;
    double normalZ;
  } kCases[] = {{{"offset-spline", nullptr, 1e-4, approximation, false}, 1e-4, 1},
                {{"pipesur-spline", nullptr, 1e-4, approximation, true}, 1e-4, -1},
                {{"offset-spline", nullptr, 1e-2, approximation, true}, 0, 1},
                {{"offset-spline", nullptr, 0, nullptr, false}, 0, 1},
                {{"sweepsur-spline", nullptr, 1e-4, approximation, true}, 0, 1}};
  // Without a placement, the heights and normals below can be compared directly along z.
  factory.SetTransformation(nullptr);
  for (const auto& [origin, height, normalZ] : kCases) {
    const NOXMABHLRSurface& adapted = Adapt(square(0, origin));
    const NOXMABSurParam middle(0.5, 0.5, adapted.GetParamRef());
    EXPECT_DOUBLE_EQ(adapted.EvalPoint(middle).z, height);
    EXPECT_DOUBLE_EQ(adapted.EvalNormal(middle).z, normalZ);
  }
}

TEST_F(GeometryAdaptors, BoundADomainByTheFaceOrElseWidely) {
  const NOXMABSurLimits endless = Adapt(std::make_shared<plane>(NOXposition(), kUp, kAcross)).GetParamDomain();
  EXPECT_TRUE(endless.GetUMin() == -50000 && endless.GetVMax() == 50000);

  // The motor finds a pole by its lying on a side of the domain.
  const WalkedScene scene("cone");
  for (const NOXMABHLRFace& face : scene.Entity().GetFaces()) {
    const NOXMABSurLimits domain = face.GetSurface()->GetParamDomain();
    const surface& shape = KernelFaceOf(&face)->geometry()->equation();
    // Of the cone's faces only the conical one is periodic in v, and it alone must have its apex
    // on a side of the domain; a planar face has no pole to show.
    EXPECT_EQ(shape.singular_u(domain.GetUMin()) || shape.singular_u(domain.GetUMax()), shape.periodic_v());
    for (const NOXMABHLRRingNode& coedge : face.GetLoops().begin()->GetCoedges()) {
      EXPECT_TRUE(domain.ContainsWithTolerance(coedge.pcurve->EvalPoint(coedge.edge->GetStartParam()), 1e-9));
    }
  }
}

TEST(EdgeAdaptor, FindsItsPointOnEitherFace) {
  const WalkedScene scene("drilled_shaft");
  for (const NOXMABHLREdge& edge : scene.Entity().GetEdges()) {
    const NOXMABCrvParam t(0.3, edge.GetStartParam(), edge.GetEndParam());
    for (const NOXMABHLRFace& face : scene.Entity().GetFaces()) {
      NOXMABSurParam uv;
      const bool isOnFace = edge.EvalOnFace(t, face, uv);
      // A face that does not bound the edge must be refused, and then uv holds no result, which is
      // why the next check passes over it.
      ASSERT_EQ(isOnFace, &face == edge.GetFace(0) || &face == edge.GetFace(1));
      EXPECT_TRUE(!isOnFace || IsNear(face.GetSurface()->EvalPoint(uv), edge.GetCurve()->EvalPoint(t), 1e-6));
    }
  }
}

TEST(EdgeAdaptor, DecidesItsSmoothnessOnlyUnderASmoothCosine) {
  // Gives the state that all edges of a model share, or nothing when they differ or there are
  // none, so one comparison speaks for the whole model.
  const auto statesIn = [](const char* model, double smoothCosine) {
    MABHLREdgeTOLM::SetSmoothCosine(smoothCosine);
    std::map<Smoothness, int> counts;
    const WalkedScene scene(model);
    for (NOXMABHLREdge& edge : scene.Entity().GetEdges()) {
      ++counts[edge.IsSmooth() ? Smoothness::kSmooth : edge.IsSharp() ? Smoothness::kSharp : Smoothness::kUndecided];
    }
    // The threshold is shared by all edge adaptors, so it goes back to 1, under which edges stay
    // undecided, before another test runs.
    MABHLREdgeTOLM::SetSmoothCosine(1);
    return counts.size() == 1 ? std::optional(counts.begin()->first) : std::nullopt;
  };
  EXPECT_EQ(statesIn("rounded_box", 1), Smoothness::kUndecided);
  EXPECT_EQ(statesIn("rounded_box", 0.9), Smoothness::kSmooth);
  // Faces of a box meet at right angles, so their normals have a cosine of 0, which is below 0.9.
  EXPECT_EQ(statesIn("box", 0.9), Smoothness::kSharp);
  EXPECT_EQ(statesIn("wavy_sheet", -0.9), Smoothness::kSharp);
}

TEST(Adaptors, OutliveTheKernelsPCurves) {
  BODY* body = LoadBody("pipe_tee");
  WalkedScene scene;
  scene.Add(body);
  // The order is the point of the test: the pcurves are removed after the walk, and the entity
  // must still evaluate its own.
  sg_rm_pcurves_from_entity(body);
  ExpectReadyForTheMotor(scene.Entity());
}

}  // namespace
