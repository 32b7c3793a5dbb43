// Edges seen through a face at places where counting the face's layers is delicate: through a cut that pre-processing
// made, in the cut's plane; and right behind a crease between two faces that face the eye. The truth is a ray from
// each point of an edge to the eye, marched through solids known in closed form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "examples/draw/draw_model.h"
#include "tests/support/drawing_check.h"

namespace {

/// How deep a point lies inside a solid, roughly: negative outside.
using SolidDepth = std::function<double(const NOXposition&)>;

/// A box given by its centre and three half sides, square to one another and right-handed.
struct Box {
  NOXposition centre;
  NOXvector halves[3];

  NOXposition Corner(int bits) const {
    NOXposition corner = centre;
    for (int axis = 0; axis < 3; ++axis) corner += ((bits >> axis & 1) != 0 ? 1.0 : -1.0) * halves[axis];
    return corner;
  }

  double Depth(const NOXposition& p) const {
    double depth = std::numeric_limits<double>::infinity();
    for (const NOXvector& half : halves)
      depth = std::min(depth, half.len() - std::abs(dot(p - centre, half)) / half.len());
    return depth;
  }

  /// The twelve edges, each from the corner with the bit of its axis clear.
  std::vector<std::pair<NOXposition, NOXposition>> Edges() const {
    std::vector<std::pair<NOXposition, NOXposition>> edges;
    for (int axis = 0; axis < 3; ++axis) {
      for (int bits = 0; bits < 8; ++bits) {
        if ((bits >> axis & 1) == 0) edges.emplace_back(Corner(bits), Corner(bits | 1 << axis));
      }
    }
    return edges;
  }

  std::string Text() const;
};

void Write(std::ostream& out, const NOXposition& p) { out << ' ' << p.x() << ' ' << p.y() << ' ' << p.z(); }
void Write(std::ostream& out, const NOXvector& v) { out << ' ' << v.x() << ' ' << v.y() << ' ' << v.z(); }

std::string Box::Text() const {
  std::ostringstream out;
  out.precision(17);
  out << "body solid\n";
  for (int bits = 0; bits < 8; ++bits) {
    out << "vertex " << bits + 1;
    Write(out, Corner(bits));
    out << '\n';
  }
  const auto edges = Edges();
  const auto edgeNumber = [&](int from, int to) {
    const NOXposition a = Corner(from);
    const NOXposition b = Corner(to);
    for (std::size_t e = 0; e < edges.size(); ++e) {
      if (same_point(edges[e].first, a) && same_point(edges[e].second, b)) return static_cast<int>(e) + 1;
      if (same_point(edges[e].first, b) && same_point(edges[e].second, a)) return -static_cast<int>(e) - 1;
    }
    return 0;
  };
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const int start = [&] {
      for (int bits = 0; bits < 8; ++bits) {
        if (same_point(Corner(bits), edges[e].first)) return bits;
      }
      return 0;
    }();
    const int axis = static_cast<int>(e) / 4;
    out << "edge " << e + 1 << ' ' << start + 1 << ' ' << (start | 1 << axis) + 1 << " line 0 "
        << 2 * halves[axis].len();
    Write(out, edges[e].first);
    Write(out, normalise(halves[axis]));
    out << '\n';
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int first = (axis + 1) % 3;
    const int second = (axis + 2) % 3;
    for (const int side : {0, 1}) {
      // Counter-clockwise seen from outside: along the next axis, then the one after, on the positive side.
      int corners[4] = {0, 1 << first, 1 << first | 1 << second, 1 << second};
      if (side == 0) std::swap(corners[1], corners[3]);
      const NOXvector normal = (side == 1 ? 1.0 : -1.0) * normalise(halves[axis]);
      out << "face forward plane";
      Write(out, Corner(side << axis));
      Write(out, normal);
      Write(out, normalise(halves[first]));
      out << " loop";
      for (int k = 0; k < 4; ++k)
        out << ' ' << edgeNumber(corners[k] | side << axis, corners[(k + 1) % 4] | side << axis);
      out << '\n';
    }
  }
  return out.str();
}

struct Scene {
  std::string text;
  std::vector<SolidDepth> solids;
  std::vector<std::pair<NOXposition, NOXposition>> edges;  ///< Whose drawing is checked.
};

/// Whether the line of sight from a point passes through a solid, deeper than a hair.
bool IsHidden(const NOXposition& point, const View& view, const std::vector<SolidDepth>& solids) {
  constexpr double kStep = 0.1;
  constexpr double kHair = 0.005;
  constexpr double kFarthest = 1000;
  const NOXvector toEye = normalise(view.perspective ? view.eye - point : view.eye - view.target);
  const double reach = view.perspective ? distance(view.eye, point) : kFarthest;
  for (double along = kStep; along < reach; along += kStep) {
    const NOXposition at = point + along * toEye;
    if (std::ranges::any_of(solids, [&](const SolidDepth& depth) { return depth(at) > kHair; })) return true;
  }
  return false;
}

/// The length on paper of the checked edges that are drawn otherwise than a ray tells: seen but not drawn visible,
/// or hidden and drawn visible where no other seen line lies.
double WrongLength(const Scene& scene, const View& view, double tolerance) {
  constexpr int kSamples = 500;
  const PaperProjection project(view);
  const Drawing drawing = DrawModel(ParseModel(scene.text), view).drawing;
  double wrong = 0;
  for (const auto& [start, end] : scene.edges) {
    const auto at = [&](int k) { return interpolate((k + 0.5) / kSamples, start, end); };
    std::vector<bool> hidden(kSamples);
    for (int k = 0; k < kSamples; ++k) hidden[k] = IsHidden(at(k), view, scene.solids);
    for (int k = 1; k + 1 < kSamples; ++k) {
      // Next to a change, the ray is no better than the drawing.
      if (hidden[k - 1] != hidden[k] || hidden[k + 1] != hidden[k]) continue;
      const PaperPoint a = project(at(k - 1));
      const PaperPoint b = project(at(k));
      const bool isDrawn = DistanceToLines(b, hidden[k] ? drawing.hidden : drawing.visible) <= tolerance;
      if (!isDrawn) wrong += std::hypot(b.x - a.x, b.y - a.y);
    }
  }
  return wrong;
}

constexpr double kTolerance = 0.2;
constexpr double kQuarterTurn = 1.5707963267948966;

/// A bar behind the target, square across, whose ridge nearest the eye lies in the plane through the origin
/// square to `normal`, as does the line of sight `toEye`; and the view along it.
struct BarInPlane {
  BarInPlane(const NOXunit_vector& normal, const NOXunit_vector& toEye, bool perspective, double kHalfLength)
      : view{NOXposition(0, 0, 0) + kEyeDistance * toEye, NOXposition(0, 0, 0), perspective} {
    const NOXunit_vector across = normalise(cross(normal, toEye));
    const NOXvector up = kHalfSide * (toEye + normal);
    const NOXvector last = up.len() * normalise(cross(across, up));
    bar = {NOXposition(0, 0, 0) - kBehind * toEye, {kHalfLength * across, up, last}};
    const NOXposition middle = NOXposition(0, 0, 0) - (kBehind - 2 * kHalfSide) * toEye;
    ridge = {middle - kHalfLength * across, middle + kHalfLength * across};
  }

  static constexpr double kEyeDistance = 300;
  static constexpr double kBehind = 100;
  static constexpr double kHalfSide = 10;

  View view;
  Box bar;
  std::pair<NOXposition, NOXposition> ridge;
};

/// The rotation by `angle` about the unit vector `axis`.
NOXvector Turned(const NOXvector& v, const NOXunit_vector& axis, double angle) {
  return std::cos(angle) * v + std::sin(angle) * cross(axis, v) + (1 - std::cos(angle)) * dot(axis, v) * axis;
}

/// A row of the torus's table that is drawn wrong: the ridge, which lies on a meridian cut in the view, passes behind
/// the tube's inner silhouette right where that cut meets it, and no change of count is found there. It must leave
/// the list once it is right.
struct KnownWrongRow {
  double angle;
  double roll;
  bool perspective;
  double half;
};
constexpr KnownWrongRow kKnownWrongTorusRows[] = {{1.2, 0.5, true, 30}};

// A torus is cut round its tube along its equators and round its axis along two meridians. Seen along a line in the
// plane of a cut, a bar behind it is hidden where its ridge, lying in that plane too, is seen through the cut. The
// scene is turned about the line of sight, so that the cut runs across the view at several slopes.
TEST(LayeredSight, ThroughTheCutOfATorusInThePlaneOfTheCut) {
  constexpr double kMajor = 35;
  constexpr double kMinor = 12;
  const NOXunit_vector equators(0, 0, 1);
  const NOXunit_vector meridians(0, 1, 0);
  for (const auto& [normal, angle] : {std::pair{equators, 0.0}, {equators, 0.3}, {meridians, 0.0}, {meridians, 1.2}}) {
    const NOXvector inPlane = normal.z() > 0.5 ? NOXvector(0, 1, 0) : NOXvector(1, 0, 0);
    const NOXunit_vector toEye = normalise(std::cos(angle) * inPlane + std::sin(angle) * cross(normal, inPlane));
    for (const double roll : {0.0, 0.5, kQuarterTurn}) {
      const auto turn = [&](const NOXvector& v) { return Turned(v, toEye, roll); };
      const NOXvector axis = turn(NOXvector(0, 0, 1));
      const NOXvector reference = turn(NOXvector(1, 0, 0));
      std::ostringstream torus;
      torus.precision(17);
      torus << "body solid face forward torus 0 0 0";
      Write(torus, axis);
      Write(torus, reference);
      torus << ' ' << kMajor << ' ' << kMinor << '\n';
      const SolidDepth torusDepth = [&](const NOXposition& p) {
        const NOXvector offset = p - NOXposition(0, 0, 0);
        const double along = dot(offset, axis);
        return kMinor - std::hypot((offset - along * axis).len() - kMajor, along);
      };
      for (const bool perspective : {false, true}) {
        for (const double half : {30.0, 40.0}) {
          BarInPlane row(normalise(turn(NOXvector(normal))), toEye, perspective, half);
          SCOPED_TRACE(testing::Message()
                       << "seen from " << row.view.eye.x() << ' ' << row.view.eye.y() << ' ' << row.view.eye.z()
                       << ", turned by " << roll << (perspective ? ", in perspective" : ""));
          const Scene scene{torus.str() + row.bar.Text(),
                            {torusDepth, [&](const NOXposition& p) { return row.bar.Depth(p); }},
                            {row.ridge}};
          const bool isKnownWrong = std::ranges::any_of(kKnownWrongTorusRows, [&](const KnownWrongRow& wrong) {
            return wrong.angle == angle && wrong.roll == roll && wrong.perspective == perspective && wrong.half == half;
          });
          EXPECT_EQ(WrongLength(scene, row.view, kTolerance) <= kAllowedWrongInk * kTolerance, !isKnownWrong);
        }
      }
    }
  }
}

// A block turned about its long axis shows the eye two faces meeting in a crease. A bar behind it has a crease of its
// own right behind that one: seen through the crease, it is hidden.
TEST(LayeredSight, BehindACreaseOfTwoFacesThatFaceTheEye) {
  constexpr double kEighthTurn = 0.7853981633974483;
  for (const double roll : {0.0, 0.3, kQuarterTurn, 2.2}) {
    for (const double tilt : {kEighthTurn, 0.6, 1.0}) {
      for (const bool perspective : {false, true}) {
        const NOXunit_vector toEye(0, 0, 1);
        const NOXunit_vector length = normalise(Turned(NOXvector(1, 0, 0), toEye, roll));
        const NOXunit_vector side = normalise(cross(toEye, length));
        // Half sides across, turned so that the corner between `up` and `over` faces the eye.
        const NOXvector up = Turned(NOXvector(toEye), length, tilt);
        const NOXvector over = Turned(NOXvector(side), length, tilt);
        const auto block = [&](double along, double half, double crease) {
          const double kHalf = 10;
          const NOXposition centre = NOXposition(0, 0, 0) + crease * toEye - kHalf * (up + over) + along * length;
          return Box{centre, {half * length, kHalf * over, kHalf * up}};
        };
        const Box front = block(0, 20, 0);
        const Box back = block(2, 12, -60);
        const std::pair<NOXposition, NOXposition> ridge{back.Corner(6), back.Corner(7)};
        const View view{NOXposition(0, 0, 0) + 300 * toEye, NOXposition(0, 0, 0), perspective};
        SCOPED_TRACE(testing::Message() << "roll " << roll << ", tilt " << tilt
                                        << (perspective ? ", in perspective" : ""));
        const Scene scene{
            front.Text() + back.Text(),
            {[&](const NOXposition& p) { return front.Depth(p); }, [&](const NOXposition& p) { return back.Depth(p); }},
            {ridge}};
        EXPECT_LE(WrongLength(scene, view, kTolerance), kAllowedWrongInk * kTolerance);
      }
    }
  }
}

}  // namespace
