// The two ways of telling how many layers of a region lie between a point and the eye: in closed form for planes and
// quadrics, and on a grid of samples of the surface for any face.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "hlr/motor/classify/analytic_side.h"
#include "hlr/motor/classify/sampled_layers.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"
#include "hlr/motor/visibility/node_counts.h"
#include "tests/hlr/motor/prepared_view.h"

namespace {

struct Layers {
  int analytic = 0;  ///< Where there is no closed form, the samples answer.
  int sampled = 0;
};

class LayerCounter {
 public:
  LayerCounter() {
    TheModel().ForEachRegion([this](NOXcSface& region) {
      if (region.CanHide()) regions_.push_back({&region, SampleGrid(region)});
    });
  }

  /// Nothing for a point that lies on an outline in the view, or on a surface.
  std::optional<Layers> Count(const NOXMABMathPoint& point) {
    ViewRecord record{.point = point, .inView = TheView().Project(point)};
    Layers layers;
    for (auto& [region, samples] : regions_) {
      if (!IsInSfaceBox(record.inView, *region)) continue;
      const ViewPosition position = region->PointPosition(record, Tol());
      if (position.undecided || position.boundary) return std::nullopt;
      if (position.layers == 0) continue;

      const SampledLayers sampled = Classify(samples, record, position.layers, Tol());
      if (record.undetermined) return std::nullopt;
      layers.sampled += sampled.inFront;
      const auto side = ClassifyAnalytically(*region, record, Tol());
      if (side == SideOfSurface::kUndetermined) return std::nullopt;
      layers.analytic += side ? int{side == SideOfSurface::kBehind} : sampled.inFront;
    }
    return layers;
  }

 private:
  struct Region {
    NOXcSface* region;
    SampleGrid samples;
  };

  std::vector<Region> regions_;
};

/// The faces that the ray from the point to the eye meets, or nothing when it passes close to a face or grazes one.
std::optional<int> FacesTowardsEye(const KnownShape& shape, const NOXMABMathPoint& point,
                                   const NOXMABMathVector& toEye) {
  const auto hits = shape.Hits({point.x, point.y, point.z}, {toEye.x, toEye.y, toEye.z});
  if (std::any_of(hits.begin(), hits.end(),
                  [](const KnownShape::Hit& hit) { return std::abs(hit.distance) < 0.5 || hit.cosine < 0.05; })) {
    return std::nullopt;
  }
  return static_cast<int>(
      std::count_if(hits.begin(), hits.end(), [](const KnownShape::Hit& hit) { return hit.distance > 0; }));
}

TEST(Classifiers, AgreeWithRaysOnTurnedParts) {
  int compared = 0;
  int hidden = 0;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    RandomScenes random(seed);
    for (const bool solid : {true, false}) {
      const KnownShape shape = (solid ? random.TurnedPart() : random.TurnedSheet()).front();
      const NOXMABHLRCamera camera = random.Camera(seed % 2 ? ProjectionKind::kParallel : ProjectionKind::kPerspective);
      SCOPED_TRACE(testing::Message() << "seed " << seed << (solid ? ", solid" : ", sheet"));
      WalkedScene walked;
      AddShapes(walked, {shape});
      const PreparedView prepared(walked, camera);
      LayerCounter counter;

      std::mt19937 engine(seed);
      const auto coordinate = [&] { return -45 + 90 * (engine() / 4294967296.0); };
      for (int i = 0; i < 300; ++i) {
        const NOXMABMathPoint point(coordinate(), coordinate(), coordinate());
        const NOXMABMathVector toEye =
            UnitVector(camera.eye - (camera.kind == ProjectionKind::kPerspective ? point : camera.target));
        const std::optional<int> faces = FacesTowardsEye(shape, point, toEye);
        // Inside a solid, the ray first leaves it; from outside, it leaves through a face for each face it enters.
        if (!faces || (solid && *faces % 2 != 0)) continue;
        const std::optional<Layers> layers = counter.Count(point);
        if (!layers) continue;
        const int expected = solid ? *faces / 2 : *faces;
        EXPECT_EQ(layers->analytic, expected) << "at " << point.x << ' ' << point.y << ' ' << point.z;
        EXPECT_EQ(layers->sampled, expected) << "at " << point.x << ' ' << point.y << ' ' << point.z;
        ++compared;
        hidden += expected > 0 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_GT(hidden, compared / 5);
}

/// A point within the tolerance of a sphere lies on it, whether a little inside or outside: the sphere hides it only
/// where its line of sight runs into the sphere.
TEST(Classifiers, PointOnSphereIsHiddenOnlyFromBehind) {
  const KnownShape dome = Turned({{0, -10}, {10, -10}, {10, 0, 1}, {0, 10}});
  const NOXMABHLRCamera camera{{60, -80, 50}, {0, 0, 0}, ProjectionKind::kParallel};
  WalkedScene walked;
  AddShapes(walked, {dome});
  const PreparedView prepared(walked, camera);
  const NOXMABMathVector toEye = UnitVector(camera.eye - camera.target);
  int tested = 0;
  TheModel().ForEachRegion([&](NOXcSface& region) {
    const auto* sphere = region.face->Surface().GetSpecAs<NOXMABHLRSphereSpec>();
    if (!sphere || region.facing <= 0) return;
    const struct {
      const char* name;
      double side;    ///< Along the line of sight, towards the eye.
      double height;  ///< Above the sphere, in tolerances.
      std::optional<SideOfSurface> expected;
    } kCases[] = {{"near side, a little outside", 1, 0.5, std::nullopt},
                  {"near side, a little inside", 1, -0.5, std::nullopt},
                  {"far side, a little outside", -1, 0.5, SideOfSurface::kBehind},
                  {"far side, a little inside", -1, -0.5, SideOfSurface::kBehind},
                  {"near side, outside", 1, 20, SideOfSurface::kInFront},
                  {"far side, outside", -1, 20, SideOfSurface::kBehind}};
    for (const auto& [name, side, height, expected] : kCases) {
      SCOPED_TRACE(name);
      const NOXMABMathPoint point = sphere->GetCentre() + (side * (sphere->GetRadius() + height * Tol())) * toEye;
      const ViewRecord record{.point = point, .inView = TheView().Project(point)};
      const auto found = ClassifyAnalytically(region, record, Tol());
      ASSERT_TRUE(found.has_value());
      if (expected) {
        EXPECT_EQ(*found, *expected);
      } else {
        EXPECT_NE(*found, SideOfSurface::kBehind);
      }
      ++tested;
    }
  });
  EXPECT_GT(tested, 0);
}

}  // namespace
