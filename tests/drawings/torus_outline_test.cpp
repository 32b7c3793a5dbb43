// A torus has no line to draw but its outline: the points where its normal is square to the line of sight. Seen
// from about the height of the top of its tube, the outline of the tube's top and that of its sides come close to
// crossing, which is where a drawing is easily wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numbers>

#include "examples/draw/draw_model.h"
#include "tests/support/drawing_check.h"

namespace {

constexpr double kMajorRadius = 35;
constexpr double kMinorRadius = 12;
constexpr std::string_view kTorus = "body solid face forward torus 0 0 0 0 0 1 1 0 0 35 12";

NOXvector Radial(double v) { return {std::cos(v), std::sin(v), 0}; }

NOXposition PointAt(double u, double v) {
  return NOXposition(0, 0, 0) + (kMajorRadius + kMinorRadius * std::cos(u)) * Radial(v) +
         kMinorRadius * std::sin(u) * NOXvector(0, 0, 1);
}

double Facing(const View& view, double u, double v) {
  const NOXvector normal = std::cos(u) * Radial(v) + std::sin(u) * NOXvector(0, 0, 1);
  return dot(normal, view.perspective ? view.eye - PointAt(u, v) : view.eye - view.target);
}

/// Points of the outline on paper, no further apart than a tenth of the tube's radius: the zeros of the facing along
/// the circles round the tube and along those round the axis.
std::vector<PaperPoint> TrueOutline(const View& view) {
  constexpr int kCircles = 1200;
  constexpr int kSteps = 720;
  const PaperProjection project(view);
  std::vector<PaperPoint> outline;
  for (const bool roundTube : {true, false}) {
    for (int circle = 0; circle < kCircles; ++circle) {
      const double fixed = 2 * std::numbers::pi * circle / kCircles;
      const auto facing = [&](double t) { return roundTube ? Facing(view, t, fixed) : Facing(view, fixed, t); };
      for (int step = 0; step < kSteps; ++step) {
        double low = 2 * std::numbers::pi * step / kSteps;
        double high = 2 * std::numbers::pi * (step + 1) / kSteps;
        if (facing(low) * facing(high) > 0) continue;
        for (int halving = 0; halving < 50; ++halving) {
          const double middle = (low + high) / 2;
          (facing(middle) * facing(low) > 0 ? low : high) = middle;
        }
        outline.push_back(project(roundTube ? PointAt(low, fixed) : PointAt(fixed, low)));
      }
    }
  }
  return outline;
}

double DistanceToNearest(const PaperPoint& point, const std::vector<PaperPoint>& outline) {
  double nearest = std::numeric_limits<double>::infinity();
  for (const PaperPoint& other : outline) nearest = std::min(nearest, std::hypot(point.x - other.x, point.y - other.y));
  return nearest;
}

/// The length of the lines, visible or hidden, that lie further than `tolerance` from the outline.
double StrayLength(const Drawing& drawing, const std::vector<PaperPoint>& outline, double tolerance) {
  double length = 0;
  for (const auto* lines : {&drawing.visible, &drawing.hidden}) {
    for (const Polyline& line : *lines) {
      for (std::size_t i = 1; i < line.size(); ++i) {
        const PaperPoint middle{(line[i - 1].x + line[i].x) / 2, (line[i - 1].y + line[i].y) / 2};
        if (DistanceToNearest(middle, outline) > tolerance) {
          length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
        }
      }
    }
  }
  return length;
}

TEST(TorusOutline, HasNoOtherLine) {
  constexpr double kTolerance = 0.27;
  const struct {
    const char* name;
    View view;
  } kViews[] = {
      {"just above the tube, in perspective", {{183, 114, 14}, {0, 0, 0}, true}},
      {"level with the top of the tube, in perspective", {{0, 250, 12.5}, {0, 0, 0}, true}},
      {"nearly level, in parallel", {{300, 200, 3}, {0, 0, 0}, false}},
      {"from above", {{100, 60, 120}, {0, 0, 0}, false}},
  };
  for (const auto& [name, view] : kViews) {
    SCOPED_TRACE(name);
    const Drawing drawing = DrawModel(ParseModel(kTorus), view).drawing;
    EXPECT_FALSE(drawing.visible.empty());
    EXPECT_LE(StrayLength(drawing, TrueOutline(view), kTolerance), kAllowedWrongInk * kTolerance);
  }
}

}  // namespace
