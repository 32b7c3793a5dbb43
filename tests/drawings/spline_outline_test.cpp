// Every point where a spline face turns from the eye lies on a line of the drawing, visible or hidden. The points
// are found by brute force on a fine grid of the surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "examples/draw/draw_model.h"
#include "examples/model_file/model_file.h"
#include "host/topology/body.h"
#include "tests/support/gallery.h"

namespace {

double Facing(const surface& shape, const NOXpar_pos& uv, const View& view) {
  const NOXvector toEye = view.perspective ? view.eye - shape.eval_position(uv) : view.eye - view.target;
  return dot(shape.eval_normal(uv), toEye);
}

/// The zeros of the facing along the isoparameter lines of a grid over the whole surface.
std::vector<PaperPoint> Outline(const surface& shape, const View& view) {
  constexpr int kLines = 400;
  constexpr int kSteps = 800;
  const NOXpar_box range = shape.param_range();
  const auto at = [&](double s, double t) {
    return NOXpar_pos{range.u_range().start_pt() + s * range.u_range().length(),
                      range.v_range().start_pt() + t * range.v_range().length()};
  };
  const PaperProjection project(view);
  std::vector<PaperPoint> outline;
  for (const bool alongU : {true, false}) {
    for (int line = 0; line <= kLines; ++line) {
      const double fixed = static_cast<double>(line) / kLines;
      const auto uv = [&](double along) { return alongU ? at(along, fixed) : at(fixed, along); };
      for (int step = 0; step < kSteps; ++step) {
        double low = static_cast<double>(step) / kSteps;
        double high = static_cast<double>(step + 1) / kSteps;
        if (Facing(shape, uv(low), view) * Facing(shape, uv(high), view) > 0) continue;
        for (int halving = 0; halving < 40; ++halving) {
          const double middle = (low + high) / 2;
          (Facing(shape, uv(middle), view) * Facing(shape, uv(low), view) > 0 ? low : high) = middle;
        }
        outline.push_back(project(shape.eval_position(uv(low))));
      }
    }
  }
  return outline;
}

/// Of the spline faces of the model, taken to cover all of their surfaces but for small holes.
std::vector<PaperPoint> SplineOutlines(const Model& model, const View& view) {
  std::vector<PaperPoint> outlines;
  for (const ModelBody& body : model.bodies) {
    for (const LUMP* lump : body.body->lumps()) {
      for (const SHELL* shell : lump->shells()) {
        for (const FACE* face : shell->faces()) {
          const surface& shape = face->geometry()->equation();
          if (shape.type() == surface_type::kSpline)
            std::ranges::copy(Outline(shape, view), std::back_inserter(outlines));
        }
      }
    }
  }
  return outlines;
}

double DistanceToLines(const PaperPoint& point, const Drawing& drawing) {
  double nearest = std::numeric_limits<double>::infinity();
  for (const auto* lines : {&drawing.visible, &drawing.hidden}) {
    for (const Polyline& line : *lines) {
      for (std::size_t i = 1; i < line.size(); ++i) {
        const PaperPoint& a = line[i - 1];
        const PaperPoint& b = line[i];
        const double square = std::max((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y), 1e-300);
        const double along =
            std::clamp(((point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y)) / square, 0.0, 1.0);
        nearest =
            std::min(nearest, std::hypot(point.x - a.x - along * (b.x - a.x), point.y - a.y - along * (b.y - a.y)));
      }
    }
  }
  return nearest;
}

// The outline of a turned spline leaves the face across its seam and comes back a little further along it; that of a
// knob runs through the pole at its top.
TEST(SplineOutline, LiesOnTheDrawing) {
  const struct {
    const char* part;
    View view;
    double tolerance;
  } kScenes[] = {
      {"vase", {{-182, 151, 350}, {0, 0, 45}, false}, 0.26},
      {"vase", {{150, -120, 60}, {0, 0, 45}, true}, 0.26},
      {"knob", {{15, 308, -1}, {0, 0, 30}, false}, 0.21},
      {"knob", {{-139, -276, -2}, {0, 0, 30}, false}, 0.21},
  };
  for (const auto& [part, view, tolerance] : kScenes) {
    SCOPED_TRACE(testing::Message() << part << " from " << view.eye.x() << ", " << view.eye.y() << ", "
                                    << view.eye.z());
    const std::vector<PaperPoint> outline = SplineOutlines(LoadModel(part), view);
    const Drawing drawing = DrawModel(LoadModel(part), view).drawing;
    ASSERT_FALSE(outline.empty());
    const auto isMissed = [&, tolerance = tolerance](const PaperPoint& point) {
      return DistanceToLines(point, drawing) > tolerance;
    };
    EXPECT_LE(static_cast<double>(std::ranges::count_if(outline, isMissed)) / static_cast<double>(outline.size()),
              0.01);
  }
}

/// A ball of `radius` about the origin as one rational spline face of degree 2 by 2: a full circle of nine control
/// points about the z axis times a half circle of five from pole to pole. It has no edges at all.
Model SplineBall(double radius) {
  const double w = std::sqrt(0.5);
  const double around[9][3] = {{1, 0, 1},   {1, 1, w},  {0, 1, 1},  {-1, 1, w}, {-1, 0, 1},
                               {-1, -1, w}, {0, -1, 1}, {1, -1, w}, {1, 0, 1}};
  const double meridian[5][3] = {{0, -1, 1}, {1, -1, w}, {1, 0, 1}, {1, 1, w}, {0, 1, 1}};
  std::ostringstream text;
  text << "body solid face forward spline 2 2 9 5 0 0 0 0.25 0.25 0.5 0.5 0.75 0.75 1 1 1 0 0 0 0.5 0.5 1 1 1";
  for (const auto& [x, y, aroundWeight] : around) {
    for (const auto& [r, z, meridianWeight] : meridian) {
      text << ' ' << radius * x * r << ' ' << radius * y * r << ' ' << radius * z << ' '
           << aroundWeight * meridianWeight;
    }
  }
  return ParseModel(text.str());
}

// The ball's outline is a single silhouette, first traced only at the coarse steps of the face's isoline grid. On
// paper it is a circle: of the ball's radius in a parallel view, of R f / sqrt(f^2 - R^2) seen from a distance f. Its
// drawn chords must stay within the sag of that circle, at their ends and at their middles, all the way round.
TEST(SplineOutline, IsDrawnWithinTheSagOfTheTrueContour) {
  constexpr double kRadius = 50;
  constexpr double kSag = 0.1;  // What the library takes for a model of this size.
  const Model ball = SplineBall(kRadius);
  const NOXposition centre(0, 0, 0);
  const struct {
    NOXposition eye;
    bool perspective;
  } kViews[] = {{{300, -200, 150}, false},
                {{-40, 250, -310}, false},
                {{0, 0, 400}, false},
                {{150, 160, 140}, true},
                {{-90, 20, -260}, true}};
  for (const auto& [eye, perspective] : kViews) {
    SCOPED_TRACE(testing::Message() << (perspective ? "perspective" : "parallel") << " from " << eye.x() << ", "
                                    << eye.y() << ", " << eye.z());
    const View view{eye, centre, perspective};
    const double f = distance(eye, centre);
    const double outline = perspective ? kRadius * f / std::sqrt(f * f - kRadius * kRadius) : kRadius;
    const Drawing drawing = DrawModel(ball, view).drawing;
    double farthest = 0;
    double length = 0;
    for (const Polyline& line : drawing.visible) {
      for (std::size_t i = 1; i < line.size(); ++i) {
        const PaperPoint& a = line[i - 1];
        const PaperPoint& b = line[i];
        const PaperPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        for (const PaperPoint& point : {a, middle, b}) {
          farthest = std::max(farthest, std::abs(std::hypot(point.x, point.y) - outline));
        }
        length += std::hypot(b.x - a.x, b.y - a.y);
      }
    }
    EXPECT_LE(farthest, kSag);
    EXPECT_NEAR(length, 2 * std::numbers::pi * outline, 2 * std::numbers::pi * kSag);
    EXPECT_TRUE(drawing.hidden.empty());
  }
}

}  // namespace
