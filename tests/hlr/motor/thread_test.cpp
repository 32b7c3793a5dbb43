// A threaded rod: a core cylinder at the thread's root, and a rib wound round it whose flanks are spline surfaces
// fitted to helicoids and whose crest lies on a second cylinder. Seen steeply along the axis, each turn hides its own
// root edge behind a narrow band of the flank of the turn above it, and a flank that winds round more than a turn lies
// over itself in the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

#include "math/geometry/vectors/constants.h"
#include "tests/hlr/motor/drawn_view.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

/// The rib's cross-section in a plane through the axis is a trapezoid centred on the helix of height `centre` +
/// `pitch` θ / 2π, `rootWidth` wide on the core and `crestWidth` wide on the crest; it runs from θ = 0 for `turns`
/// turns.
struct Thread {
  double root = 4;
  double crest = 5;
  double pitch = 2;
  double rootWidth = 1.4;
  double crestWidth = 0.4;
  double centre = 1.5;
  double turns;
  double turnsPerFace;  ///< Each flank is cut into faces of this many turns or less.
  // Either keeps the fitted helices within 5e-7 of the true ones.
  int degree = 3;
  int spansPerTurn = 96;

  double Top() const { return centre + pitch * turns + 1.5; }
  double HalfWidth(double radius) const {
    return (rootWidth + (crestWidth - rootWidth) * (radius - root) / (crest - root)) / 2;
  }
  double Middle(double angle) const { return centre + pitch * angle / (2 * kPi); }
};

struct Point {
  double x, y, z;
};

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << p.x << ' ' << p.y << ' ' << p.z; }

Point OnHelix(double radius, double angle, double height) {
  return {radius * std::cos(angle), radius * std::sin(angle), height};
}

/// A helix of the flank through `radius`, from `from` to `to` as a spline whose parameter is the angle. Each span
/// matches the helix at both ends: of degree 3 in its tangent, with a double knot between spans; of degree 5 in its
/// tangent and curvature, with a triple knot.
struct FittedHelix {
  FittedHelix(const Thread& thread, double radius, double side, double from, double to) : degree(thread.degree) {
    const int spans = std::max(1, static_cast<int>(std::ceil(thread.spansPerTurn * (to - from) / (2 * kPi))));
    const double step = (to - from) / spans;
    const double rise = thread.pitch / (2 * kPi);
    const double offset = side * thread.HalfWidth(radius);
    const auto at = [&](int i) { return from + i * step; };
    // The helix's point plus `first` times its derivative and `second` times its second derivative.
    const auto taylor = [&](double angle, double first, double second) {
      const double c = std::cos(angle), s = std::sin(angle);
      return Point{radius * (c - first * s - second * c), radius * (s + first * c - second * s),
                   thread.Middle(angle) + offset + first * rise};
    };
    knots.insert(knots.end(), degree + 1, from);
    points.push_back(taylor(from, 0, 0));
    if (degree == 3) {
      for (int i = 0; i < spans; ++i) {
        points.push_back(taylor(at(i), step / 3, 0));
        points.push_back(taylor(at(i + 1), -step / 3, 0));
      }
    } else {
      // Between spans, the one point that stands for the last but one of the span before and the second of the next.
      points.push_back(taylor(from, step / 5, 0));
      for (int i = 0; i < spans; ++i) {
        if (i > 0) points.push_back(taylor(at(i), 0, -step * step / 20));
        points.push_back(taylor(at(i), 2 * step / 5, step * step / 20));
        points.push_back(taylor(at(i + 1), -2 * step / 5, step * step / 20));
      }
      points.push_back(taylor(to, -step / 5, 0));
    }
    for (int i = 1; i < spans; ++i) knots.insert(knots.end(), (degree + 1) / 2, at(i));
    points.push_back(taylor(to, 0, 0));
    knots.insert(knots.end(), degree + 1, to);
  }

  std::string Knots() const {
    std::ostringstream text;
    text.precision(17);
    for (const double knot : knots) text << knot << ' ';
    return text.str();
  }
  std::string Points() const {
    std::ostringstream text;
    text.precision(17);
    for (const Point& p : points) text << p << " 1\n";
    return text.str();
  }

  int degree;
  std::vector<double> knots;
  std::vector<Point> points;
};

/// The rod as a model text; its ends are the planes z = 0 and z = `Top()`, and the rib ends in planes through the
/// axis.
std::string ThreadedRod(const Thread& thread) {
  std::ostringstream vertices, edges, faces;
  vertices.precision(17);
  edges.precision(17);
  faces.precision(17);
  int vertexCount = 0, edgeCount = 0;
  const auto vertex = [&](const Point& p) {
    vertices << "vertex " << ++vertexCount << ' ' << p << '\n';
    return vertexCount;
  };
  const auto line = [&](int from, int to, const Point& a, const Point& b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    edges << "edge " << ++edgeCount << ' ' << from << ' ' << to << " line 0 " << length << ' ' << a << ' '
          << Point{(b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length} << '\n';
    return edgeCount;
  };

  // The corners of the rib's section at each cut between faces, as root-lower, crest-lower, crest-upper, root-upper.
  const int faceCount = static_cast<int>(std::ceil(thread.turns / thread.turnsPerFace - 1e-9));
  const auto cutAngle = [&](int cut) { return 2 * kPi * thread.turns * cut / faceCount; };
  struct Section {
    int corners[4];
    Point points[4];
    int lowerRuling, upperRuling;
  };
  std::vector<Section> sections(faceCount + 1);
  for (int cut = 0; cut <= faceCount; ++cut) {
    Section& section = sections[cut];
    const double angle = cutAngle(cut), middle = thread.Middle(angle);
    const double radii[] = {thread.root, thread.crest, thread.crest, thread.root};
    const double sides[] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
      section.points[i] = OnHelix(radii[i], angle, middle + sides[i] * thread.HalfWidth(radii[i]));
      section.corners[i] = vertex(section.points[i]);
    }
    section.lowerRuling = line(section.corners[0], section.corners[1], section.points[0], section.points[1]);
    section.upperRuling = line(section.corners[3], section.corners[2], section.points[3], section.points[2]);
  }

  struct Piece {
    int rootLower, crestLower, crestUpper, rootUpper;
  };
  std::vector<Piece> pieces(faceCount);
  const auto helixEdge = [&](const FittedHelix& helix, int from, int to) {
    edges << "edge " << ++edgeCount << ' ' << from << ' ' << to << " spline " << helix.degree << ' '
          << helix.points.size() << '\n'
          << helix.Knots() << '\n'
          << helix.Points();
    return edgeCount;
  };
  for (int face = 0; face < faceCount; ++face) {
    const double from = cutAngle(face), to = cutAngle(face + 1);
    const Section &start = sections[face], &end = sections[face + 1];
    for (const double side : {-1.0, 1.0}) {
      const FittedHelix rootHelix(thread, thread.root, side, from, to);
      const FittedHelix crestHelix(thread, thread.crest, side, from, to);
      const int rootCorner = side < 0 ? 0 : 3, crestCorner = side < 0 ? 1 : 2;
      const int rootEdge = helixEdge(rootHelix, start.corners[rootCorner], end.corners[rootCorner]);
      const int crestEdge = helixEdge(crestHelix, start.corners[crestCorner], end.corners[crestCorner]);
      // u runs from the root to the crest and v along the helix, so the natural normal points up the axis.
      faces << "face " << (side > 0 ? "forward" : "reversed") << " spline 1 " << rootHelix.degree << " 2 "
            << rootHelix.points.size() << "\n0 0 1 1\n"
            << rootHelix.Knots() << '\n'
            << rootHelix.Points() << crestHelix.Points();
      const int startRuling = side < 0 ? start.lowerRuling : start.upperRuling;
      const int endRuling = side < 0 ? end.lowerRuling : end.upperRuling;
      if (side > 0) {
        faces << "loop " << startRuling << ' ' << crestEdge << ' ' << -endRuling << ' ' << -rootEdge << '\n';
        pieces[face].rootUpper = rootEdge;
        pieces[face].crestUpper = crestEdge;
      } else {
        faces << "loop " << rootEdge << ' ' << endRuling << ' ' << -crestEdge << ' ' << -startRuling << '\n';
        pieces[face].rootLower = rootEdge;
        pieces[face].crestLower = crestEdge;
      }
    }
  }

  // The rib's ends, the strips of the core and the crest cylinders between its flanks, and the rod's ends.
  const Section &first = sections.front(), &last = sections.back();
  int crestLines[2], rootLines[2];
  for (int end = 0; end < 2; ++end) {
    const Section& section = end == 0 ? first : last;
    crestLines[end] = line(section.corners[1], section.corners[2], section.points[1], section.points[2]);
    rootLines[end] = line(section.corners[0], section.corners[3], section.points[0], section.points[3]);
  }
  for (int end = 0; end < 2; ++end) {
    const Section& section = end == 0 ? first : last;
    const double angle = end == 0 ? 0 : cutAngle(faceCount);
    const double outwards = end == 0 ? -1 : 1;
    faces << "face forward plane " << section.points[0] << ' '
          << Point{-outwards * std::sin(angle), outwards * std::cos(angle), 0} << ' '
          << Point{std::cos(angle), std::sin(angle), 0} << "\nloop ";
    if (end == 0) {
      faces << section.lowerRuling << ' ' << crestLines[0] << ' ' << -section.upperRuling << ' ' << -rootLines[0];
    } else {
      faces << rootLines[1] << ' ' << section.upperRuling << ' ' << -crestLines[1] << ' ' << -section.lowerRuling;
    }
    faces << '\n';
  }
  const double top = thread.Top();
  const int bottomCorner = vertex({thread.root, 0, 0}), topCorner = vertex({thread.root, 0, top});
  edges << "edge " << ++edgeCount << ' ' << bottomCorner << ' ' << bottomCorner << " ellipse 0 " << 2 * kPi
        << " 0 0 0 0 0 1 " << thread.root << " 0 0 1\n";
  const int bottom = edgeCount;
  edges << "edge " << ++edgeCount << ' ' << topCorner << ' ' << topCorner << " ellipse 0 " << 2 * kPi << " 0 0 " << top
        << " 0 0 1 " << thread.root << " 0 0 1\n";
  const int topCircle = edgeCount;

  faces << "face forward cone 0 0 0 0 0 1 " << thread.crest << " 0 0 1 0\nloop";
  for (const Piece& piece : pieces) faces << ' ' << piece.crestLower;
  faces << ' ' << crestLines[1];
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) faces << ' ' << -piece->crestUpper;
  faces << ' ' << -crestLines[0] << '\n';

  faces << "face forward cone 0 0 0 0 0 1 " << thread.root << " 0 0 1 0\nloop " << bottom << "\nloop " << -topCircle
        << "\nloop";
  for (const Piece& piece : pieces) faces << ' ' << piece.rootUpper;
  faces << ' ' << -rootLines[1];
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) faces << ' ' << -piece->rootLower;
  faces << ' ' << rootLines[0] << '\n';

  faces << "face forward plane 0 0 0 0 0 -1 1 0 0 loop " << -bottom << '\n';
  faces << "face forward plane 0 0 " << top << " 0 0 1 1 0 0 loop " << topCircle << '\n';
  return "body solid\n" + vertices.str() + edges.str() + faces.str();
}

/// Whether `p` lies inside the rod by more than `margin`, measured across the faces or along the axis.
bool IsDeepInside(const Thread& thread, const NOXMABMathPoint& p, double margin) {
  const double radius = std::hypot(p.x, p.y);
  if (p.z <= margin || p.z >= thread.Top() - margin) return false;
  if (radius < thread.root - margin) return true;
  if (radius >= thread.crest - margin) return false;
  // The nearest turn of the rib, which must lie within its ends.
  const double angle = std::atan2(p.y, p.x);
  const double turn = std::round((p.z - thread.Middle(angle)) / thread.pitch);
  const double unwound = angle + 2 * kPi * turn;
  if (unwound * radius < margin || (2 * kPi * thread.turns - unwound) * radius < margin) return false;
  return std::abs(p.z - thread.Middle(unwound)) < thread.HalfWidth(radius) - margin;
}

/// A distance within which `p` meets no part of the rib.
double ClearDistance(const Thread& thread, const NOXMABMathPoint& p) {
  const double radius = std::hypot(p.x, p.y);
  const double angle = std::atan2(p.y, p.x);
  const double offAxis = p.z - thread.Middle(angle);
  const double turn = std::round(offAxis / thread.pitch);
  const double off = std::abs(offAxis - thread.pitch * turn);
  // The height above the middle helix changes by at most this much per unit of distance outside the core.
  const double slope = std::hypot(1, thread.pitch / (2 * kPi * thread.root),
                                  (thread.rootWidth - thread.crestWidth) / (2 * (thread.crest - thread.root)));
  const double halfWidth = thread.HalfWidth(std::max(radius, thread.root));
  const double toNextTurns = (thread.pitch - off - halfWidth) / slope;
  const double toBand = (off - halfWidth) / slope;
  // Beyond its ends the rib's turn is no nearer than the plane of its end.
  const double unwound = angle + 2 * kPi * turn;
  const double beyond = std::max(-unwound, unwound - 2 * kPi * thread.turns);
  const double toEnd = beyond > 0 ? radius * std::sin(std::min(beyond, kPi / 2)) : 0;
  return std::min(toNextTurns, std::max(toBand, toEnd));
}

/// Where the ray from `point` runs inside the cylinder of `radius` about the axis: empty when `from` > `to`.
struct Run {
  double from;
  double to;
};
Run InsideCylinder(const NOXMABMathPoint& point, const NOXMABMathVector& direction, double radius) {
  const double a = Square(direction.x) + Square(direction.y), b = point.x * direction.x + point.y * direction.y;
  const double c = Square(point.x) + Square(point.y) - Square(radius);
  const double infinity = std::numeric_limits<double>::infinity();
  if (a < 1e-24) return c < 0 ? Run{-infinity, infinity} : Run{infinity, -infinity};
  const double discriminant = b * b - a * c;
  if (discriminant <= 0) return {infinity, -infinity};
  return {(-b - std::sqrt(discriminant)) / a, (-b + std::sqrt(discriminant)) / a};
}

/// Meets the core in closed form, and marches through the rest of the crest's cylinder in steps no longer than the
/// clear distance.
bool IsHidden(const Thread& thread, const NOXMABMathPoint& point, const NOXMABMathVector& toEye, bool isSilhouette) {
  // A silhouette is drawn a little inside its face, and its ray leaves along the face.
  const double margin = isSilhouette ? 3e-5 : 1e-6;
  double from = 10 * margin, to = std::numeric_limits<double>::infinity();
  if (toEye.z > 1e-12) to = (thread.Top() - margin - point.z) / toEye.z;
  if (toEye.z < -1e-12) to = (margin - point.z) / toEye.z;
  const Run core = InsideCylinder(point, toEye, thread.root - margin);
  if (std::max(from, core.from) < std::min(to, core.to)) return true;
  const Run crest = InsideCylinder(point, toEye, thread.crest - margin);
  from = std::max(from, crest.from);
  to = std::min(to, crest.to);
  for (double t = from; t <= to;) {
    const NOXMABMathPoint p = point + t * toEye;
    if (IsDeepInside(thread, p, margin)) return true;
    t += std::max(0.5 * margin, 0.9 * ClearDistance(thread, p));
  }
  return false;
}

struct ThreadScene {
  const char* name;
  Thread thread;
};

const ThreadScene kThreads[] = {
    {"three turns, one face to a flank", {.turns = 3, .turnsPerFace = 3}},
    {"three turns and a third, faces of 400 degrees", {.turns = 10.0 / 3, .turnsPerFace = 10.0 / 9}},
    {"400 degrees, one face to a flank", {.turns = 10.0 / 9, .turnsPerFace = 10.0 / 9}},
    {"three turns, flanks of few patches", {.turns = 3, .turnsPerFace = 3, .degree = 5, .spansPerTurn = 16}},
};

/// Directions from the rod's middle: steeply along the axis from above and below, then further off it.
const NOXMABMathVector kEyes[] = {{0.012, 0.007, 1},   {0.0086, -0.0013, 1}, {-0.02, 0.03, -1},
                                  {0.15, -0.1, 1},     {0.67, -0.23, 0.71},  {0.66, 0.26, -0.71},
                                  {-0.82, 0.46, 0.34}, {1, 0.6, 0.5},        {0.7, -1, 0.05}};
constexpr double kEyeDistance = 40;

struct KnownWrongRow {
  std::string_view scene;
  int eye;  ///< In `kEyes`.
  bool perspective;
  std::string_view cause;
};

/// They must leave the list once they are right.
constexpr KnownWrongRow kKnownWrongRows[] = {
    {"three turns and a third, faces of 400 degrees", 8, true,
     "the core's outline between two turns crosses the flank's outline 4e-5 from the root edge, where that ends too, "
     "and gains a layer that its end node does not hold"},
    {"400 degrees, one face to a flank", 6, true,
     "a cut of a flank starts on the root edge a hair behind the core's outline, and comes out from under the core's "
     "silhouette 1e-5 from that node, where the silhouette ends on the root edge 0.01 nearer the eye: the crossing is "
     "taken for a meeting in space and gets no jump, so the walk falls back to sampling; rays find it right"},
};

const KnownWrongRow* FindKnownWrong(std::string_view scene, int eye, bool perspective) {
  const auto row = std::ranges::find_if(kKnownWrongRows, [&](const KnownWrongRow& known) {
    return known.scene == scene && known.eye == eye && known.perspective == perspective;
  });
  return row == std::end(kKnownWrongRows) ? nullptr : row;
}

TEST(ThreadedRod, HidesEachTurnsRootBehindTheNextTurn) {
  for (const ThreadScene& scene : kThreads) {
    WalkedScene walked;
    walked.Add(ParseModel(ThreadedRod(scene.thread)).bodies.front().body);
    const NOXMABMathPoint target{0, 0, scene.thread.Top() / 2};
    for (int eyeIndex = 0; eyeIndex < static_cast<int>(std::size(kEyes)); ++eyeIndex) {
      const NOXMABMathPoint eye = target + kEyeDistance * UnitVector(kEyes[eyeIndex]);
      for (const bool perspective : {false, true}) {
        SCOPED_TRACE(::testing::Message() << scene.name << " from " << eye.x << ' ' << eye.y << ' ' << eye.z
                                          << (perspective ? " in perspective" : ""));
        const DrawnView view = Draw(walked, perspective ? Perspective(eye, target) : Parallel(eye, target));
        const auto wrong =
            FindWrongSpans(view, [&](const NOXMABMathPoint& point, const NOXMABMathVector& toEye, bool isSilhouette) {
              return IsHidden(scene.thread, point, toEye, isSilhouette);
            });
        const bool isRight = view.fallbacks == 0 && TotalLength(wrong) < 0.1;

        const KnownWrongRow* known = FindKnownWrong(scene.name, eyeIndex, perspective);
        EXPECT_EQ(isRight, known == nullptr)
            << view.parts.size() << " parts, " << view.fallbacks << " walks fell back to sampling, "
            << TotalLength(wrong) << " wrong" << (known ? "; listed for: " : "") << (known ? known->cause : "")
            << (known ? "; take the row off the list" : "");
      }
    }
  }
}

}  // namespace
