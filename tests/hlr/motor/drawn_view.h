#pragma once

#include <functional>
#include <vector>

#include "hlr/framework/compute/internal_motor.h"
#include "tests/hlr/motor/random_scenes.h"
#include "tests/support/walked_scene.h"

/// What one run of the exact motor reports. It borrows its edges from the scene, until that is drawn again.
struct DrawnView {
  struct Part {
    NOXMABMathPoint PointAt(double ratio) const;

    const NOXMABHLREdge* edge;
    bool isSilhouette;
    PartVisibility visibility;
    NOXMABCrvParam start;
    NOXMABCrvParam end;
  };

  NOXMABHLRCamera camera;
  std::vector<Part> parts;  ///< Those of one edge are next to one another.
  int fallbacks = 0;        ///< Stretches whose count walk fell back to sampling.
};

inline constexpr NOXMABHLRMotorSettings kTestSettings{.sag = 0.1, .tolerance = 1e-5, .window = {}};

void AddShapes(WalkedScene& walked, const KnownScene& scene);
/// Without `decidesVisibility` the hidden-line pass is skipped, and the edges are reported as the stages before it
/// left them.
DrawnView Draw(WalkedScene& scene, const NOXMABHLRCamera& camera, bool decidesVisibility = true,
               const NOXMABHLRMotorSettings& settings = kTestSettings);

/// A short span of a part, of which a ray to the eye tells another visibility than the motor does.
struct WrongSpan {
  const DrawnView::Part* part;
  NOXMABMathPoint point;
  double lengthInView;
};

/// Whether a ray from a point of a part to the eye meets the solid; the point may lie a hair inside its face.
using HiddenTest = std::function<bool(const NOXMABMathPoint& point, const NOXMABMathVector& toEye, bool isSilhouette)>;

/// `scale` is that of the drawn scene against `scene`, whose rays are shot at its own size.
std::vector<WrongSpan> FindWrongSpans(const DrawnView& view, const KnownScene& scene, double scale = 1);
std::vector<WrongSpan> FindWrongSpans(const DrawnView& view, const HiddenTest& isHidden);
double TotalLength(const std::vector<WrongSpan>& spans);
