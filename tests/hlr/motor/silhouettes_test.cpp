#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "hlr/framework/geometry/pcurve.h"
#include "hlr/framework/scene/entity.h"
#include "hlr/framework/topology/loop.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/silhouette/isoline_grid.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"
#include "tests/hlr/motor/forwarding_surface.h"
#include "tests/hlr/motor/projected_scene.h"
#include "tests/support/geometry_checks.h"

namespace {

constexpr int kClosedFormSteps = 2000;
constexpr double kDegree = kPi / 180;

/// From the eye's side of the target, at `distance`, turned by `azimuth` about z and raised by `elevation`.
NOXMABMathPoint EyeAt(double azimuth, double elevation, double distance, const NOXMABMathPoint& target = {0, 0, 0}) {
  return target + distance * NOXMABMathVector(std::cos(elevation) * std::cos(azimuth),
                                              std::cos(elevation) * std::sin(azimuth), std::sin(elevation));
}

/// Each curve comes within `tolerance` of the other everywhere.
void ExpectSameCurves(const std::vector<Polyline>& found, const std::vector<Polyline>& truth, double tolerance) {
  EXPECT_LE(FarthestFrom(found, truth), tolerance);
  EXPECT_LE(FarthestFrom(truth, found), tolerance);
}

/// The vector to the eye from `point`, for a view of either kind.
NOXMABMathVector ToEye(const NOXMABHLRCamera& camera, const NOXMABMathPoint& point) {
  return camera.kind == ProjectionKind::kPerspective ? camera.eye - point : camera.eye - camera.target;
}

NOXMABMathPoint OnCircle(const NOXMABMathPoint& centre, const NOXMABMathVector& axis, double radius, double angle) {
  const NOXMABMathVector across = UnitVector(Cross(axis, std::abs(axis.x) < 0.9 ? NOXMABMathI : NOXMABMathJ));
  return centre + radius * (std::cos(angle) * across + std::sin(angle) * UnitVector(Cross(axis, across)));
}

/// A sphere's outline is a circle about the line from its centre to the eye.
std::vector<Polyline> SphereOutline(const NOXMABHLRCamera& camera, const NOXMABMathPoint& centre, double radius) {
  const NOXMABMathVector toEye = ToEye(camera, centre);
  const bool isPerspective = camera.kind == ProjectionKind::kPerspective;
  const double shift = isPerspective ? radius * radius / toEye.Norm() : 0;
  const double size = std::sqrt(radius * radius - shift * shift);
  Polyline circle;
  for (int i = 0; i <= kClosedFormSteps; ++i) {
    circle.push_back(OnCircle(centre + shift * UnitVector(toEye), toEye, size, kTwoPi * i / kClosedFormSteps));
  }
  return {circle};
}

/// The lines of a surface of revolution about z, from `apex` (0 for a cylinder) at `top` down to `bottom`, whose
/// normal is square to the way to the eye. `radius` is that at z = 0.
std::vector<Polyline> Rulings(const NOXMABHLRCamera& camera, double radius, double top, double apexHeight,
                              bool isCylinder) {
  // Along a ruling the normal does not turn, and it is square to the ruling: so either end of it will do.
  const NOXMABMathPoint onAxis(0, 0, isCylinder ? 0 : apexHeight);
  const NOXMABMathVector toEye = ToEye(camera, onAxis);
  const double across = std::hypot(toEye.x, toEye.y);
  const double rise = isCylinder ? 0 : radius / apexHeight;
  // The normal at azimuth t is (cos t, sin t, rise), so cos(t - towards) = -rise toEye.z / across, or for the
  // perspective cylinder radius / across.
  const double cosine =
      isCylinder && camera.kind == ProjectionKind::kPerspective ? radius / across : -rise * toEye.z / across;
  std::vector<Polyline> rulings;
  if (across < 1e-9 || std::abs(cosine) > 1) return rulings;
  const double towards = std::atan2(toEye.y, toEye.x);
  for (const double sign : {-1.0, 1.0}) {
    const double azimuth = towards + sign * std::acos(cosine);
    const NOXMABMathVector out(std::cos(azimuth), std::sin(azimuth), 0);
    Polyline ruling;
    for (int i = 0; i <= kClosedFormSteps; ++i) {
      const double z = top * i / kClosedFormSteps;
      const double at = isCylinder ? radius : radius * (1 - z / apexHeight);
      ruling.push_back(NOXMABMathPoint(0, 0, z) + at * out);
    }
    rulings.push_back(ruling);
  }
  return rulings;
}

/// The torus about z with radii `major` and `minor`, seen along a parallel view: for each turn about the axis the
/// tube's normal is square to the view at two places.
std::vector<Polyline> TorusOutline(const NOXMABHLRCamera& camera, double major, double minor) {
  const NOXMABMathVector d = UnitVector(ToEye(camera, {0, 0, 0}));
  const auto pointAt = [&](double u, int branch) {
    const double v = std::atan2(std::cos(u) * d.x + std::sin(u) * d.y, -d.z) + branch * kPi;
    const double reach = major + minor * std::cos(v);
    return NOXMABMathPoint(reach * std::cos(u), reach * std::sin(u), minor * std::sin(v));
  };
  // Nearly side-on, a branch swings round the tube within a tiny turn about the axis: there the steps are halved.
  constexpr double kLongestStep = 0.05;
  std::vector<Polyline> branches(2);
  for (int branch = 0; branch < 2; ++branch) {
    for (int i = 0; i < kClosedFormSteps; ++i) {
      std::vector<double> ends = {kTwoPi * (i + 1) / kClosedFormSteps};
      for (double u = kTwoPi * i / kClosedFormSteps; !ends.empty();) {
        const double next = ends.back();
        if (pointAt(u, branch).DistanceTo(pointAt(next, branch)) > kLongestStep && next - u > 1e-12) {
          ends.push_back((u + next) / 2);
          continue;
        }
        branches[branch].push_back(pointAt(u, branch));
        u = next;
        ends.pop_back();
      }
    }
    branches[branch].push_back(pointAt(kTwoPi, branch));
  }
  // Seen side-on, the whole of the two meridians square to the view is outline.
  if (std::abs(d.z) > 1e-12) return branches;
  for (const double sign : {-1.0, 1.0}) {
    const NOXMABMathVector out = sign * UnitVector(Cross(NOXMABMathK, d));
    Polyline& meridian = branches.emplace_back();
    for (int i = 0; i <= kClosedFormSteps; ++i) {
      const double v = kTwoPi * i / kClosedFormSteps;
      meridian.push_back(NOXMABMathPoint(0, 0, minor * std::sin(v)) + (major + minor * std::cos(v)) * out);
    }
  }
  return branches;
}

/// Where the outline turns back in the view: its tangent runs along the view.
std::vector<NOXMABMathPoint> Cusps(const std::vector<Polyline>& outline, const NOXMABHLRCamera& camera) {
  const NOXMABMathVector d = UnitVector(ToEye(camera, {0, 0, 0}));
  std::vector<NOXMABMathPoint> cusps;
  for (const Polyline& branch : outline) {
    const auto across = [&](std::size_t i) {
      const NOXMABMathVector step = branch[i + 1] - branch[i];
      return step - Dot(step, d) * d;
    };
    for (std::size_t i = 1; i + 1 < branch.size(); ++i) {
      if (Dot(across(i - 1), across(i)) < 0) cusps.push_back(branch[i]);
    }
  }
  return cusps;
}

struct Outline {
  const char* name;
  std::function<void(WalkedScene&)> add;
  NOXMABHLRCamera camera;
  std::function<std::vector<Polyline>(const NOXMABHLRCamera&)> closedForm;
  double radius;
};

void AddModel(WalkedScene& scene, const char* model) {
  for (const ModelBody& body : LoadModel(model).bodies) scene.Add(body.body);
}

std::vector<Outline> Outlines() {
  std::vector<Outline> rows;
  const auto sphere = [](const NOXMABHLRCamera& camera) { return SphereOutline(camera, {0, 0, 0}, 40); };
  const auto addSphere = [](WalkedScene& scene) { AddModel(scene, "sphere"); };
  // Just off the equator the outline passes within a hair of the poles.
  for (const double elevation : {0.0, 0.006, 0.05, 0.18, 1.0, 30.0, 89.9, 90.0}) {
    rows.push_back({"sphere", addSphere, Parallel(EyeAt(0.3, elevation * kDegree, 400)), sphere, 40});
  }
  rows.push_back({"sphere", addSphere, Perspective(EyeAt(0.3, 0.1 * kDegree, 150)), sphere, 40});
  rows.push_back({"sphere", addSphere, Perspective(EyeAt(2, 50 * kDegree, 90)), sphere, 40});

  const auto cylinder = [](const NOXMABHLRCamera& camera) { return Rulings(camera, 25, 70, 0, true); };
  const auto cone = [](const NOXMABHLRCamera& camera) { return Rulings(camera, 30, 70, 70, false); };
  const auto addCylinder = [](WalkedScene& scene) { AddModel(scene, "cylinder"); };
  const auto addCone = [](WalkedScene& scene) { AddModel(scene, "cone"); };
  for (int azimuth = 0; azimuth < 360; azimuth += 15) {
    const double a = azimuth * kDegree;
    rows.push_back({"cylinder", addCylinder, Parallel(EyeAt(a, 0, 300, {0, 0, 35}), {0, 0, 35}), cylinder, 25});
    rows.push_back(
        {"cylinder", addCylinder, Parallel(EyeAt(a, 35 * kDegree, 300, {0, 0, 35}), {0, 0, 35}), cylinder, 25});
    rows.push_back(
        {"cylinder", addCylinder, Perspective(EyeAt(a, 20 * kDegree, 120, {0, 0, 35}), {0, 0, 35}), cylinder, 25});
    rows.push_back({"cone", addCone, Parallel(EyeAt(a, 0, 300, {0, 0, 35}), {0, 0, 35}), cone, 30});
    rows.push_back({"cone", addCone, Parallel(EyeAt(a, 40 * kDegree, 300, {0, 0, 35}), {0, 0, 35}), cone, 30});
    rows.push_back({"cone", addCone, Perspective(EyeAt(a, -30 * kDegree, 150, {0, 0, 35}), {0, 0, 35}), cone, 30});
  }
  // Both rulings lie on the half of the wall with positive y.
  rows.push_back({"narrow cylinder",
                  [](WalkedScene& scene) {
                    scene.Add(ParseModel(Turned({{0, 0}, {10, 0}, {10, 20}, {0, 20}}).text).bodies.front().body);
                  },
                  Perspective({0, 50, 10}, {0, 0, 10}),
                  [](const NOXMABHLRCamera& camera) { return Rulings(camera, 10, 20, 0, true); }, 10});

  const auto torus = [](const NOXMABHLRCamera& camera) { return TorusOutline(camera, 35, 12); };
  const auto addTorus = [](WalkedScene& scene) { AddModel(scene, "torus"); };
  for (const double elevation : {0.0, 10.0, 20.0, 35.0, 60.0}) {
    rows.push_back({"torus", addTorus, Parallel(EyeAt(0.4, elevation * kDegree, 400)), torus, 12});
  }
  return rows;
}

TEST(SilhouettesTest, FollowTheirClosedForms) {
  for (const Outline& row : Outlines()) {
    SCOPED_TRACE(::testing::Message() << row.name << " seen from " << row.camera.eye.x << ' ' << row.camera.eye.y << ' '
                                      << row.camera.eye.z
                                      << (row.camera.kind == ProjectionKind::kPerspective ? " in perspective" : ""));
    WalkedScene scene;
    row.add(scene);
    const ProjectedScene projected(scene, row.camera);
    const std::vector<Polyline> found = SilhouettePolylines(projected.Model());
    const std::vector<Polyline> truth = row.closedForm(row.camera);
    ExpectSameCurves(found, truth, 3e-3 * row.radius);
  }
}

// Within a degree or so of side-on, the two branches of the outline pass close by each other at saddles of the
// silhouette function on the ridges of the tube, without meeting there. Where they swing round the tube they still
// stray from their closed form by up to 1.5 % of its radius, five times as much as in other views.
TEST(SilhouettesTest, TorusNearlySideOnPassesItsSaddlesBy) {
  for (const double elevation : {-1.0, -0.2, 0.03, 0.1, 0.34, 0.6}) {
    SCOPED_TRACE(::testing::Message() << "seen from " << elevation << " degrees up");
    const NOXMABHLRCamera camera = Parallel(EyeAt(0.4, elevation * kDegree, 400));
    WalkedScene scene;
    AddModel(scene, "torus");
    const ProjectedScene projected(scene, camera);
    const std::vector<Polyline> found = SilhouettePolylines(projected.Model());
    const std::vector<Polyline> truth = TorusOutline(camera, 35, 12);
    ExpectSameCurves(found, truth, 2e-2 * 12);
  }
}

TEST(SilhouettesTest, TorusTurnsBackAtItsCusps) {
  int viewsWithFour = 0;
  for (const double elevation : {10.0, 20.0, 35.0, 60.0}) {
    SCOPED_TRACE(::testing::Message() << "seen from " << elevation << " degrees up");
    const NOXMABHLRCamera camera = Parallel(EyeAt(0.4, elevation * kDegree, 400));
    const std::vector<NOXMABMathPoint> truth = Cusps(TorusOutline(camera, 35, 12), camera);
    viewsWithFour += truth.size() == 4;

    WalkedScene scene;
    AddModel(scene, "torus");
    const ProjectedScene projected(scene, camera);
    const auto inView = [&](const NOXMABMathPoint& point) { return Flat(projected.View().Project(point)); };
    std::set<const NOXcNode*> cusps;
    for (const NOXcNode& node : projected.Model().Nodes()) {
      if (!node.IsCusp() || !cusps.insert(&node).second) continue;
      // In the view a cusp is sharp; along the view it is not.
      double nearest = 1e300;
      for (const NOXMABMathPoint& point : truth)
        nearest = std::min(nearest, inView(point).DistanceTo(inView(node.point)));
      EXPECT_LT(nearest, 3e-3 * 12);
    }
    EXPECT_EQ(cusps.size(), truth.size());
  }
  EXPECT_GT(viewsWithFour, 0);
}

/// A ring about z of outer radius 50 and bore 39, 20 high, with a groove in its bore: a torus of radii 34 and 8.25,
/// which meets the bore at z = +-6.56.
constexpr double kTubeMiddle = 34;
constexpr double kTubeRadius = 8.25;
constexpr double kBore = 39;

std::string GroovedRing() {
  const double grooveTop = std::sqrt(Square(kTubeRadius) - Square(kBore - kTubeMiddle));
  const struct {
    double radius;
    double z;
  } kCircles[] = {{50, 10}, {50, -10}, {kBore, 10}, {kBore, -10}, {kBore, grooveTop}, {kBore, -grooveTop}};
  std::ostringstream text;
  text.precision(17);
  text << "body solid";
  for (int i = 0; i < 6; ++i) text << " vertex " << i + 1 << ' ' << kCircles[i].radius << " 0 " << kCircles[i].z;
  for (int i = 0; i < 6; ++i) {
    text << " edge " << i + 1 << ' ' << i + 1 << ' ' << i + 1 << " ellipse 0 " << kTwoPi << " 0 0 " << kCircles[i].z
         << " 0 0 1 " << kCircles[i].radius << " 0 0 1";
  }
  text << " face forward cone 0 0 -10 0 0 1 50 0 0 1 0 loop -1 loop 2"
       << " face forward plane 0 0 10 0 0 1 1 0 0 loop 1 loop -3"
       << " face reversed plane 0 0 -10 0 0 1 1 0 0 loop -2 loop 4"
       << " face reversed cone 0 0 -10 0 0 1 39 0 0 1 0 loop -5 loop 3"
       << " face reversed cone 0 0 -10 0 0 1 39 0 0 1 0 loop 6 loop -4"
       << " face reversed torus 0 0 0 0 0 1 1 0 0 " << kTubeMiddle << ' ' << kTubeRadius << " loop 5 loop -6";
  return text.str();
}

/// The silhouettes of the model's tori, each stretch as a polyline.
std::vector<Polyline> TorusSilhouettes(const NOXcHmodel& model) {
  std::vector<Polyline> polylines;
  for (const NOXcHedge& edge : model.Edges()) {
    if (!edge.IsSilhouette() || edge.silhouetteFace->SpecType() != SurfaceSpecType::kTorus) continue;
    for (const NOXcSedge& stretch : edge.Stretches()) {
      Polyline& polyline = polylines.emplace_back();
      for (int i = 0; i <= 96; ++i) polyline.push_back(edge.PointAt(stretch.ParamAtRatio(i / 96.0)));
    }
  }
  return polylines;
}

/// The runs of the polylines that lie at least `radius` from the z axis.
std::vector<Polyline> Beyond(const std::vector<Polyline>& lines, double radius) {
  std::vector<Polyline> runs;
  for (const Polyline& line : lines) {
    bool isInRun = false;
    for (const NOXMABMathPoint& point : line) {
      if (std::hypot(point.x, point.y) < radius) {
        isInRun = false;
        continue;
      }
      if (!isInRun) runs.emplace_back();
      runs.back().push_back(point);
      isInRun = true;
    }
  }
  return runs;
}

// Seen from 37.25 degrees below the ring's plane, the groove's outline runs round the groove but for a short arc, of
// about 7 degrees, where it passes over the circle in which the groove meets the bore and back. The ring is drawn at
// half its size, where that circle's pieces are 11 degrees long at the sag, so that both crossings fall within one
// piece, whose ends lie on the same side of the silhouette, or one of which lies on it.
TEST(SilhouettesTest, GroovesOutlineBarelyCrossingItsRim) {
  constexpr double kScale = 0.5;
  // A fifth of the sag of the motor's settings in these tests, half of which a traced outline may stray by.
  constexpr double kStray = 0.02;
  for (int azimuth = 0; azimuth <= 30; azimuth += 2) {
    SCOPED_TRACE(::testing::Message() << "seen from azimuth " << azimuth);
    const NOXMABHLRCamera camera = Parallel(EyeAt(azimuth * kDegree, -37.25 * kDegree, 400));
    const Model ring = ParseModel(GroovedRing());
    WalkedScene scene;
    scene.Add(ring.bodies.front().body, scale_transf(kScale));
    const ProjectedScene projected(scene, camera);
    std::vector<Polyline> truth = Beyond(TorusOutline(camera, kTubeMiddle, kTubeRadius), kBore);
    ASSERT_FALSE(truth.empty());
    for (Polyline& line : truth) {
      for (NOXMABMathPoint& point : line) point = {kScale * point.x, kScale * point.y, kScale * point.z};
    }
    ExpectSameCurves(TorusSilhouettes(projected.Model()), truth, kStray);
  }
}

/// A surface that evaluates as the kernel's does, but tells which of its isolines are straight, as the kernel's
/// adaptors never do.
class RuledSurface : public ForwardingSurface {
 public:
  using ForwardingSurface::ForwardingSurface;
};

struct ParamBox {
  NOXMABMath2DPoint low{1e300, 1e300};
  NOXMABMath2DPoint high{-1e300, -1e300};
};

/// The box of the ends of the pcurves of the face.
ParamBox BoxOfFace(const NOXMABHLRFace& face) {
  ParamBox box;
  for (const NOXMABHLRLoop& loop : face.GetLoops()) {
    for (const NOXMABHLRRingNode& coedge : loop.GetCoedges()) {
      if (!coedge.pcurve) continue;
      for (const NOXMABCrvParam& end : {coedge.pcurve->GetLimits().GetLow(), coedge.pcurve->GetLimits().GetHigh()}) {
        const NOXMABMath2DPoint uv = coedge.pcurve->EvalPoint(end).GetParams();
        for (int axis = 0; axis < 2; ++axis) {
          box.low[axis] = std::min(box.low[axis], uv[axis]);
          box.high[axis] = std::max(box.high[axis], uv[axis]);
        }
      }
    }
  }
  return box;
}

/// Whether the surface runs straight along the parameter `axis` over the face's box.
bool IsStraightAlong(const NOXMABHLRSurface& surface, const ParamBox& box, int axis) {
  for (const double across : {0.1, 0.5, 0.9}) {
    NOXMABMath2DPoint low(box.low.x + across * (box.high.x - box.low.x), box.low.y + across * (box.high.y - box.low.y));
    NOXMABMath2DPoint high = low;
    low[axis] = box.low[axis];
    high[axis] = box.high[axis];
    const NOXMABMathPoint a = surface.EvalPoint({low, surface.GetParamRef()});
    const NOXMABMathPoint b = surface.EvalPoint({high, surface.GetParamRef()});
    const NOXMABMathPoint middle = surface.EvalPoint({low + 0.5 * (high - low), surface.GetParamRef()});
    if (middle.DistanceTo(a + 0.5 * (b - a)) > 1e-9) return false;
  }
  return true;
}

/// Puts a ruled surface under every curved face of the scene that is straight along one of its parameters.
std::vector<std::unique_ptr<RuledSurface>> MakeFacesRuled(WalkedScene& scene) {
  std::vector<std::unique_ptr<RuledSurface>> made;
  for (int i = 0; i < scene.Entities().GetCount(); ++i) {
    for (NOXMABHLRFace& face : scene.Entity(i).GetFaces()) {
      const NOXMABHLRSurface* surface = face.GetSurface();
      if (!surface || surface->GetSpecType() == SurfaceSpecType::kPlane) continue;
      const ParamBox box = BoxOfFace(face);
      const NOXMABHLRSurface::UVFlags flags{IsStraightAlong(*surface, box, 0), IsStraightAlong(*surface, box, 1)};
      if (!flags.isLinearInU && !flags.isLinearInV) continue;
      made.push_back(std::make_unique<RuledSurface>(*surface, flags));
      face.Init(made.back().get(), face.GetStoredSense(), face.GetOrientationField());
    }
  }
  return made;
}

TEST(SilhouettesTest, FollowTheRulingsOfRuledSurfaces) {
  int ruled = 0;
  for (const Outline& row : Outlines()) {
    if (std::string(row.name).find("cylinder") == std::string::npos && std::string(row.name) != "cone") continue;
    SCOPED_TRACE(::testing::Message() << row.name << " seen from " << row.camera.eye.x << ' ' << row.camera.eye.y << ' '
                                      << row.camera.eye.z
                                      << (row.camera.kind == ProjectionKind::kPerspective ? " in perspective" : ""));
    WalkedScene scene;
    row.add(scene);
    const auto surfaces = MakeFacesRuled(scene);
    ruled += !surfaces.empty();
    const ProjectedScene projected(scene, row.camera);
    const std::vector<Polyline> found = SilhouettePolylines(projected.Model());
    const std::vector<Polyline> truth = row.closedForm(row.camera);
    ExpectSameCurves(found, truth, 3e-3 * row.radius);
  }
  EXPECT_GT(ruled, 100);
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

/// A grid edge on which the sign does not change has no root: its middle stands in, and only a raised trace says so.
/// A grid that has sampled no face has no parameters to give.
TEST(SilhouettesTest, GridEdgesWithoutSignChangeGiveTheirMiddle) {
  EXPECT_RAISES_INTERNAL_ERROR(IsolineGrid().RootOnGridEdge({{0, 0}, kU}));

  WalkedScene scene;
  AddModel(scene, "sphere");
  const ProjectedScene projected(scene, Parallel(EyeAt(0.3, 30 * kDegree, 400)));
  NOXcHface* sphere =
      projected.Model().Faces().Find([](const NOXcHface& face) { return face.SpecType() == SurfaceSpecType::kSphere; });
  ASSERT_NE(sphere, nullptr);
  FaceSilhouettes found(*sphere);
  IsolineGrid grid;
  ASSERT_TRUE(grid.EvaluateGrid(found));

  const MotorTrace saved = motorTrace;
  for (const int level : {1, 2}) {
    std::ostringstream stream;
    motorTrace.stream = &stream;
    motorTrace.Level(TraceTopic::kSilhouettes) = level;
    int withoutRoot = 0;
    for (GridNode node{}; node[kV] < grid.Counts()[kV]; ++node[kV]) {
      for (node[kU] = 0; node[kU] < grid.Counts()[kU]; ++node[kU]) {
        for (const int axis : {kU, kV}) {
          const GridEdge edge{node, axis};
          if (edge.End()[axis] == grid.Counts()[axis]) continue;
          const NOXMABSurParam root = grid.RootOnGridEdge(edge);
          if (grid.ValueAt(edge.start) * grid.ValueAt(edge.End()) < 0) {
            EXPECT_LT(std::abs(sphere->SilhouetteFunction(root)), kDotTolerance);
            continue;
          }
          ++withoutRoot;
          const NOXMABMath2DPoint a = grid.ParamAt(edge.start).GetParams();
          const NOXMABMath2DPoint b = grid.ParamAt(edge.End()).GetParams();
          EXPECT_TRUE(IsNear(root.GetParams(), a + 0.5 * (b - a), 1e-12));
        }
      }
    }
    EXPECT_GT(withoutRoot, 10);
    EXPECT_EQ(CountOf(stream.str(), "A position on the silhouette can't be found on the face \n"),
              level == 2 ? withoutRoot : 0);
  }
  motorTrace = saved;
}

}  // namespace
