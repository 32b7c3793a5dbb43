// Edges seen through a face at places where counting the face's layers is delicate: through a cut that pre-processing
// made, in the cut's plane; right behind a crease between two faces that face the eye; and where the line of sight
// from the end of a silhouette touches a tangent neighbour. The truth is a ray from each point of an edge to the eye,
// marched through solids known in closed form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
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
  std::vector<std::pair<NOXposition, NOXposition>> edges;       ///< Whose drawing is checked.
  std::vector<std::function<NOXposition(double)>> curves = {};  ///< So are these, from 0 to 1.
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
  std::vector<std::function<NOXposition(double)>> curves = scene.curves;
  for (const auto& edge : scene.edges) {
    curves.emplace_back([&edge](double t) { return interpolate(t, edge.first, edge.second); });
  }
  double wrong = 0;
  for (const auto& curve : curves) {
    const auto at = [&](int k) { return curve((k + 0.5) / kSamples); };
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
constexpr double kHalfTurn = 2 * kQuarterTurn;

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

// A torus is cut round its tube along its equators and round its axis along two meridians. Seen along a line in the
// plane of a cut, a bar behind it is hidden where its ridge, lying in that plane too, is seen through the cut. The
// scene is turned about the line of sight, so that the cut runs across the view at several slopes.
TEST(LayeredSight, ThroughTheCutOfATorusInThePlaneOfTheCut) {
  constexpr double kMajor = 35;
  constexpr double kMinor = 12;
  const NOXunit_vector equators(0, 0, 1);
  const NOXunit_vector meridians(0, 1, 0);
  for (const auto& cut :
       {std::pair{equators, 0.0}, {equators, 0.3}, {meridians, 0.0}, {meridians, 0.7}, {meridians, 1.2}}) {
    const auto& [normal, angle] = cut;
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
          EXPECT_LE(WrongLength(scene, row.view, kTolerance), kAllowedWrongInk * kTolerance);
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

/// A slab whose plan is a rectangle with rounded corners and whose top edges are rounded off: along each straight side
/// by a cylinder, and round each corner by a quarter of a torus, which meet along arcs of the fillet's radius.
struct RoundedSlab {
  double halfLength;  ///< Along x.
  double halfWidth;   ///< Along y.
  double corner;      ///< The corners' radius in the plan.
  double fillet;      ///< The top edges' radius, less than the corners'.
  double height;
  bool splineCorners = false;  ///< The tori as rational splines, whose silhouettes are traced.
  /// By which the tori's tubes are wider than the fillets, as a modeller's blends may be within its tolerance: the
  /// arcs between them then lie just inside the tori.
  double blendExcess = 0;

  /// Side k of the plan faces `Out(k)`, counter-clockwise from +x, and runs along `Along(k)`.
  static NOXvector Out(int k) {
    constexpr NOXvector kOut[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    return kOut[k % 4];
  }
  static NOXvector Along(int k) { return Out(k + 1); }
  double Reach(int k) const { return k % 2 == 0 ? halfLength : halfWidth; }
  double StraightHalf(int k) const { return k % 2 == 0 ? halfWidth - corner : halfLength - corner; }
  NOXposition CornerCentre(int k, double z) const {
    return NOXposition(0, 0, z) + (Reach(k) - corner) * Out(k) + StraightHalf(k) * Along(k);
  }

  /// The ends of side k's straight part, set in by `inset` from the plan's outline.
  NOXposition SideEnd(int k, int end, double inset, double z) const {
    return NOXposition(0, 0, z) + (Reach(k) - inset) * Out(k) + (end == 0 ? -1.0 : 1.0) * StraightHalf(k) * Along(k);
  }

  double Depth(const NOXposition& p) const {
    const double inX = halfLength - corner - std::abs(p.x());
    const double inY = halfWidth - corner - std::abs(p.y());
    // How far inside the plan's outline, in the plan.
    const double inPlan = inX >= 0 || inY >= 0 ? corner + std::min(inX, inY)
                                               : corner - std::hypot(std::min(inX, 0.0), std::min(inY, 0.0));
    const double belowRounding = height - fillet;
    if (p.z() <= belowRounding) return std::min({inPlan, p.z(), height - p.z()});
    if (inPlan >= fillet) return height - p.z();
    return fillet - std::hypot(fillet - inPlan, p.z() - belowRounding);
  }

  std::string Text() const;

 private:
  void WriteCornerSurface(std::ostream& out, int k) const;
};

/// The quarter of a torus round corner k. As a spline, it is the quarter of the tube's section, from the side to the
/// top, turned through the quarter of the corner: both quarter circles are rational, and their product is exact.
void RoundedSlab::WriteCornerSurface(std::ostream& out, int k) const {
  const NOXposition centre = CornerCentre(k, height - fillet);
  if (!splineCorners) {
    out << "face forward torus";
    Write(out, centre);
    Write(out, NOXvector(0, 0, 1));
    Write(out, Out(k));
    out << ' ' << corner - fillet << ' ' << fillet + blendExcess;
    return;
  }
  constexpr double kMiddleWeight = 0.70710678118654752;
  const double weights[] = {1, kMiddleWeight, 1};
  const double sectionX[] = {1, 1, 0};  // The section's quarter circle, outwards and up.
  const double sectionZ[] = {0, 1, 1};
  const NOXvector turn[] = {Out(k), Out(k) + Out(k + 1), Out(k + 1)};
  // Along u the section, along v the turn: their normal points into the tube, which is out of the slab reversed.
  out << "face reversed spline 2 2 3 3 0 0 0 1 1 1 0 0 0 1 1 1";
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      Write(out, centre + (corner - fillet + (fillet + blendExcess) * sectionX[i]) * turn[j] +
                     NOXvector(0, 0, (fillet + blendExcess) * sectionZ[i]));
      out << ' ' << weights[i] * weights[j];
    }
  }
}

std::string RoundedSlab::Text() const {
  const double levels[] = {height, height - fillet, 0};  // Top, where the rounding ends, bottom.
  const double insets[] = {fillet, 0, 0};
  std::ostringstream out;
  out.precision(17);
  out << "body solid\n";
  const auto vertex = [](int level, int k, int end) { return 1 + 8 * level + 2 * (k % 4) + end; };
  for (int level = 0; level < 3; ++level) {
    for (int k = 0; k < 4; ++k) {
      for (int end = 0; end < 2; ++end) {
        out << "vertex " << vertex(level, k, end);
        Write(out, SideEnd(k, end, insets[level], levels[level]));
        out << '\n';
      }
    }
  }
  // Edges: the straight parts and the corner arcs of each level, the arcs between fillet and torus, the verticals.
  int count = 0;
  const auto edge = [&](int from, int to) -> std::ostream& {
    out << "edge " << ++count << ' ' << from << ' ' << to << ' ';
    return out;
  };
  int straight[3][4];
  int arc[3][4];
  int across[4][2];
  int upright[4][2];
  for (int level = 0; level < 3; ++level) {
    for (int k = 0; k < 4; ++k) {
      edge(vertex(level, k, 0), vertex(level, k, 1)) << "line 0 " << 2 * StraightHalf(k);
      Write(out, SideEnd(k, 0, insets[level], levels[level]));
      Write(out, Along(k));
      out << '\n';
      straight[level][k] = count;
      edge(vertex(level, k, 1), vertex(level, k + 1, 0)) << "ellipse 0 " << kQuarterTurn;
      Write(out, CornerCentre(k, levels[level]));
      Write(out, NOXvector(0, 0, 1));
      Write(out, (corner - insets[level]) * Out(k));
      out << " 1\n";
      arc[level][k] = count;
    }
  }
  for (int k = 0; k < 4; ++k) {
    for (int end = 0; end < 2; ++end) {
      edge(vertex(1, k, end), vertex(0, k, end)) << "ellipse 0 " << kQuarterTurn;
      Write(out, SideEnd(k, end, fillet, height - fillet));
      Write(out, -Along(k));
      Write(out, fillet * Out(k));
      out << " 1\n";
      across[k][end] = count;
      edge(vertex(2, k, end), vertex(1, k, end)) << "line 0 " << height - fillet;
      Write(out, SideEnd(k, end, 0, 0));
      Write(out, NOXvector(0, 0, 1));
      out << '\n';
      upright[k][end] = count;
    }
  }
  out << "face forward plane 0 0 " << height << " 0 0 1 1 0 0 loop";
  for (int k = 0; k < 4; ++k) out << ' ' << straight[0][k] << ' ' << arc[0][k];
  out << "\nface forward plane 0 0 0 0 0 -1 1 0 0 loop";
  for (int k = 3; k >= 0; --k) out << ' ' << -arc[2][k] << ' ' << -straight[2][k];
  out << '\n';
  for (int k = 0; k < 4; ++k) {
    const int next = (k + 1) % 4;
    out << "face forward plane";
    Write(out, SideEnd(k, 0, 0, 0));
    Write(out, Out(k));
    Write(out, Along(k));
    out << " loop " << straight[2][k] << ' ' << upright[k][1] << ' ' << -straight[1][k] << ' ' << -upright[k][0]
        << "\nface forward cone";
    Write(out, CornerCentre(k, 0));
    Write(out, NOXvector(0, 0, 1));
    Write(out, corner * Out(k));
    out << " 1 0 loop " << arc[2][k] << ' ' << upright[next][0] << ' ' << -arc[1][k] << ' ' << -upright[k][1]
        << "\nface forward cone";
    Write(out, SideEnd(k, 0, fillet, height - fillet));
    Write(out, Along(k));
    Write(out, fillet * Out(k));
    out << " 1 0 loop " << straight[1][k] << ' ' << across[k][1] << ' ' << -straight[0][k] << ' ' << -across[k][0]
        << '\n';
    WriteCornerSurface(out, k);
    out << " loop " << arc[1][k] << ' ' << across[next][0] << ' ' << -arc[0][k] << ' ' << -across[k][1] << '\n';
  }
  return out.str();
}

/// The far side's rounding meets the line of sight where its normal is square to it: in a parallel view along
/// `toEye`, in a perspective one from `eye`. Its silhouette runs the length of the rounding's straight part.
std::pair<NOXposition, NOXposition> FarRoundingSilhouette(const RoundedSlab& slab, const View& view) {
  const NOXposition axisMiddle(0, slab.halfWidth - slab.fillet, slab.height - slab.fillet);
  const NOXvector sight = view.perspective ? view.eye - axisMiddle : view.eye - view.target;
  // The normal (0, cos t, sin t) whose dot product with the sight is the fillet's radius, or 0.
  const double offset = view.perspective ? std::acos(slab.fillet / std::hypot(sight.y(), sight.z())) : kQuarterTurn;
  const double angle = std::atan2(sight.z(), sight.y()) - offset;
  const NOXposition middle = axisMiddle + slab.fillet * NOXvector(0, std::cos(angle), std::sin(angle));
  const NOXvector half(slab.halfLength - slab.corner, 0, 0);
  return {middle - half, middle + half};
}

// Seen across a straight side from the far side and above, the top's rounding along the far side has a silhouette
// that ends on the arcs where it meets the corners' tori, which are tangent to it there: the line of sight from each
// end touches a torus and stays near it for a while, and meets it when the arc lies a little inside it. The silhouette
// is the top's outline, and seen.
TEST(LayeredSight, AFilletsSilhouetteEndingOnTheBlendsBesideIt) {
  for (const bool splineCorners : {false, true}) {
    for (const double excess : {0.0, 5e-5}) {
      const RoundedSlab slab{40, 25, 8, 3, 12, splineCorners, excess};
      for (const double elevation : {0.3, 1.1}) {
        for (const double swing : {0.0, 0.02, -0.15}) {
          for (const bool perspective : {false, true}) {
            const NOXvector toEye(std::sin(swing) * std::cos(elevation), -std::cos(swing) * std::cos(elevation),
                                  std::sin(elevation));
            const View view{NOXposition(0, 0, 0) + 300 * toEye, NOXposition(0, 0, 0), perspective};
            SCOPED_TRACE(testing::Message()
                         << (splineCorners ? "spline corners" : "tori") << " wider by " << excess << ", elevation "
                         << elevation << ", swung by " << swing << (perspective ? ", in perspective" : ""));
            const Scene scene{slab.Text(),
                              {[&](const NOXposition& p) { return slab.Depth(p); }},
                              {FarRoundingSilhouette(slab, view)}};
            EXPECT_LE(WrongLength(scene, view, kTolerance), kAllowedWrongInk * kTolerance);
          }
        }
      }
    }
  }
}

/// A disc whose top edge is rounded off by a torus, cut along meridians into patches of equal turn, the first from
/// +x. Every other patch comes from a modeller that fits its blends only within a tolerance.
struct RoundedDisc {
  double radius;
  double fillet;
  double height;
  int patches;
  /// By which the tubes of the odd patches are raised: the edges that they share lie up to this far inside them, and
  /// their normals there lean from those of the patches beside them by up to `gap / fillet`.
  double gap;
  bool splinePatches = false;  ///< The patches as rational splines, whose silhouettes are traced.

  NOXvector Out(int i) const {
    const double angle = 2 * kHalfTurn * i / patches;
    return {std::cos(angle), std::sin(angle), 0};
  }
  double Raise(int i) const { return i % 2 == 1 ? gap : 0.0; }

  double Depth(const NOXposition& p) const {
    const double inPlan = radius - std::hypot(p.x(), p.y());
    const double belowRounding = height - fillet;
    if (p.z() <= belowRounding) return std::min({inPlan, p.z(), height - p.z()});
    if (inPlan >= fillet) return height - p.z();
    return fillet - std::hypot(fillet - inPlan, p.z() - belowRounding);
  }

  /// Where the rounding meets the line of sight at plan angle `angle`, or nothing where it does not.
  std::optional<NOXposition> SilhouetteAt(double angle, const View& view) const {
    const NOXvector out(std::cos(angle), std::sin(angle), 0);
    const NOXposition tube = NOXposition(0, 0, height - fillet) + (radius - fillet) * out;
    const NOXvector sight = view.perspective ? view.eye - tube : view.eye - view.target;
    const double a = dot(sight, out);
    const double b = sight.z();
    const double offset = view.perspective ? std::acos(fillet / std::hypot(a, b)) : kQuarterTurn;
    const double section = std::atan2(b, a) - offset;
    if (section < 0 || section > kQuarterTurn) return std::nullopt;
    return tube + fillet * (std::cos(section) * out + NOXvector(0, 0, std::sin(section)));
  }

  std::string Text() const;

 private:
  void WritePatchSurface(std::ostream& out, int i) const;
};

/// Patch i of the rounding. As a spline, it is the quarter of the tube's section, from the side to the top, turned
/// through the patch's turn: both arcs are rational, and their product is exact.
void RoundedDisc::WritePatchSurface(std::ostream& out, int i) const {
  const NOXposition centre(0, 0, height - fillet + Raise(i));
  if (!splinePatches) {
    out << "face forward torus";
    Write(out, centre);
    Write(out, NOXvector(0, 0, 1));
    Write(out, Out(i));
    out << ' ' << radius - fillet << ' ' << fillet;
    return;
  }
  const double halfStep = kHalfTurn / patches;
  const double sectionWeights[] = {1, 0.70710678118654752, 1};
  const double turnWeights[] = {1, std::cos(halfStep), 1};
  const double sectionX[] = {1, 1, 0};  // The section's quarter circle, outwards and up.
  const double sectionZ[] = {0, 1, 1};
  const NOXvector middle = (1 / std::cos(halfStep)) * normalise(Out(i) + Out(i + 1));
  const NOXvector turn[] = {Out(i), middle, Out(i + 1)};
  // Along u the section, along v the turn: their normal points into the tube, which is out of the disc reversed.
  out << "face reversed spline 2 2 3 3 0 0 0 1 1 1 0 0 0 1 1 1";
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      Write(out, centre + (radius - fillet + fillet * sectionX[row]) * turn[column] +
                     NOXvector(0, 0, fillet * sectionZ[row]));
      out << ' ' << sectionWeights[row] * turnWeights[column];
    }
  }
}

std::string RoundedDisc::Text() const {
  std::ostringstream out;
  out.precision(17);
  const NOXvector up(0, 0, 1);
  const double step = 2 * kHalfTurn / patches;
  out << "body solid\n";
  const auto lower = [&](int i) { return 1 + i % patches; };
  const auto upper = [&](int i) { return 1 + patches + i % patches; };
  for (int i = 0; i < patches; ++i) {
    out << "vertex " << lower(i);
    Write(out, NOXposition(0, 0, height - fillet) + radius * Out(i));
    out << '\n';
  }
  for (int i = 0; i < patches; ++i) {
    out << "vertex " << upper(i);
    Write(out, NOXposition(0, 0, height) + (radius - fillet) * Out(i));
    out << '\n';
  }
  const int base = 2 * patches + 1;
  out << "vertex " << base;
  Write(out, NOXposition(radius, 0, 0));
  // Edges: the lower arcs, the upper arcs, the meridians, then the bottom circle.
  const auto lowerArc = [&](int i) { return 1 + i; };
  const auto upperArc = [&](int i) { return 1 + patches + i; };
  const auto meridian = [&](int i) { return 1 + 2 * patches + i % patches; };
  for (int i = 0; i < patches; ++i) {
    out << "\nedge " << lowerArc(i) << ' ' << lower(i) << ' ' << lower(i + 1) << " ellipse 0 " << step;
    Write(out, NOXposition(0, 0, height - fillet));
    Write(out, up);
    Write(out, radius * Out(i));
    out << " 1";
  }
  for (int i = 0; i < patches; ++i) {
    out << "\nedge " << upperArc(i) << ' ' << upper(i) << ' ' << upper(i + 1) << " ellipse 0 " << step;
    Write(out, NOXposition(0, 0, height));
    Write(out, up);
    Write(out, (radius - fillet) * Out(i));
    out << " 1";
  }
  for (int i = 0; i < patches; ++i) {
    out << "\nedge " << meridian(i) << ' ' << lower(i) << ' ' << upper(i) << " ellipse 0 " << kQuarterTurn;
    Write(out, NOXposition(0, 0, height - fillet) + (radius - fillet) * Out(i));
    Write(out, -cross(up, Out(i)));
    Write(out, fillet * Out(i));
    out << " 1";
  }
  const int bottom = 3 * patches + 1;
  out << "\nedge " << bottom << ' ' << base << ' ' << base << " ellipse 0 " << 2 * kHalfTurn << " 0 0 0 0 0 1 "
      << radius << " 0 0 1\n";
  out << "face forward plane 0 0 " << height << " 0 0 1 1 0 0 loop";
  for (int i = 0; i < patches; ++i) out << ' ' << upperArc(i);
  out << "\nface reversed plane 0 0 0 0 0 1 1 0 0 loop " << -bottom;
  out << "\nface forward cone 0 0 0 0 0 1 " << radius << " 0 0 1 0 loop " << bottom << " loop";
  for (int i = patches - 1; i >= 0; --i) out << ' ' << -lowerArc(i);
  for (int i = 0; i < patches; ++i) {
    out << '\n';
    WritePatchSurface(out, i);
    out << " loop " << lowerArc(i) << ' ' << meridian(i + 1) << ' ' << -upperArc(i) << ' ' << -meridian(i);
  }
  out << '\n';
  return out.str();
}

/// The silhouette of the rounding on the side away from the eye, from 0 to 1, a little short of where it leaves the
/// rounding at each end.
std::function<NOXposition(double)> FarRoundingSilhouette(const RoundedDisc& disc, const View& view) {
  constexpr int kScanSteps = 720;
  constexpr double kShortOfEnd = 0.05;
  const NOXvector sight = view.eye - view.target;
  const double far = std::atan2(-sight.y(), -sight.x());
  double first = far;
  double last = far;
  for (int k = 0; k <= kScanSteps; ++k) {
    const double angle = far - kHalfTurn + 2 * kHalfTurn * k / kScanSteps;
    if (!disc.SilhouetteAt(angle, view)) continue;
    first = std::min(first, angle);
    last = std::max(last, angle);
  }
  first += kShortOfEnd;
  last -= kShortOfEnd;
  return [&disc, view, first, last](double t) { return *disc.SilhouetteAt(first + t * (last - first), view); };
}

// Seen from above on one side, the rounding of a disc has a silhouette on the side away from the eye, which runs over
// the patches and ends on the meridians between them. Where a patch beside it was fitted with a gap, the silhouette's
// end on it is no node of the patch's own silhouette, and the line of sight from there runs out of that patch a little
// ahead, having stayed as near it as the gap: a touch, not a layer. As the rounding bends away from the eye, the lines
// of sight from both ends of a patch's silhouette run into the patches beside it; counted as layers, they would leave
// the whole of it hidden. The silhouette is seen, whether the patches are tori or rational splines.
TEST(LayeredSight, ARoundingsSilhouetteEndingOnPatchesFittedWithAGap) {
  for (const bool splinePatches : {false, true}) {
    for (const int patches : {12, 24}) {
      for (const double gap : {0.0, 1e-3, 5e-3}) {
        const RoundedDisc disc{30, 3, 12, patches, gap, splinePatches};
        for (const double elevation : {0.45, 1.1}) {
          for (const double swing : {0.1, -0.2}) {
            for (const bool perspective : {false, true}) {
              const NOXvector toEye(std::sin(swing) * std::cos(elevation), -std::cos(swing) * std::cos(elevation),
                                    std::sin(elevation));
              const View view{NOXposition(0, 0, 0) + 300 * toEye, NOXposition(0, 0, 0), perspective};
              SCOPED_TRACE(testing::Message() << patches << (splinePatches ? " spline" : "")
                                              << " patches, fitted with a gap of " << gap << ", elevation " << elevation
                                              << ", swung by " << swing << (perspective ? ", in perspective" : ""));
              const Scene scene{disc.Text(),
                                {[&](const NOXposition& p) { return disc.Depth(p); }},
                                {},
                                {FarRoundingSilhouette(disc, view)}};
              EXPECT_LE(WrongLength(scene, view, kTolerance), kAllowedWrongInk * kTolerance);
            }
          }
        }
      }
    }
  }
}

}  // namespace
