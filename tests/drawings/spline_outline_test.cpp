// Every point where a spline face turns from the eye lies on a line of the drawing, visible or hidden. The points
// are found by brute force on a fine grid of the surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "examples/draw/draw_model.h"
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

}  // namespace
