// Where a torus has no edge, its drawing is its outline: the points where its normal is square to the line of sight.
// That is known in closed form, and so is what a torus of the same axis hides.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>

#include "examples/draw/draw_model.h"
#include "tests/support/drawing_check.h"

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

NOXvector Radial(double v) { return {std::cos(v), std::sin(v), 0}; }

/// About the z axis, with u round the tube and v round the axis.
struct Torus {
  double major;
  double minor;

  NOXposition PointAt(double u, double v) const {
    return NOXposition(0, 0, 0) + (major + minor * std::cos(u)) * Radial(v) + minor * std::sin(u) * NOXvector(0, 0, 1);
  }

  double Facing(const View& view, double u, double v) const {
    const NOXvector normal = std::cos(u) * Radial(v) + std::sin(u) * NOXvector(0, 0, 1);
    return dot(normal, view.perspective ? view.eye - PointAt(u, v) : view.eye - view.target);
  }

  /// How far a point lies inside the solid torus, roughly: negative outside.
  double Depth(const NOXposition& p) const {
    const double fromAxis = std::hypot(p.x(), p.y()) - major;
    return minor - std::hypot(fromAxis, p.z());
  }

  /// Points of the outline of the part from 0 to `sweep` round the axis, no further apart than a tenth of the tube's
  /// radius: the zeros of the facing along the circles round the tube and along those round the axis.
  std::vector<NOXposition> Outline(const View& view, double sweep = kTurn) const {
    constexpr int kCircles = 1200;
    constexpr int kSteps = 720;
    std::vector<NOXposition> outline;
    for (const bool roundTube : {true, false}) {
      const double circlesSpan = roundTube ? sweep : kTurn;
      const double stepsSpan = roundTube ? kTurn : sweep;
      for (int circle = 0; circle <= kCircles; ++circle) {
        const double fixed = circlesSpan * circle / kCircles;
        const auto facing = [&](double t) { return roundTube ? Facing(view, t, fixed) : Facing(view, fixed, t); };
        for (int step = 0; step < kSteps; ++step) {
          double low = stepsSpan * step / kSteps;
          double high = stepsSpan * (step + 1) / kSteps;
          if (facing(low) * facing(high) > 0) continue;
          for (int halving = 0; halving < 50; ++halving) {
            const double middle = (low + high) / 2;
            (facing(middle) * facing(low) > 0 ? low : high) = middle;
          }
          outline.push_back(roundTube ? PointAt(low, fixed) : PointAt(fixed, low));
        }
      }
    }
    return outline;
  }

  /// Whether the line of sight from a point of the surface passes through the solid, deeper than a hair.
  bool Hides(const NOXposition& point, const View& view) const {
    constexpr double kStep = 0.1;
    constexpr double kHair = 0.005;
    const NOXvector toEye = normalise(view.perspective ? view.eye - point : view.eye - view.target);
    const double reach = view.perspective ? distance(view.eye, point) : 4 * (major + minor);
    for (double along = kStep; along < reach; along += kStep) {
      if (Depth(point + along * toEye) > kHair) return true;
    }
    return false;
  }
};

std::vector<PaperPoint> OnPaper(const std::vector<NOXposition>& points, const View& view) {
  const PaperProjection project(view);
  std::vector<PaperPoint> onPaper;
  onPaper.reserve(points.size());
  for (const NOXposition& point : points) onPaper.push_back(project(point));
  return onPaper;
}

/// The circle round the tube at `v`, on paper.
std::vector<PaperPoint> TubeCircle(const Torus& torus, const View& view, double v) {
  const PaperProjection project(view);
  std::vector<PaperPoint> circle;
  circle.reserve(2000);
  for (int step = 0; step < 2000; ++step) circle.push_back(project(torus.PointAt(kTurn * step / 2000, v)));
  return circle;
}

double DistanceToNearest(const PaperPoint& point, const std::vector<PaperPoint>& outline) {
  double nearest = std::numeric_limits<double>::infinity();
  for (const PaperPoint& other : outline) nearest = std::min(nearest, std::hypot(point.x - other.x, point.y - other.y));
  return nearest;
}

/// The share of the true points that lie further than `tolerance` from the lines.
double MissedShare(const std::vector<PaperPoint>& truth, const std::vector<Polyline>& lines, double tolerance) {
  const auto isMissed = [&](const PaperPoint& point) { return DistanceToLines(point, lines) > tolerance; };
  return static_cast<double>(std::ranges::count_if(truth, isMissed)) / static_cast<double>(truth.size());
}

/// The length of the lines that lie further than `tolerance` from the true ones.
double StrayLength(const std::vector<Polyline>& lines, const std::vector<PaperPoint>& truth, double tolerance) {
  double length = 0;
  for (const Polyline& line : lines) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      const PaperPoint middle{(line[i - 1].x + line[i].x) / 2, (line[i - 1].y + line[i].y) / 2};
      if (DistanceToNearest(middle, truth) > tolerance) {
        length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
      }
    }
  }
  return length;
}

constexpr double kTolerance = 0.27;

// Seen from about the height of the top of the tube, the outline of the tube's top and that of its sides come close
// to crossing; seen along the level of the axis, they do cross.
TEST(Outline, IsTheWholeDrawingOfATorus) {
  constexpr Torus kTorus{35, 12};
  const struct {
    const char* name;
    View view;
  } kViews[] = {
      {"just above the tube, in perspective", {{183, 114, 14}, {0, 0, 0}, true}},
      {"level with the top of the tube, in perspective", {{0, 250, 12.5}, {0, 0, 0}, true}},
      {"nearly level, in parallel", {{300, 200, 3}, {0, 0, 0}, false}},
      {"from above", {{100, 60, 120}, {0, 0, 0}, false}},
      {"a hair below the level of the axis", {{0.00602597356, 405, -0.0105591876}, {0, 0, 0}, false}},
      // The outline crosses the cuts round the tube where they are seen edge-on, close to a sample of each.
      {"nearly from above, beside a cut", {{2.938685414, 13.825427881, 404.753284943}, {0, 0, 0}, false}},
  };
  for (const auto& [name, view] : kViews) {
    SCOPED_TRACE(name);
    const Drawing drawing =
        DrawModel(ParseModel("body solid face forward torus 0 0 0 0 0 1 1 0 0 35 12"), view).drawing;
    std::vector<NOXposition> seen = kTorus.Outline(view);
    const std::vector<PaperPoint> outline = OnPaper(seen, view);
    std::erase_if(seen, [&, &view = view](const NOXposition& point) { return kTorus.Hides(point, view); });
    const std::vector<PaperPoint> visible = OnPaper(seen, view);
    EXPECT_LE(StrayLength(drawing.visible, visible, kTolerance) + StrayLength(drawing.hidden, outline, kTolerance),
              kAllowedWrongInk * kTolerance);
    EXPECT_LE(MissedShare(visible, drawing.visible, kTolerance), 0.01);
  }
}

// A quarter of a bent pipe, seen nearly along the axis of the bend. The outer wall hides the bore, whose outline
// runs just beside the seams of the closed faces.
TEST(Outline, OfTheOuterWallIsAllThatIsSeenOfABentPipe) {
  constexpr std::string_view kBentPipe = R"(body solid
    vertex 1 0 66 0  vertex 2 66 0 0  vertex 3 0 62 0  vertex 4 62 0 0
    edge 1 1 1 ellipse 0 6.28318530717959 0 50 0 1 0 0 0 16 0 1
    edge 2 2 2 ellipse 0 6.28318530717959 50 0 0 0 -1 0 16 0 0 1
    edge 3 3 3 ellipse 0 6.28318530717959 0 50 0 1 0 0 0 12 0 1
    edge 4 4 4 ellipse 0 6.28318530717959 50 0 0 0 -1 0 12 0 0 1
    face forward torus 0 0 0 0 0 1 1 0 0 50 16  loop 1  loop -2
    face reversed plane 0 0 0 1 0 0 0 1 0  loop -1  loop 3
    face forward plane 0 0 0 0 -1 0 1 0 0  loop 2  loop -4
    face reversed torus 0 0 0 0 0 1 1 0 0 50 12  loop 4  loop -3)";
  constexpr Torus kWall{50, 16};
  const NOXposition kTarget(33, 33, 0);
  for (const NOXvector& tilt : {NOXvector(-0.227, -0.079, 296), NOXvector(0.3, -0.2, 296), NOXvector(-3, -2, 296)}) {
    SCOPED_TRACE(testing::Message() << "tilted by " << tilt.x() << ", " << tilt.y());
    const View view{kTarget + tilt, kTarget, false};
    std::vector<PaperPoint> seen = OnPaper(kWall.Outline(view, kTurn / 4), view);
    for (const double end : {0.0, kTurn / 4}) std::ranges::copy(TubeCircle(kWall, view, end), std::back_inserter(seen));
    const Drawing drawing = DrawModel(ParseModel(kBentPipe), view).drawing;
    EXPECT_FALSE(drawing.visible.empty());
    EXPECT_LE(StrayLength(drawing.visible, seen, kTolerance), kAllowedWrongInk * kTolerance);
  }
}

/// The quarter of a bent pipe of the test above, made `scale` times as large, with the bend about the z axis and its
/// ends in the planes x = 0 and y = 0.
std::string BentPipe(double scale) {
  const auto length = [&](double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.17g", value * scale);
    return std::string(text);
  };
  const auto circle = [&](int name, const char* centre, double radius, const char* axes) {
    return "edge " + std::to_string(name) + " " + std::to_string(name) + " " + std::to_string(name) +
           " ellipse 0 6.28318530717959 " + centre + " " + length(radius) + " " + axes + " ";
  };
  const std::string onY = "0 " + length(50) + " 0 1 0 0 0";
  const std::string onX = length(50) + " 0 0 0 -1 0";
  return "body solid vertex 1 0 " + length(66) + " 0 vertex 2 " + length(66) + " 0 0 vertex 3 0 " + length(62) +
         " 0 vertex 4 " + length(62) + " 0 0 " + circle(1, onY.c_str(), 16, "0 1") +
         circle(2, onX.c_str(), 16, "0 0 1") + circle(3, onY.c_str(), 12, "0 1") + circle(4, onX.c_str(), 12, "0 0 1") +
         "face forward torus 0 0 0 0 0 1 1 0 0 " + length(50) + " " + length(16) +
         " loop 1 loop -2 face reversed plane 0 0 0 1 0 0 0 1 0 loop -1 loop 3"
         " face forward plane 0 0 0 0 -1 0 1 0 0 loop 2 loop -4 face reversed torus 0 0 0 0 0 1 1 0 0 " +
         length(50) + " " + length(12) + " loop 4 loop -3";
}

std::vector<NOXposition> PointsRoundTube(const Torus& torus, double v) {
  std::vector<NOXposition> circle;
  circle.reserve(2000);
  for (int step = 0; step < 2000; ++step) circle.push_back(torus.PointAt(kTurn * step / 2000, v));
  return circle;
}

/// Whether the line of sight from a point of the bent pipe passes through its wall, deeper than a hair.
bool PipeHides(const NOXposition& point, const View& view, double scale) {
  const Torus wall{50 * scale, 16 * scale};
  const Torus bore{50 * scale, 12 * scale};
  const double step = 0.05 * scale;
  const double hair = 0.005 * scale;
  const NOXvector toEye = normalise(view.eye - view.target);
  for (double along = step; along < 150 * scale; along += step) {
    const NOXposition p = point + along * toEye;
    if (std::min({wall.Depth(p), -bore.Depth(p), p.x(), p.y()}) > hair) return true;
  }
  return false;
}

// The same pipe seen nearly along the axis of its end in the plane y = 0: the bend covers the half of the end's rim
// next to the axis, and the outline of the outer wall runs within a hair of the rim, with a cusp on the rim's far
// side. Where the rim passes under the outline only the rim's arcs tell, as their chords lie inside them by more than
// the outline lies beside them; in small units as in large.
TEST(Outline, HidesTheRimOfABentPipeSeenAlongItsEndWhereTheBendCoversIt) {
  const struct {
    NOXvector tilt;
    double scale;
  } kViews[] = {
      {{0.04, 296, 1.25}, 1},     {{0.04, 296, 1.25}, 0.001}, {{-0.3, 296, -2}, 0.001},
      {{-0.6, 296, 1.7}, 0.0001}, {{2, 296, -5}, 0.001},
  };
  for (const auto& [tilt, scale] : kViews) {
    SCOPED_TRACE(testing::Message() << "tilted by " << tilt.x() << ", " << tilt.z() << ", made " << scale
                                    << " times as large");
    const NOXposition target(33 * scale, 33 * scale, 0);
    const View view{target + scale * tilt, target, false};
    const Torus wall{50 * scale, 16 * scale};
    const auto isHidden = [&view, scale = scale](const NOXposition& point) { return PipeHides(point, view, scale); };
    std::vector<NOXposition> rim = PointsRoundTube(wall, 0);
    std::erase_if(rim, isHidden);
    const std::vector<PaperPoint> seenRim = OnPaper(rim, view);
    std::vector<NOXposition> rest = wall.Outline(view, kTurn / 4);
    std::ranges::copy(PointsRoundTube(wall, kTurn / 4), std::back_inserter(rest));
    std::erase_if(rest, isHidden);
    std::vector<PaperPoint> seen = OnPaper(rest, view);
    std::ranges::copy(seenRim, std::back_inserter(seen));

    const Drawing drawing = DrawModel(ParseModel(BentPipe(scale)), view).drawing;
    const double tolerance = kTolerance * scale;
    EXPECT_LE(StrayLength(drawing.visible, seen, tolerance), kAllowedWrongInk * tolerance);
    EXPECT_LE(MissedShare(seenRim, drawing.visible, tolerance), 0.01);
  }
}

}  // namespace
