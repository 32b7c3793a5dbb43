// The two ways of telling how many layers of a region lie between a point and the eye: in closed form for planes and
// quadrics, and on a grid of samples of the surface for any face.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "examples/model_file/model_file.h"
#include "hlr/motor/classify/analytic_side.h"
#include "hlr/motor/classify/sampled_layers.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"
#include "hlr/motor/visibility/node_counts.h"
#include "tests/hlr/motor/prepared_view.h"
#include "tests/hlr/motor/projected_scene.h"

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
      // A layer may be met in more cells than one; the classifier reports no more layers than cover the point.
      layers.sampled += std::min(sampled.inFront, position.layers);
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

/// Calls `test` with each region of a dome's spherical cap that faces the eye, the cap's sphere and the direction
/// towards the eye, in an oblique parallel view.
template <typename Test>
void ForEachFrontSphereRegion(Test test) {
  const KnownShape dome = Turned({{0, -10}, {10, -10}, {10, 0, 1}, {0, 10}});
  const NOXMABHLRCamera camera{{60, -80, 50}, {0, 0, 0}, ProjectionKind::kParallel};
  WalkedScene walked;
  AddShapes(walked, {dome});
  const PreparedView prepared(walked, camera);
  const NOXMABMathVector toEye = UnitVector(camera.eye - camera.target);
  TheModel().ForEachRegion([&](NOXcSface& region) {
    const auto* sphere = region.face->Surface().GetSpecAs<NOXMABHLRSphereSpec>();
    if (sphere && region.facing > 0) test(region, *sphere, toEye);
  });
}

/// A point within the tolerance of a sphere lies on it, whether a little inside or outside: the sphere hides it only
/// where its line of sight runs into the sphere.
TEST(Classifiers, PointOnSphereIsHiddenOnlyFromBehind) {
  int tested = 0;
  ForEachFrontSphereRegion([&](NOXcSface& region, const NOXMABHLRSphereSpec& sphere, const NOXMABMathVector& toEye) {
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
      const NOXMABMathPoint point = sphere.GetCentre() + (side * (sphere.GetRadius() + height * Tol())) * toEye;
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

/// The samples of a region stand for its surface: a point right behind a sphere is found behind one layer, also beside
/// the outline, where it lies outside every sample triangle or even every cell's box, unless the region is too thin in
/// its parameters to be sampled at all.
TEST(Classifiers, SampledSphereHidesWhatLiesRightBehindIt) {
  int tested = 0;
  ForEachFrontSphereRegion([&](NOXcSface& region, const NOXMABHLRSphereSpec& sphere, const NOXMABMathVector& toEye) {
    const NOXMABMathVector across = UnitVector(Cross(toEye, NOXMABMathK));
    const struct {
      const char* name;
      double offAxis;  ///< Across the view from the centre, in radii.
      bool isNode = false;
    } kCases[] = {{"behind the centre", 0},
                  {"half way out", 0.5},
                  {"beside the outline, outside the triangles", 0.995},
                  {"a node there", 0.995, true},
                  {"beside the outline, outside every cell's box", 0.999},
                  {"a node there", 0.999, true}};
    for (const auto& [name, offAxis, isNode] : kCases) {
      SCOPED_TRACE(name);
      const NOXMABMathPoint point = sphere.GetCentre() + sphere.GetRadius() * (offAxis * across - 1.5 * toEye);
      ViewRecord record{.point = point, .inView = TheView().Project(point)};
      if (isNode) record.node = new NOXcNode(nullptr, point, NodeKind::kInterior);
      const ViewPosition position = region.PointPosition(record, Tol());
      if (position.layers != 1 || position.boundary) continue;
      region.sampleCountU = region.sampleCountV = 0;
      EXPECT_EQ(Classify(SampleGrid(region), record, 1, Tol()).inFront, 1);

      const NOXMABSurLimits whole = region.paramBox;
      const NOXMABMath2DPoint low = whole.GetLow().GetParams();
      region.paramBox.Set(low.x, low.y, low.x + 0.5 * region.face->uTolerance, whole.GetHigh().GetParamV(),
                          whole.GetLow().GetReference());
      const SampleGrid thin(region);
      EXPECT_TRUE(thin.IsEmpty());
      EXPECT_EQ(Classify(thin, record, 1, Tol()).inFront, 0);
      region.paramBox = whole;
      ++tested;
    }
  });
  EXPECT_GE(tested, 6);
}

/// Where the line p + t d meets the cone's nappe: radius k z + r0 at height z along the axis, in the cone's frame.
struct ConeMeetings {
  std::vector<double> onNappe;  ///< Parameters t, for meetings where the radius is not negative.
  bool isInside;
  double clearance;  ///< From the surface, along the normal of the cone's side; roughly.
  bool grazes;
};

ConeMeetings MeetCone(double k, double r0, const NOXMABMathVector& p, const NOXMABMathVector& d) {
  const double a = d.x * d.x + d.y * d.y - k * k * d.z * d.z;
  const double b = 2 * (p.x * d.x + p.y * d.y - k * d.z * (k * p.z + r0));
  const double c = p.x * p.x + p.y * p.y - Square(k * p.z + r0);
  const double discriminant = b * b - 4 * a * c;
  const double radius = k * p.z + r0;
  ConeMeetings meetings{{},
                        radius > 0 && std::hypot(p.x, p.y) < radius,
                        std::abs(std::hypot(p.x, p.y) - radius) / std::sqrt(1 + k * k),
                        std::abs(a) < 1e-3 || std::abs(discriminant) < 1e-3 * std::max(1.0, b * b)};
  if (discriminant < 0) return meetings;
  for (const double sign : {-1.0, 1.0}) {
    const double t = (-b + sign * std::sqrt(discriminant)) / (2 * a);
    if (k * (p.z + t * d.z) + r0 >= 0) meetings.onNappe.push_back(t);
  }
  return meetings;
}

/// A point that a region of the cone covers in the view has a line of sight that meets the nappe. The cone hides it
/// where the meeting lies ahead; from inside, the region hides it when it faces the eye.
TEST(Classifiers, ConeAgreesWithItsClosedForm) {
  std::mt19937 engine(7);
  const auto number = [&](double low, double high) { return low + (high - low) * (engine() / 4294967296.0); };
  const auto direction = [&] {
    const double z = number(-1, 1);
    const double azimuth = number(0, 2 * kPi);
    return NOXMABMathVector(std::sqrt(1 - z * z) * std::cos(azimuth), std::sqrt(1 - z * z) * std::sin(azimuth), z);
  };
  int compared[2] = {};
  for (int i = 0; i < 4000; ++i) {
    const NOXMABMathPoint origin(number(-5, 5), number(-5, 5), number(-5, 5));
    const NOXMABMathVector axis = direction();
    const double halfAngle = number(0.1, 1.3);
    const double radius = number(0, 8);
    const NOXMABHLRConeSpec cone(origin, axis, radius, 0, halfAngle, 0);
    const NOXMABMathPoint point = origin + NOXMABMathVector(number(-15, 15), number(-15, 15), number(-15, 15));
    const NOXMABMathVector toEye = direction();

    // The cone's frame: z along the axis.
    const NOXMABMathVector across = UnitVector(Cross(axis, std::abs(axis.x) < 0.9 ? NOXMABMathI : NOXMABMathJ));
    const NOXMABMathVector third = Cross(axis, across);
    const auto inFrame = [&](const NOXMABMathVector& v) {
      return NOXMABMathVector(Dot(v, across), Dot(v, third), Dot(v, axis));
    };
    const ConeMeetings meetings = MeetCone(std::tan(halfAngle), radius, inFrame(point - origin), inFrame(toEye));
    if (meetings.onNappe.empty() || meetings.clearance < 0.1 || meetings.grazes) continue;

    for (const int contourSign : {1, -1}) {
      const bool ahead = std::any_of(meetings.onNappe.begin(), meetings.onNappe.end(), [](double t) { return t > 0; });
      const bool expected = meetings.isInside ? contourSign > 0 : ahead;
      const SideOfSurface found = ClassifyAgainstCone(cone, point, toEye, Tol(), contourSign);
      EXPECT_EQ(found == SideOfSurface::kBehind, expected)
          << "case " << i << (meetings.isInside ? ", inside" : ", outside") << ", sign " << contourSign;
      ++compared[meetings.isInside ? 1 : 0];
    }
  }
  EXPECT_GT(compared[0], 1000);
  EXPECT_GT(compared[1], 200);
}

/// How often the line from `point` along `toEye` passes through the torus about z with radii 35 and 12, found by
/// marching: each pass is a layer, of the face where the line leaves the solid.
int TorusPasses(const NOXMABMathPoint& point, const NOXMABMathVector& toEye) {
  constexpr double kStep = 0.01;
  constexpr double kReach = 400;
  const auto inside = [&](double along) {
    const NOXMABMathPoint at = point + along * toEye;
    return Square(std::hypot(at.x, at.y) - 35) + Square(at.z) < Square(12);
  };
  int crossings = 0;
  for (double along = kStep; along < kReach; along += kStep) crossings += int{inside(along) != inside(along - kStep)};
  return crossings / 2;
}

/// Seen along a line in the plane of a cut that pre-processing made in the torus, along its outer equator or a
/// meridian, a point behind the torus whose line of sight passes through the cut meets the torus right on the border
/// of the regions' parameter boxes. The regions must count it as often as the line passes through the tube.
TEST(Classifiers, TorusHidesWhatIsSeenThroughItsCuts) {
  constexpr double kMajor = 35;
  constexpr double kMinor = 12;
  const struct {
    const char* name;
    NOXMABMathPoint eye;
    std::function<NOXMABMathPoint(double)> onCut;
  } kRows[] = {
      {"the equator, seen square to the axis",
       {0, -400, 0},
       [](double angle) {
         return NOXMABMathPoint((kMajor + kMinor) * std::cos(angle), (kMajor + kMinor) * std::sin(angle), 0);
       }},
      {"the equator, seen askew",
       {120, -380, 0},
       [](double angle) {
         return NOXMABMathPoint((kMajor + kMinor) * std::cos(angle), (kMajor + kMinor) * std::sin(angle), 0);
       }},
      {"a meridian, seen steeply",
       {150, 0, 370},
       [](double angle) { return NOXMABMathPoint(kMajor + kMinor * std::cos(angle), 0, kMinor * std::sin(angle)); }},
      {"a meridian, seen low",
       {380, 0, 120},
       [](double angle) { return NOXMABMathPoint(kMajor + kMinor * std::cos(angle), 0, kMinor * std::sin(angle)); }},
  };
  int tested = 0;
  for (const auto& [name, eye, onCut] : kRows) {
    WalkedScene walked("torus");
    const PreparedView prepared(walked, Parallel(eye));
    const NOXMABMathVector toEye = UnitVector(eye - NOXMABMathPoint(0, 0, 0));
    for (const double angle : {0.4, 1.0, 2.0, 2.6, 3.6, 4.4, 5.5}) {
      const NOXMABMathPoint point = onCut(angle) - 100 * toEye;
      const int passes = TorusPasses(point, toEye);
      SCOPED_TRACE(testing::Message() << name << ", at " << angle << ", through the tube " << passes << " times");
      auto* node = new NOXcNode(nullptr, point, NodeKind::kInterior);
      int layers = 0;
      TheModel().ForEachRegion([&](NOXcSface& region) {
        ViewRecord record = NodeViewRecord(*node);
        if (!region.CanHide() || !IsInSfaceBox(record.inView, region, Tol())) return;
        record.RelateTo(region);
        layers += region.classifier->IsHiding(record).layers;
      });
      EXPECT_EQ(layers, passes);
      ++tested;
    }
  }
  EXPECT_EQ(tested, 28);
}

/// A lens, x² + y² over kLensRadius² plus z² over kLensHalfThickness² equal to 1, as one rational spline face: three
/// arcs of 120 degrees round the axis, starting at `turn` radians, times a half ellipse from pole to pole.
constexpr double kLensRadius = 30;
constexpr double kLensHalfThickness = 6;

std::string LensModel(double turn) {
  std::ostringstream text;
  text.precision(17);
  text << "body solid face forward spline 2 2 7 5  0 0 0 1 1 2 2 3 3 3  0 0 0 1 1 2 2 2\n";
  const double halfRoot = std::sqrt(0.5);
  const double profile[5][3] = {{0, -kLensHalfThickness, 1},
                                {kLensRadius, -kLensHalfThickness, halfRoot},
                                {kLensRadius, 0, 1},
                                {kLensRadius, kLensHalfThickness, halfRoot},
                                {0, kLensHalfThickness, 1}};
  for (int i = 0; i < 7; ++i) {
    // The middle pole of an arc of 120 degrees lies twice as far out, with weight cos 60 degrees.
    const bool isMiddle = i % 2 != 0;
    const double angle = turn + i * kPi / 3;
    const double reach = isMiddle ? 2 : 1;
    for (const auto& [radius, z, weight] : profile) {
      text << reach * radius * std::cos(angle) << ' ' << reach * radius * std::sin(angle) << ' ' << z << ' '
           << (isMiddle ? 0.5 : 1) * weight << '\n';
    }
  }
  return text.str();
}

/// Where the line of sight from a point of the lens meets it again, as a distance towards the eye: negative when
/// behind the point.
double LensMeetsSightAgainAt(const NOXMABMathPoint& point, const NOXMABMathVector& toEye) {
  const NOXMABMathVector p(point.x / kLensRadius, point.y / kLensRadius, point.z / kLensHalfThickness);
  const NOXMABMathVector d(toEye.x / kLensRadius, toEye.y / kLensRadius, toEye.z / kLensHalfThickness);
  return -2 * Dot(p, d) / Dot(d, d);
}

/// The layers of all regions in front of a point of a stretch.
int LayersInFront(NOXcSedge& stretch, double ratio) {
  ViewRecord point = PointViewRecord(stretch, ParamBetween(ratio, stretch.startParam, stretch.endParam));
  int layers = 0;
  TheModel().ForEachRegion([&](NOXcSface& region) {
    if (!region.CanHide() || !IsInSfaceBox(point.inView, region)) return;
    point.RelateTo(region);
    layers += region.classifier->IsHiding(point).layers;
  });
  return layers;
}

/// Pre-processing cuts a lens along meridians. Beyond its rim, where the face turns away from the eye, the line of
/// sight from a point of a cut runs into the lens and out through its front, one layer of the same face, which the
/// samples must find however coarsely a cell spans the rim in the view: the triangles may find no surface point, or
/// only the point itself, no cell may hold the point, and a shot from beside it may come back to it. On the front
/// nothing hides a cut. Points whose line of sight passes through less than a 24th of the lens's thickness, nearly
/// along the surface, are left out.
TEST(Classifiers, SampledLensHidesItsOwnCutsBeyondItsRim) {
  constexpr double kLeastPassage = 0.5;
  int compared = 0;
  int hidden = 0;
  for (const double turn : {0.0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.8}) {
    WalkedScene walked;
    walked.Add(ParseModel(LensModel(turn)).bodies.front().body);
    for (const NOXMABMathPoint& eye :
         {NOXMABMathPoint(-69, 8, -272), NOXMABMathPoint(-26, 111, 318), NOXMABMathPoint(121, -55, 129),
          NOXMABMathPoint(300, 20, 60), NOXMABMathPoint(40, -300, -90)}) {
      SCOPED_TRACE(testing::Message() << "turned by " << turn << ", eye " << eye.x << ' ' << eye.y << ' ' << eye.z);
      const PreparedView prepared(walked, Parallel(eye));
      const NOXMABMathVector toEye = UnitVector(eye - NOXMABMathPoint(0, 0, 0));
      int wrong = 0;
      for (NOXcHedge& edge : TheModel().Edges()) {
        if (edge.IsSilhouette()) continue;
        for (NOXcSedge& stretch : edge.Stretches()) {
          for (int k = 1; k < 40; ++k) {
            const double again = LensMeetsSightAgainAt(
                stretch.PointAt(ParamBetween(k / 40.0, stretch.startParam, stretch.endParam)), toEye);
            if (std::abs(again) < kLeastPassage) continue;
            wrong += int{LayersInFront(stretch, k / 40.0) != (again > 0 ? 1 : 0)};
            ++compared;
            hidden += again > 0 ? 1 : 0;
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
  EXPECT_GT(compared, 4000);
  EXPECT_GT(hidden, compared / 4);
}

}  // namespace
