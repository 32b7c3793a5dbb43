/*
 * Checks the hatch lines made on planar faces: parallel lines at a fixed spacing through a start
 * point, cut to the stretches inside the face. The expected regions are written independently as
 * signed depth functions, and ExpectExactlyTheLattice compares them with the stretches in both
 * directions. Further tests cover placed bodies, refused input, kernel errors, the cache kept as
 * attributes on the face, and the variant that keeps the stretches visible in a view. Hatch and
 * HatchError wrap the call and release its array, so most tests handle plain vectors or error
 * numbers. Several tests compare the saved text of the bodies before and after, since hatching
 * must leave the model unchanged.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <utility>

#include "PublicInterfaces/attrib_tavik_hatch_lines.h"
#include "PublicInterfaces/tavik_api.h"
#include "binding/hatch/hatch_lines.h"
#include "host/entity/attrib.h"
#include "host/entity/copy.h"
#include "host/geometry/analytic_curves.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/services/options.h"
#include "host/topology/builder.h"
#include "host/topology/editing.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

// One piece of a hatch line. The calls return a flat array in which stretch i has its ends at 2i
// and 2i + 1, so count is the number of stretches and not of points.
struct Stretch {
  NOXposition start;
  NOXposition end;
};

/// The hatch, or nothing when the call fails.
std::vector<Stretch> Hatch(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start) {
  int count = -1;
  NOXposition* points = nullptr;
  const outcome result = api_create_hatch_lines(face, NOXunit_vector(normal), spacing, start, 0, count, points);
  EXPECT_TRUE(result.ok()) << find_err_ident(result.error_number());
  std::vector<Stretch> stretches;
  // The loop tests the outcome too, so a failed call gives an empty vector whatever it left in
  // count. The array belongs to the caller and is released on both paths; delete[] on null does
  // nothing.
  for (int i = 0; result.ok() && i < count; ++i) stretches.push_back({points[2 * i], points[2 * i + 1]});
  delete[] points;
  return stretches;
}

// Makes the same call as Hatch but records no test failure, so that tests can expect an error and
// compare its number.
int HatchError(FACE* face, const NOXvector& normal, double spacing, const NOXposition& start) {
  int count = -1;
  NOXposition* points = nullptr;
  const outcome result = api_create_hatch_lines(face, NOXunit_vector(normal), spacing, start, 0, count, points);
  delete[] points;
  return result.error_number();
}

/// The planar face of the body through the point, with the normal.
FACE* PlanarFace(BODY* body, const NOXposition& on, const NOXvector& normal) {
  // The equation is read from the face's geometry without the transform of the body, so callers
  // pass the point and normal in the body's own coordinates even for a placed body. The point is
  // tested against the unbounded plane, not the face's outline, and the zero cross product accepts
  // the opposite normal too. The first match wins.
  for (FACE* face : members_of<FACE>(body, get_faces)) {
    const auto* flat = dynamic_cast<const plane*>(&face->geometry()->equation());
    if (flat && std::abs(dot(on - flat->root, flat->normal)) < 1e-9 && same_vector(cross(flat->normal, normal), {})) {
      return face;
    }
  }
  ADD_FAILURE() << "no such face";
  return nullptr;
}

/// A sheet of one planar face in z = 0: a polygon, perhaps with round holes.
struct Hole {
  NOXposition centre;
  double radius;
};
FACE* PolygonSheet(const std::vector<NOXposition>& corners, const std::vector<Hole>& holes = {}) {
  BodyBuilder builder;
  FACE* const face =
      builder.add_face(std::make_shared<plane>(NOXposition(), NOXunit_vector(0, 0, 1), NOXvector(1, 0, 0)));
  std::vector<VERTEX*> vertices;
  vertices.reserve(corners.size());
  for (const NOXposition& corner : corners) vertices.push_back(builder.add_vertex(corner));
  std::vector<EdgeUse> outline;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The modulo joins the last corner back to the first, closing the outline. The callers list
    // the corners counterclockwise as seen from +z.
    outline.push_back({builder.add_line(vertices[i], vertices[(i + 1) % vertices.size()])});
  }
  builder.add_loop(outline);
  for (const Hole& hole : holes) {
    // A round hole is one closed edge, so the same vertex serves as its start and end. The edge is
    // used reversed to make the loop run against the outline, as the boundary of a hole must.
    VERTEX* const on = builder.add_vertex(hole.centre + NOXvector(hole.radius, 0, 0));
    const auto circle = std::make_shared<ellipse>(hole.centre, NOXunit_vector(0, 0, 1), NOXvector(hole.radius, 0, 0));
    const EdgeUse use{builder.add_edge(on, on, circle, {0, circle->param_period()}), Sense::kReversed};
    builder.add_loop(std::span(&use, 1));
  }
  return face;
}

// Truth of the regions: a depth that is positive inside, negative outside, and no larger than the distance to the
// boundary.
using Depth = std::function<double(const NOXposition&)>;

// Projects p onto the line through a and b and clamps the parameter, so that beyond an end the
// distance is to that end. The two points must differ, or the division is 0 / 0.
double SegmentDistance(const NOXposition& p, const NOXposition& a, const NOXposition& b) {
  const NOXvector ab = b - a;
  const double t = std::clamp(dot(p - a, ab) / ab.len_sq(), 0.0, 1.0);
  return distance(p, a + t * ab);
}

// Counts the edges crossed by a ray from p towards +x; an odd number means inside. For the slab
// and p = (10, 10), the edge at x = 40 is crossed and the one at x = 0 is not, so p is inside,
// with a depth of 10.
Depth PolygonDepth(std::vector<NOXposition> corners) {
  return [corners = std::move(corners)](const NOXposition& p) {
    bool inside = false;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const NOXposition &a = corners[i], &b = corners[j];
      // Comparing both ends with the same strict test counts a vertex at the height of p for one
      // side only, so a ray through a corner does not toggle twice by mistake. It also rules out
      // horizontal edges before the division by b.y - a.y.
      if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y())) {
        inside = !inside;
      }
      nearest = std::min(nearest, SegmentDistance(p, a, b));
    }
    return inside ? nearest : -nearest;
  };
}

Depth DiscDepth(const NOXposition& centre, double radius) {
  return [=](const NOXposition& p) { return radius - distance(p, centre); };
}

/// The region minus the holes.
Depth Without(Depth region, std::vector<Depth> holes) {
  return [region = std::move(region), holes = std::move(holes)](const NOXposition& p) {
    // A hole's negated depth is positive outside that hole, so the minimum stays positive only
    // where p is in the region and out of all holes. On the flange at (30, 0, 10) the rim gives
    // 20, the bore 8 and the nearest bolt circle 3, so the depth is 3.
    double depth = region(p);
    for (const Depth& hole : holes) depth = std::min(depth, -hole(p));
    return depth;
  };
}

struct HatchCase {
  const char* name;
  std::function<FACE*()> face;
  Depth depth;
  double area;  ///< 0: the spacing is too coarse to compare.
  // Lies in the plane of the face and points across the lines; its length does not matter, as it
  // is made a unit vector before use.
  NOXvector normal;
  double spacing;
  NOXposition start;
};

// A slab of 40 by 20 with a triangular tip of base 10 and height 10 on its upper side, so the area
// is 800 + 50 = 850.
const std::vector<NOXposition> kSpike = {{0, 0, 0},   {40, 0, 0},  {40, 20, 0}, {25, 20, 0},
                                         {20, 30, 0}, {15, 20, 0}, {0, 20, 0}};
const std::vector<NOXposition> kSlab = {{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}};

FACE* BoxTop() { return PlanarFace(LoadBody("box"), {0, 0, 15}, {0, 0, 1}); }
FACE* CylinderTop() { return PlanarFace(LoadBody("cylinder"), {0, 0, 70}, {0, 0, 1}); }
FACE* FlangePlate() { return PlanarFace(LoadBody("flange"), {0, 0, 10}, {0, 0, 1}); }

// Outer radius 50, bore 22 and six holes of radius 5 centred 38 from the axis. The area is pi *
// (2500 - 484 - 6 * 25) = pi * 1866, the figure used in the table of cases.
Depth FlangeDepth() {
  std::vector<Depth> holes = {DiscDepth({0, 0, 10}, 22)};
  for (int i = 0; i < 6; ++i) {
    const double angle = i * std::numbers::pi / 3;
    holes.push_back(DiscDepth({38 * std::cos(angle), 38 * std::sin(angle), 10}, 5));
  }
  return Without(DiscDepth({0, 0, 10}, 50), holes);
}

const std::vector<HatchCase>& Cases() {
  static const std::vector<HatchCase> cases = {
      {"rectangle",
       BoxTop,
       PolygonDepth({{-40, -25, 15}, {40, -25, 15}, {40, 25, 15}, {-40, 25, 15}}),
       4000,
       {0, 1, 0},
       0.37,
       {3.3, 0.4, 15}},
      {"rectangle, slanted lines",
       BoxTop,
       PolygonDepth({{-40, -25, 15}, {40, -25, 15}, {40, 25, 15}, {-40, 25, 15}}),
       4000,
       {0.6, -0.8, 0},
       0.41,
       {-40, -25, 15}},
      {"rectangle, from 1000 along the lines",
       BoxTop,
       PolygonDepth({{-40, -25, 15}, {40, -25, 15}, {40, 25, 15}, {-40, 25, 15}}),
       4000,
       {0, 1, 0},
       0.37,
       {1003.3, 0.4, 15}},
      {"rectangle, from 1000 across the lines",
       BoxTop,
       PolygonDepth({{-40, -25, 15}, {40, -25, 15}, {40, 25, 15}, {-40, 25, 15}}),
       4000,
       {0, 1, 0},
       0.37,
       {3.3, 1000.4, 15}},
      {"rectangle, spacing above half its width",
       BoxTop,
       PolygonDepth({{-40, -25, 15}, {40, -25, 15}, {40, 25, 15}, {-40, 25, 15}}),
       0,
       {0, 1, 0},
       30,
       {0, -54, 15}},
      {"disc, from its middle",
       CylinderTop,
       DiscDepth({0, 0, 70}, 25),
       std::numbers::pi * 625,
       {0.6, 0.8, 0},
       0.3,
       {0, 0, 70}},
      {"plate of the flange", FlangePlate, FlangeDepth(), std::numbers::pi * 1866, {1, 0, 0}, 0.25, {5, 5, 10}},
      {"concave face, through its vertices",
       [] { return PolygonSheet(kSpike); },
       PolygonDepth(kSpike),
       850,
       {std::sqrt(0.5), std::sqrt(0.5), 0},
       0.25 * std::sqrt(0.5),
       {20, 30, 0}},
      {"concave face, touched first at its tip",
       [] { return PolygonSheet(kSpike); },
       PolygonDepth(kSpike),
       0,
       {std::sqrt(0.5), std::sqrt(0.5), 0},
       3,
       {20, 30, 0}},
      {"tangent to a hole",
       [] {
         // The hole spans y from 5 to 15, so with a spacing of 5 the lines at y = 5 and y = 15
         // touch it at x = 30, and the line at y = 10 runs through its centre. The lines at y = 0
         // and y = 20 lie along the outline.
         return PolygonSheet(kSlab, {{{30, 10, 0}, 5}});
       },
       Without(PolygonDepth(kSlab), {DiscDepth({30, 10, 0}, 5)}),
       0,
       {0, 1, 0},
       5,
       {0, 15, 0}},
  };
  return cases;
}

/// Every stretch lies in the face on a line of the lattice, and every point of a lattice line that lies in the face
/// is on a stretch of that line.
void ExpectExactlyTheLattice(const HatchCase& c, const std::vector<Stretch>& stretches) {
  const NOXunit_vector n(c.normal);
  const NOXunit_vector along(cross(NOXvector(0, 0, 1), n));
  // The signed number of spacings from the start to p, which is a whole number for points on the
  // lattice. With start y = 15 and spacing 5, a point at y = 5 gives -2.
  const auto lineOf = [&](const NOXposition& p) { return dot(p - c.start, n) / c.spacing; };
  for (const auto& [a, b] : stretches) {
    const double k = lineOf(a);
    EXPECT_NEAR(k, std::round(k), 1e-6);
    EXPECT_NEAR(lineOf(b), k, 1e-6);
    // Points between the ends are tested as well, so a stretch that bridges a notch or a hole is
    // caught even when both its ends are on the boundary. The small negative bound lets the ends
    // lie on the boundary itself.
    for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) EXPECT_GT(c.depth(interpolate(f, a, b)), -1e-6);
  }
  // Sample every line of the lattice that comes near the face, away from its boundary.
  constexpr double kStep = 0.173, kMargin = 1e-3, kReach = 60;
  // All faces lie near the z axis.
  const double nearest = std::round(lineOf(NOXposition(0, 0, c.start.z())));
  // The loop is centred on the line nearest the z axis, not on the start, which may be far away.
  // With start y = 1000.4 and spacing 0.37, nearest is -2704 and the loop covers 163 lines to
  // either side.
  for (double k = nearest - std::ceil(kReach / c.spacing); k <= nearest + std::ceil(kReach / c.spacing); ++k) {
    const NOXposition root = c.start + k * c.spacing * n;
    // Slides the root along its line to the point nearest the z axis, so a start 1000 units along
    // the line still samples the face. From there a reach of 60 covers all the faces in the table,
    // whose farthest points are 50 from the axis.
    const NOXposition middle = root - dot(root - NOXposition(0, 0, c.start.z()), along) * along;
    const double line = k;
    for (double s = -kReach; s <= kReach; s += kStep) {
      const NOXposition q = middle + s * along;
      const double depth = c.depth(q);
      // Close to the boundary, rounding decides whether a sample is covered, so such samples say
      // nothing.
      if (std::abs(depth) < kMargin) continue;
      const bool covered = std::ranges::any_of(stretches, [&](const Stretch& stretch) {
        if (std::abs(lineOf(stretch.start) - line) > 1e-6) return false;
        const double t = dot(q - stretch.start, stretch.end - stretch.start) / (stretch.end - stretch.start).len_sq();
        return t >= -1e-9 && t <= 1 + 1e-9;
      });
      // Works both ways: a sample inside the face without a stretch fails, and so does a stretch
      // over a sample outside. The assertion ends the helper at the first mismatch, which avoids
      // thousands of repeated messages.
      ASSERT_EQ(covered, depth > 0) << "line " << line << " at " << s;
    }
  }
}

TEST(Hatch, HoldsExactlyTheStretchesOfTheLatticeInsideTheFace) {
  for (const HatchCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<Stretch> stretches = Hatch(c.face(), c.normal, c.spacing, c.start);
    ASSERT_FALSE(stretches.empty());
    ExpectExactlyTheLattice(c, stretches);
    if (c.area == 0) continue;
    double length = 0;
    for (const auto& [a, b] : stretches) length += distance(a, b);
    // Each line stands for a strip one spacing wide, so total length times spacing approximates
    // the area. In the first case 135 lines of length 80 at 0.37 give 3996 against 4000, within
    // the one percent allowed.
    EXPECT_NEAR(length * c.spacing, c.area, 0.01 * c.area);
  }
}

// Moves the stretches of a by the transform, then looks for each of them in b. The order of the
// stretches is ignored but their direction counts, so a stretch with its ends swapped does not
// match.
bool SameStretches(std::vector<Stretch> a, std::vector<Stretch> b, const NOXtransf& moved = {}) {
  if (a.size() != b.size()) return false;
  for (Stretch& stretch : a) stretch = {stretch.start * moved, stretch.end * moved};
  return std::ranges::all_of(a, [&](const Stretch& one) {
    return std::ranges::any_of(b, [&](const Stretch& other) {
      return same_point(one.start, other.start, 1e-7) && same_point(one.end, other.end, 1e-7);
    });
  });
}

TEST(Hatch, ALineThatTouchesAHoleEndsAStretchThere) {
  FACE* const face = PolygonSheet(kSlab, {{{30, 10, 0}, 5}});
  std::vector<Stretch> touching;
  for (const Stretch& stretch : Hatch(face, {0, 1, 0}, 5, {0, 15, 0})) {
    if (std::abs(stretch.start.y() - 15) < 1e-9) touching.push_back(stretch);
  }
  // Either direction along the line is accepted, but it must be the same for both stretches. One
  // stretch from 0 to 40 would fail: the touching point (30, 15) has to be an end.
  EXPECT_TRUE(SameStretches(touching, {{{0, 15, 0}, {30, 15, 0}}, {{30, 15, 0}, {40, 15, 0}}}) ||
              SameStretches(touching, {{{30, 15, 0}, {0, 15, 0}}, {{40, 15, 0}, {30, 15, 0}}}));
}

TEST(Hatch, FollowsTheTransformOfTheFacesBody) {
  const NOXtransf placement = rotate_transf(0.9, {1, -2, 3}) * translate_transf({70, -30, 12});
  BODY* const placed = LoadBody("flange");
  placed->set_transform(new TRANSFORM(placement));
  const NOXvector normal(1, 0, 0);
  const NOXposition start(5.1, 5, 10);  // Off the tangents of the holes, where a rounding moves an end far.
  // The face is looked up in the body's own coordinates, whereas the normal and the start go to
  // the hatch call already placed. The result must equal the unplaced hatch moved by the same
  // transform.
  const std::vector<Stretch> moved =
      Hatch(PlanarFace(placed, {0, 0, 10}, {0, 0, 1}), normal * placement, 0.5, start * placement);
  EXPECT_TRUE(SameStretches(Hatch(FlangePlate(), normal, 0.5, start), moved, placement));
}

TEST(Hatch, LeavesTheModelAsItWas) {
  BODY* const flange = LoadBody("flange");
  BODY* const placed = LoadBody("box");
  placed->set_transform(new TRANSFORM(translate_transf({0, 0, 100})));
  for (BODY* body : {flange, placed}) {
    const std::string before = SavedText({body});
    FACE* const face = PlanarFace(body, body == flange ? NOXposition(0, 0, 10) : NOXposition(0, 0, 15), {0, 0, 1});
    // The box was lifted by 100, so its top at 15 in body coordinates is at 115 for the start
    // point.
    const NOXposition start = body == flange ? NOXposition(0, 0, 10) : NOXposition(0, 0, 115);
    EXPECT_FALSE(Hatch(face, {1, 0, 0}, 0.7, start).empty());
    // A start one unit above the plane is refused. Comparing the text after this call covers the
    // failing path as well as the successful one.
    EXPECT_EQ(HatchError(face, {1, 0, 0}, 0.7, start + NOXvector(0, 0, 1)),
              tavik_error_number(TavikMessage::kIncorrectHatchlineInput));
    EXPECT_EQ(SavedText({body}), before);
  }
}

TEST(Hatch, RefusesInputThatGivesNoLattice) {
  FACE* const face = BoxTop();
  const int bad = tavik_error_number(TavikMessage::kIncorrectHatchlineInput);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Each row spoils one input and leaves the others usable. A spacing of 1e-8 across the top's 50
  // units would need 5e9 lines, more than the 2147483647 a 32-bit int holds.
  const struct {
    const char* name;
    NOXvector normal;
    double spacing;
    NOXposition start;
  } kCases[] = {
      {"no spacing", {0, 1, 0}, 0, {0, 0, 15}},
      {"negative spacing", {0, 1, 0}, -1, {0, 0, 15}},
      {"spacing not a number", {0, 1, 0}, std::numeric_limits<double>::quiet_NaN(), {0, 0, 15}},
      {"endless spacing", {0, 1, 0}, kInfinity, {0, 0, 15}},
      {"more lines than an int counts", {0, 1, 0}, 1e-8, {0, 0, 15}},
      {"start off the plane", {0, 1, 0}, 1, {0, 0, 15.001}},
      {"normal out of the plane", {0, 1, 1e-6}, 1, {0, 0, 15}},
      {"start not finite", {0, 1, 0}, 1, {kInfinity, 0, 15}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HatchError(face, c.normal, c.spacing, c.start), bad);
  }
  // Not planar: no hatch, and no input error.
  FACE* const side = members_of<FACE>(LoadBody("cylinder"), get_faces)[0];
  // Guards the assumption that the first face of the cylinder is its curved side; with a flat cap
  // the next check would test something else.
  ASSERT_FALSE(is_PLANE(side->geometry()));
  EXPECT_EQ(HatchError(side, {0, 1, 0}, 1, {0, 0, 0}), api_error_number(ApiError::kFailed));
}

TEST(Hatch, AKernelErrorOnTheWayFailsTheCall) {
  // A placement that shrinks the body to a point leaves its face no plane.
  BODY* const sheared = LoadBody("box");
  sheared->set_transform(new TRANSFORM(NOXtransf(NOXmatrix(), {}, 0)));
  // The lookup still finds the top, because it reads the geometry without the body's transform.
  FACE* const face = PlanarFace(sheared, {0, 0, 15}, {0, 0, 1});
  int count = -1;
  NOXposition* points = nullptr;
  // The inner function reports the failure as 0 with no array, while the API call turns it into an
  // error number.
  EXPECT_EQ(sg_create_hatch_lines(face, NOXunit_vector(1, 0, 0), 1, {0, 0, 15}, 0, count, points), 0);
  EXPECT_EQ(points, nullptr);
  EXPECT_EQ(HatchError(face, {1, 0, 0}, 1, {0, 0, 15}), api_error_number(ApiError::kFailed));
}

TEST(Hatch, TheCacheAnswersTheSameKeyUntilTheBodyMoves) {
  // A named object, so it lives to the end of the test and not just to the end of this statement.
  const PushedOption cached("tavik_cache_hatch", 1);
  BODY* const body = LoadBody("flange");
  FACE* const face = PlanarFace(body, {0, 0, 10}, {0, 0, 1});
  const NOXvector normal(1, 0, 0);
  const std::vector<Stretch> first = Hatch(face, normal, 0.5, {5, 5, 10});
  ASSERT_NE(ATTRIB_TAVIK_HATCH_LINES::attrib(face, NOXunit_vector(normal), 0.5, {5, 5, 10}), nullptr);

  // A key within the tolerance finds the stored lines exactly; a computation would move them.
  const NOXvector nearNormal(1, 4e-7, 0);
  const NOXposition nearStart(5, 5 + 4e-7, 10);
  const std::vector<Stretch> again = Hatch(face, nearNormal, 0.5, nearStart);
  ASSERT_EQ(again.size(), first.size());
  // Exact equality is what shows that the stored lines were used. A normal tilted by 4e-7 would
  // shift a computed end at y = 45, 40 above the start, by about 1.6e-5 in x.
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].start.x(), first[i].start.x());

  // Any other spacing is another entry.
  Hatch(face, normal, std::nextafter(0.5, 1.0), {5, 5, 10});
  int entries = 0;
  for (auto* found = find_attrib<ATTRIB_TAVIK_HATCH_LINES>(face); found; found = find_next_attrib(found)) ++entries;
  // One entry for the first key, which also answered the nearby one, and one for the next
  // representable spacing. The spacing is thus matched without the tolerance given to normal and
  // start.
  EXPECT_EQ(entries, 2);

  // A copy of the face keeps no lines.
  ENTITY* copy = nullptr;
  ASSERT_TRUE(api_copy_entity(face, copy).ok());
  int count = 0;
  NOXposition* points = nullptr;
  // The attribute does come along with the copy, yet the lookup with the same key must find
  // nothing in it.
  EXPECT_NE(find_attrib<ATTRIB_TAVIK_HATCH_LINES>(copy), nullptr);
  EXPECT_EQ(hatch_lines_from_cache(static_cast<FACE*>(copy), NOXunit_vector(normal), 0.5, {5, 5, 10}, count, points),
            0);

  // Moving the body changes where the lines should be, so the entries on its faces must go.
  ASSERT_TRUE(api_change_body_trans(body, new TRANSFORM(translate_transf({1, 2, 3}))).ok());
  EXPECT_EQ(find_attrib<ATTRIB_TAVIK_HATCH_LINES>(face), nullptr);
}

// Each key is made once, whether it gives lines or none, and a copy of the face answers neither.
TEST(Hatch, TheCacheHoldsOneEntryForEachKey) {
  const PushedOption cached("tavik_cache_hatch", 1);
  struct Case {
    const char* name;
    double spacing;
    NOXposition start;
    std::size_t lines;
  };
  // The top is x in [-40, 40], y in [-25, 25]; the lines run along x, ten of them at y = 2.5 + 5k inside it. A start
  // 1,000 off the face with a spacing larger than that gives no line on it.
  constexpr double kFarSpacing = 1e4;
  // In the second row the lines nearest the top are at y = 1000 and y = -9000, both outside [-25,
  // 25].
  const Case kCases[] = {{"lines", 5, {0, 2.5, 15}, 10}, {"no line", kFarSpacing, {0, 1000, 15}, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FACE* const face = BoxTop();
    const NOXunit_vector normal(0, 1, 0);
    for (int call = 0; call < 3; ++call) EXPECT_EQ(Hatch(face, normal, c.spacing, c.start).size(), c.lines);
    int entries = 0;
    for (auto* found = find_attrib<ATTRIB_TAVIK_HATCH_LINES>(face); found; found = find_next_attrib(found)) ++entries;
    EXPECT_EQ(entries, 1);
    const auto* const entry = ATTRIB_TAVIK_HATCH_LINES::attrib(face, normal, c.spacing, c.start);
    ASSERT_NE(entry, nullptr);
    // An empty hatch is stored too, with a count of 0; otherwise such a face would be computed
    // anew on each call.
    EXPECT_EQ(entry->hatch_count(), static_cast<int>(c.lines));

    ENTITY* copy = nullptr;
    ASSERT_TRUE(api_copy_entity(face, copy).ok());
    EXPECT_NE(find_attrib<ATTRIB_TAVIK_HATCH_LINES>(copy), nullptr);
    EXPECT_EQ(ATTRIB_TAVIK_HATCH_LINES::attrib(copy, normal, c.spacing, c.start), nullptr);
  }
}

TEST(Hatch, TheCacheGoesWithASplitOrOtherGeometryOfTheFace) {
  const PushedOption cached("tavik_cache_hatch", 1);
  const auto entry = [](FACE* face) { return find_attrib<ATTRIB_TAVIK_HATCH_LINES>(face); };
  FACE* const face = BoxTop();
  Hatch(face, {0, 1, 0}, 1, {0, 0, 15});
  ASSERT_NE(entry(face), nullptr);
  // Announcing the surface the face already has must keep the entry; the plane at z = 16 below is
  // a different surface and must drop it.
  check_outcome(InApiFrame([&] { replace_geometry_attrib(face, face->geometry()); }));
  EXPECT_NE(entry(face), nullptr) << "the same surface";
  auto* const other =
      new SURFACE(std::make_shared<plane>(NOXposition(0, 0, 16), NOXunit_vector(0, 0, 1), NOXvector(1, 0, 0)));
  check_outcome(InApiFrame([&] { replace_geometry_attrib(face, other); }));
  EXPECT_EQ(entry(face), nullptr);

  // Fills the cache again for the split. The start at z = 15 relies on the call above having left
  // the face's own surface in place, since a start off the plane is refused.
  Hatch(face, {0, 1, 0}, 1, {0, 0, 15});
  ASSERT_NE(entry(face), nullptr);
  check_outcome(InApiFrame([&] { split_attrib(face, BoxTop()); }));
  EXPECT_EQ(entry(face), nullptr);
}

TEST(Hatch, TheCacheStaysOffUnlessAskedFor) {
  FACE* const face = BoxTop();
  Hatch(face, {0, 1, 0}, 1, {0, 0, 15});
  EXPECT_EQ(find_attrib<ATTRIB_TAVIK_HATCH_LINES>(face), nullptr);
}

/// A sheet in z = 0, seen from above, behind a box that spans it in y between x = 5 and x = 85.
TEST(Hatch, InTheViewHoldsTheVisibleStretchesOnly) {
  FACE* const sheet = PolygonSheet({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {0, 40, 0}});
  BODY* const occluder = LoadBody("box");                                  // [-40, 40] x [-25, 25] x [-15, 15]
  occluder->set_transform(new TRANSFORM(translate_transf({45, 20, 40})));  // x in [5, 85], y in [-5, 45].
  const ENTITY_LIST bodies = {get_owning_body(sheet), occluder};
  const NOXposition eye(50, 20, 500), target(50, 20, 0);
  ENTITY_LIST results;  // The computation's own changes to the bodies come first.
  ASSERT_TRUE(api_tavik_compute(bodies, 0, eye, target, 0, results).ok());
  // The results are removed before the text is saved, so the comparison at the end concerns the
  // hatch call alone.
  for (ENTITY* entity : results) check_outcome(InApiFrame([&] { entity->lose(); }));
  const std::string before = SavedText(bodies);
  int count = -1;
  NOXposition* points = nullptr;
  const outcome result = api_create_hatch_lines(sheet, NOXunit_vector(0, 1, 0), 10.0, NOXposition(0, 5, 0), bodies, eye,
                                                target, 0, count, points);
  ASSERT_TRUE(result.ok()) << find_err_ident(result.error_number());
  std::vector<Stretch> visible;
  visible.reserve(count);
  for (int i = 0; i < count; ++i) visible.push_back({points[2 * i], points[2 * i + 1]});
  delete[] points;
  std::vector<Stretch> expected;
  // Lines at y = 5 + 10k cross the sheet four times. The box covers x from 5 to 85 on all of them,
  // leaving two visible pieces per line, eight in total.
  for (const double y : {5.0, 15.0, 25.0, 35.0}) {
    expected.push_back({{0, y, 0}, {5, y, 0}});
    expected.push_back({{85, y, 0}, {100, y, 0}});
  }
  // Accepts the ends in either order, unlike SameStretches.
  const auto sameEnds = [](const Stretch& a, const Stretch& b) {
    constexpr double kFloat = 1e-4;
    return (same_point(a.start, b.start, kFloat) && same_point(a.end, b.end, kFloat)) ||
           (same_point(a.start, b.end, kFloat) && same_point(a.end, b.start, kFloat));
  };
  EXPECT_EQ(visible.size(), expected.size());
  for (const Stretch& one : expected) {
    EXPECT_TRUE(std::ranges::any_of(visible, [&](const Stretch& v) { return sameEnds(v, one); }))
        << one.start.x() << " " << one.start.y();
  }
  EXPECT_EQ(SavedText(bodies), before);
}

TEST(Hatch, InTheViewAFaceOfASolidDoesNotHideItsOwnHatch) {
  const NOXtransf kPlacements[] = {NOXtransf(), rotate_transf(0.7, {1, -1, 2}) * translate_transf({30, 40, -50})};
  for (const NOXtransf& placement : kPlacements) {
    BODY* const box = LoadBody("box");
    box->set_transform(new TRANSFORM(placement));
    FACE* const top = PlanarFace(box, {0, 0, 15}, {0, 0, 1});
    for (const NOXposition& eye : {NOXposition(0, 0, 500), NOXposition(200, -300, 400)}) {
      const std::string before = SavedText({box});
      int count = -1;
      NOXposition* points = nullptr;
      // Normal, start, eye and target all pass through the placement, so the view relative to the
      // box is the same for both placements and the same length is expected.
      ASSERT_TRUE(api_create_hatch_lines(top, NOXunit_vector(NOXvector(0, 1, 0) * placement), 3.0,
                                         NOXposition(0, 0, 15) * placement, ENTITY_LIST{box}, eye * placement,
                                         NOXposition() * placement, 0, count, points)
                      .ok());
      double length = 0;
      for (int i = 0; i < count; ++i) length += distance(points[2 * i], points[2 * i + 1]);
      delete[] points;
      // From -24 to 24 in steps of 3 makes 17 lines, each the full 80 of the top. A face that hid
      // its own hatch would shorten the sum.
      EXPECT_NEAR(length, 17 * 80, 1e-3) << "the lines at y = -24, -21, ..., 24";
      EXPECT_EQ(SavedText({box}), before) << "the hatch left in the body";
      EXPECT_EQ(HatchError(top, {1, 0, 0}, -1, NOXposition(0, 0, 15) * placement),
                tavik_error_number(TavikMessage::kIncorrectHatchlineInput));
      EXPECT_EQ(SavedText({box}), before);
    }
  }
}

}  // namespace
