/*
 * Checks the projected model that scenes yield before hidden lines are worked out. The main test
 * crosses a table of bodies with a table of views: each pair is projected and handed to helpers
 * that return lists of faults, so that a failure prints what is wrong and not a bare false. Links
 * and signs are checked a second time after stretches have been split. Further tests cover rings
 * of silhouette, poles and cylinders seen edge-on, on chosen gallery models.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/hlr/motor/projected_scene.h"

namespace {

using ::testing::IsEmpty;

struct Body {
  const char* name;
  std::function<void(WalkedScene&, const NOXtransf&)> add;
};

// Loading waits until the returned function runs, so the table of bodies reads no gallery model
// while it is set up. Only the pointer is captured, so the name must outlive the function, as a
// string literal does.
std::function<void(WalkedScene&, const NOXtransf&)> FromGallery(const char* model) {
  return [model](WalkedScene& scene, const NOXtransf& placement) {
    for (const ModelBody& body : LoadModel(model).bodies) scene.Add(body.body, placement);
  };
}

// The shape is captured by value because the table passes temporaries. Its own placement comes
// first in the product and the view's second, so a mirrored or scaled view acts on the shape as
// already placed.
std::function<void(WalkedScene&, const NOXtransf&)> FromShape(const KnownShape& shape) {
  return [shape](WalkedScene& scene, const NOXtransf& placement) {
    scene.Add(ParseModel(shape.text).bodies.front().body, shape.placement * placement);
  };
}

const Body kBodies[] = {
    {"box", FromShape(Prism({Rectangle(80, 50)}, 30).Placed(translate_transf({-40, -25, -15})))},
    {"drilled box",
     FromShape(Prism({Rectangle(80, 50), Circle(40, 25, -12)}, 30).Placed(translate_transf({-40, -25, -15})))},
    {"tube", FromGallery("tube")},
    {"cone", FromGallery("cone")},
    {"sphere", FromGallery("sphere")},
    {"bowl", FromGallery("bowl")},
    {"torus", FromGallery("torus")},
    {"sheet", FromGallery("half_pipe_sheet")},
    // A surface of no analytic kind.
    {"spring", FromGallery("spring")},
};

struct View {
  const char* name;
  NOXMABHLRCamera camera;
  NOXtransf placement;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the view's name in
// failures instead of its bytes.
void PrintTo(const View& view, std::ostream* stream) { *stream << view.name; }

const View kViews[] = {
    {"oblique", Parallel({220, -260, 170}), {}},
    {"along x", Parallel({300, 0, 0}), {}},
    {"along y", Parallel({0, -300, 0}), {}},
    {"along z", Parallel({0, 0, 300}), {}},
    {"perspective", Perspective({150, -200, 120}), {}},
    {"mirrored", Parallel({220, -260, 170}), reflect_transf({1, 0, 0})},
    {"scaled", Perspective({400, -500, 300}), scale_transf(2.5)},
};

/// The silhouette function at points well inside each region, which must all have one sign.
std::vector<std::string> RegionsOfTwoSigns(const NOXcHmodel& model) {
  constexpr int kSamples = 24;
  // Values within 0.02 of zero count as neither sign, so samples close to a border raise no fault:
  // a region from -0.01 to 0.9 passes, one from -0.3 to 0.9 does not.
  constexpr double kClearOfSilhouette = 0.02;
  std::vector<std::string> faults;
  for (const NOXcHface& face : model.Faces()) {
    if (!face.HasSurface() || face.SpecType() == SurfaceSpecType::kPlane) continue;
    for (const NOXcSface& region : face.Regions()) {
      // With no sample inside the region these stay at 2 and -2, and the test after the loops
      // cannot fire.
      double smallest = 2;
      double largest = -2;
      for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
          // Cell midpoints keep the samples off the border of the box: the ratios run from about
          // 0.021 to 0.979.
          const NOXMABSurParam uv((i + 0.5) / kSamples, (j + 0.5) / kSamples, region.paramBox);
          if (region.ClassifyPoint(uv) != Containment::kInside) continue;
          const double value = face.SilhouetteFunction(uv);
          smallest = std::min(smallest, value);
          largest = std::max(largest, value);
        }
      }
      if (smallest < -kClearOfSilhouette && largest > kClearOfSilhouette) {
        faults.push_back("a region spans " + std::to_string(smallest) + " to " + std::to_string(largest));
      }
    }
  }
  return faults;
}

/// Points of each region that can hide, sampled on its surface, that its box in the view leaves out.
std::vector<std::string> PointsOutsideBoxes(const NOXcHmodel& model, const NOXcView& view) {
  constexpr int kSamples = 16;
  constexpr double kSlack = 1e-6;
  std::vector<std::string> faults;
  for (const NOXcHface& face : model.Faces()) {
    for (const NOXcSface& region : face.Regions()) {
      if (region.facing == 0 || region.box.IsEmpty() || !face.HasSurface()) continue;
      for (int i = 0; i <= kSamples; ++i) {
        for (int j = 0; j <= kSamples; ++j) {
          const NOXMABSurParam uv(1.0 * i / kSamples, 1.0 * j / kSamples, region.paramBox);
          if (region.ClassifyPoint(uv) != Containment::kInside) continue;
          const NOXMABMathPoint inView = view.Project(face.Surface().EvalPoint(uv));
          // The amount by which the depth falls short of the box or passes it, and 0 in between.
          // For depths 2 to 5, a point at 5.5 gives 0.5 and one at 3 gives 0.
          const double beyond = std::max({region.box.low.z - inView.z, inView.z - region.box.high.z, 0.0});
          if (beyond > kSlack)
            faults.push_back("a point lies " + std::to_string(beyond) + " beyond its region's depths");
        }
      }
    }
  }
  return faults;
}

/// How far `ParamDirection` strays from the direction of the parameter plane that the surface maps onto a tangent:
/// 0 when they agree, 2 when they are opposite.
double WorstParamDirection(const NOXcHmodel& model) {
  double worst = 0;
  for (const NOXcHface& face : model.Faces()) {
    if (!face.HasSurface() || !face.firstRegion) continue;
    for (const double along : {0.0, 0.7, 2.0, 3.5, 5.0}) {
      const NOXMABSurParam uv(0.3, 0.6, face.firstRegion->paramBox);
      const auto [du, dv] = face.Surface().EvalFirstDerivatives(uv);
      const NOXMABMath2DVector expected(std::cos(along), std::sin(along));
      // A step (x, y) in the parameter plane moves the point on the surface by x du + y dv;
      // `ParamDirection` has to lead back from that tangent to the step.
      const NOXMABMathVector tangent = expected.x * du + expected.y * dv;
      // A tangent this short has no dependable direction to normalise.
      if (tangent.Norm() < 1e-9) continue;
      const NOXMABMath2DVector found = face.ParamDirection(uv, tangent.Normalized());
      // For unit vectors this is 1 minus the cosine of the angle between them, so the bound of
      // 1e-9 in the test admits about 4.5e-5 radians.
      worst = std::max(worst, 1 - Dot(found, expected));
    }
  }
  return worst;
}

/// Splits stretches at random places, as the later passes do at crossings.
void SplitAtRandom(const NOXcHmodel& model, unsigned seed) {
  std::mt19937 engine(seed);
  std::vector<NOXcSedge*> stretches;
  model.ForEachStretch([&](NOXcSedge& stretch) {
    if (stretch.owner && stretch.firstCosedge) stretches.push_back(&stretch);
  });
  for (int i = 0; i < 40 && !stretches.empty(); ++i) {
    NOXcSedge& stretch = *stretches[engine() % stretches.size()];
    // The quotient lies in [0, 1), so the ratio lies between 0.05 and 0.95 and no split falls
    // close to an end. A draw of 2147483648 gives 0.5.
    const double ratio = 0.05 + 0.9 * (engine() / 4294967296.0);
    const NOXcSedge::Split split = stretch.SplitAt(stretch.ParamAtRatio(ratio));
    // The part that follows joins the list, so later rounds may split either one. `stretch` refers
    // to the stretch itself and not to a slot of the vector, so it survives the growth.
    if (split.divided) stretches.push_back(stretch.next);
  }
}

class ProjectedModelTest : public ::testing::TestWithParam<View> {};

TEST_P(ProjectedModelTest, LinksHoldAfterTheBuildAndAfterSplits) {
  const View& view = GetParam();
  for (const Body& body : kBodies) {
    SCOPED_TRACE(body.name);
    WalkedScene scene;
    body.add(scene, view.placement);
    // Declared inside the loop and after the scene, so that each run closes before its scene goes
    // and before the next body opens another run.
    const ProjectedScene projected(scene, view.camera);
    EXPECT_THAT(LinkFaults(projected.Model()), IsEmpty());
    EXPECT_THAT(RegionsOfTwoSigns(projected.Model()), IsEmpty());
    EXPECT_THAT(PointsOutsideBoxes(projected.Model(), projected.View()), IsEmpty());
    EXPECT_LT(WorstParamDirection(projected.Model()), 1e-9);

    SplitAtRandom(projected.Model(), 7);
    EXPECT_THAT(LinkFaults(projected.Model()), IsEmpty());
    EXPECT_THAT(RegionsOfTwoSigns(projected.Model()), IsEmpty());
  }
}

// Seen from here one face of the sheet has a ring of silhouette besides four open ones.
TEST(ProjectedModelTest, RingsAndOpenSilhouettesOnOneFaceKeepAllTheirRegions) {
  WalkedScene scene("wavy_sheet");
  const ProjectedScene projected(scene, Parallel({-200, 100, -150}));
  const auto isRing = [](const NOXcSilHedge& link) {
    // Follows the edge to its last stretch: it is a ring when that ends at the very node where the
    // first begins, be it one stretch or many.
    const NOXcSedge* last = link.edge->firstStretch;
    while (last->next) last = last->next;
    return link.edge->firstStretch->startNode == last->endNode;
  };
  const NOXcHface* face = projected.Model().Faces().Find([&](const NOXcHface& candidate) {
    return candidate.Silhouettes().Any(isRing) && candidate.Silhouettes().Count() > 1;
  });
  // Without such a face the checks below would pass and prove nothing about rings.
  ASSERT_NE(face, nullptr);
  EXPECT_THAT(LinkFaults(projected.Model()), IsEmpty());
  EXPECT_THAT(RegionsOfTwoSigns(projected.Model()), IsEmpty());
}

// Each pole of a face is one point of its surface, and its limit lies towards the face.
TEST(ProjectedModelTest, PolesAreSinglePointsOfTheirSurfaces) {
  for (const char* model : {"sphere", "cone", "bowl", "knob"}) {
    SCOPED_TRACE(model);
    WalkedScene scene(model);
    const ProjectedScene projected(scene, Parallel({220, -260, 170}));
    int poles = 0;
    for (const NOXcHface& face : projected.Model().Faces()) {
      EXPECT_EQ(Chain(face.poles.first).Count(), face.poleCount);
      for (const NOXMABHLRPole& pole : Chain(face.poles.first)) {
        ++poles;
        ASSERT_NE(pole.kind, PoleSide::kNone);
        const bool isConstantU = pole.kind == PoleSide::kFaceAtLargerU || pole.kind == PoleSide::kFaceAtSmallerU;
        const bool faceIsAbove = pole.kind == PoleSide::kFaceAtLargerU || pole.kind == PoleSide::kFaceAtLargerV;
        EXPECT_EQ(pole.limit > pole.value, faceIsAbove);
        const NOXMABSurLimits& box = face.firstRegion->paramBox;
        // Walks along the pole: its own parameter is held at `value` while the other runs across
        // the box of the first region. The ratio is given for both, but only the free one is read.
        const auto at = [&](double ratio) {
          const NOXMABSurParam along(ratio, ratio, box);
          return face.Surface().EvalPoint(isConstantU ? NOXMABSurParam(pole.value, along.GetParamV(), along)
                                                      : NOXMABSurParam(along.GetParamU(), pole.value, along));
        };
        // On an ordinary closed circle ratio 1.0 would return to the start, so 0.25 and 0.5 are
        // what tell a pole from such a curve.
        for (const double ratio : {0.25, 0.5, 1.0}) EXPECT_LT(at(0).DistanceTo(at(ratio)), 1e-9);
      }
    }
    EXPECT_GT(poles, 0);
  }
}

// From an eye on its axis the wall of a bore is seen all round; along its axis in a parallel view, not at all.
TEST(ProjectedModelTest, CylinderIsEdgeOnOnlyInParallelViewsAlongItsAxis) {
  for (const NOXMABHLRCamera& camera : {Parallel({0, 0, 300}), Perspective({0, 0, 120}), Parallel({0, -300, 0})}) {
    SCOPED_TRACE(camera.kind == ProjectionKind::kPerspective ? "perspective" : "parallel");
    WalkedScene scene("tube");
    const ProjectedScene projected(scene, camera);
    // True for the first camera alone: the second is a perspective one, and the third is parallel
    // but has its eye at z = 0.
    const bool isAlongAxis = camera.kind == ProjectionKind::kParallel && camera.eye.z != 0;
    int cylinders = 0;
    for (const NOXcHface& face : projected.Model().Faces()) {
      if (face.SpecType() != SurfaceSpecType::kCylinder) continue;
      ++cylinders;
      EXPECT_EQ(face.IsEdgeOn(), isAlongAxis);
    }
    // Keeps the loop from passing merely because it met too few cylinders.
    EXPECT_GE(cylinders, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, ProjectedModelTest, ::testing::ValuesIn(kViews), [](const auto& info) {
  std::string name = info.param.name;
  // GoogleTest takes only letters, digits and underscores in these names, so "along x" becomes
  // "along_x".
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

}  // namespace
