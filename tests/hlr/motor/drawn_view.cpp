#include "tests/hlr/motor/drawn_view.h"

#include <algorithm>
#include <sstream>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/topology/edge.h"
#include "hlr/motor/driver/exact_motor.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/records/vector_math.h"
#include "hlr/motor/visibility/count_walk.h"

namespace {

/// Each walk that falls back to sampling writes a line at one of these levels.
void TraceFallbacks(void* stream, const NOXMABHLRMotorView&) {
  motorTrace.stream = static_cast<std::ostream*>(stream);
  motorTrace.Level(TraceTopic::kVisibility) = std::max(kUnclosedWalkLevel, kDoubtedWalkLevel);
}

void ReadParts(NOXMABHLRResultBrowserBase& browser, std::vector<DrawnView::Part>& parts) {
  if (browser.IsEmpty()) return;
  browser.SelectAll();
  do {
    for (; browser.HasCurrentPart(); browser.GoToNextPart()) {
      DrawnView::Part part{browser.GetCurrentEdge(), browser.GetEdge() == nullptr, browser.GetVisibility(), {}, {}};
      browser.GetStartParam(part.start);
      browser.GetEndParam(part.end);
      parts.push_back(part);
    }
  } while (browser.GoToNextEdge());
}

NOXMABMathVector ToEye(const NOXMABHLRCamera& camera, const NOXMABMathPoint& point) {
  return UnitVector(camera.eye - (camera.kind == ProjectionKind::kPerspective ? point : camera.target));
}

/// How far from its surface a silhouette may be drawn, and the largest cosine between its line of sight and the normal
/// there, in the units of the scenes; the traced silhouettes of the scenes here stray from theirs by some 2e-3.
constexpr double kSilhouetteOffSurface = 0.01;
constexpr double kSilhouetteCosine = 0.03;

/// A silhouette's rays start from the surface that it is drawn on, so that where it meets a rim that lies on that
/// surface, as a cup's rim lies on the ball it holds, its ray passes the rim on the true side and not on the side to
/// which the tracing strayed.
NOXMABMathPoint RayStart(const KnownScene& scene, const NOXMABMathPoint& point, const NOXMABMathVector& toEye,
                         bool isSilhouette) {
  if (!isSilhouette) return point;
  const NOXposition from(point.x, point.y, point.z);
  const NOXunit_vector direction(toEye.x, toEye.y, toEye.z);
  std::optional<NOXposition> nearest;
  for (const KnownShape& shape : scene) {
    const double reach = nearest ? (*nearest - from).len() : kSilhouetteOffSurface;
    if (const auto foot = shape.OnCurvedSurface(from, direction, reach, kSilhouetteCosine)) nearest = foot;
  }
  return nearest ? NOXMABMathPoint(nearest->x(), nearest->y(), nearest->z()) : point;
}

/// A silhouette is drawn a little inside its surface, so its ray may graze that surface on the way out. Another face
/// that the ray meets at a glancing angle, such as the rim of a bore round a pin seen almost edge-on, still hides it;
/// so does a plane that the ray leaves by at a glancing angle from just beneath it, as the top of a bore seen almost
/// across its axis hides the pin's silhouette just below its rim, since no silhouette lies on a plane.
bool IsHidden(const KnownScene& scene, const NOXMABMathPoint& drawn, const NOXMABMathVector& toEye, bool isSilhouette) {
  const NOXMABMathPoint point = RayStart(scene, drawn, toEye, isSilhouette);
  const auto hides = [&](const KnownShape::Hit& hit) {
    const bool grazesOwnSurface =
        hit.isCurved && hit.startsOffBy < 0.05 && hit.startCosine < 0.03 && hit.distance < 3 && hit.cosine < 0.08;
    return hit.distance > 1e-4 && !(isSilhouette && grazesOwnSurface);
  };
  return std::any_of(scene.begin(), scene.end(), [&](const KnownShape& shape) {
    const auto hits = shape.Hits({point.x, point.y, point.z}, {toEye.x, toEye.y, toEye.z});
    return std::any_of(hits.begin(), hits.end(), hides);
  });
}

}  // namespace

NOXMABMathPoint DrawnView::Part::PointAt(double ratio) const {
  return edge->GetCurve()->EvalPoint(ParamBetween(ratio, start, end));
}

void AddShapes(WalkedScene& walked, const KnownScene& scene) {
  for (const KnownShape& shape : scene) walked.Add(ParseModel(shape.text).bodies.front().body, shape.placement);
}

DrawnView Draw(WalkedScene& scene, const NOXMABHLRCamera& camera, bool decidesVisibility,
               const NOXMABHLRMotorSettings& settings) {
  scene.Entities().ResetTemporaries();
  std::ostringstream trace;
  const BrowserReference browser(new NOXMABHLRResultBrowserBase);
  const auto motor = NOXMABHLRExactMotor::Create();
  const NOXMABMathVector right =
      Cross(camera.target - camera.eye, ChooseUpVector(NOXMABMathK, ToEye(camera, camera.target), 0.1));
  motor->SetView({&scene.Entities(), camera, Cross(right, camera.target - camera.eye), right, decidesVisibility});
  motor->SetSettings(settings);
  motor->SetCallbacks({.beforeRun = TraceFallbacks, .context = static_cast<std::ostream*>(&trace)});
  motor->SetResultBrowser(browser.get());
  motor->Run();

  const std::string lines = trace.str();
  DrawnView view{camera, {}, static_cast<int>(std::count(lines.begin(), lines.end(), '\n'))};
  ReadParts(*browser, view.parts);
  return view;
}

std::vector<WrongSpan> FindWrongSpans(const DrawnView& view, const KnownScene& scene, double scale) {
  return FindWrongSpans(view, [&](const NOXMABMathPoint& point, const NOXMABMathVector& toEye, bool isSilhouette) {
    return IsHidden(scene, {point.x / scale, point.y / scale, point.z / scale}, toEye, isSilhouette);
  });
}

std::vector<WrongSpan> FindWrongSpans(const DrawnView& view, const HiddenTest& isHidden) {
  constexpr int kSamples = 32;
  // Closer together towards the ends of a part, which is where it is most often wrong.
  const auto ratioOf = [](double sample) { return (1 - std::cos(kPi * sample / kSamples)) / 2; };
  std::vector<WrongSpan> wrong;
  for (const DrawnView::Part& part : view.parts) {
    if (part.visibility > PartVisibility::kHidden) continue;
    for (int i = 0; i < kSamples; ++i) {
      const NOXMABMathPoint point = part.PointAt(ratioOf(i + 0.5));
      const NOXMABMathVector toEye = ToEye(view.camera, point);
      if (isHidden(point, toEye, part.isSilhouette) == (part.visibility == PartVisibility::kHidden)) continue;
      wrong.push_back({&part, point, Across(part.PointAt(ratioOf(i + 1)) - part.PointAt(ratioOf(i)), toEye).Norm()});
    }
  }
  return wrong;
}

double TotalLength(const std::vector<WrongSpan>& spans) {
  double length = 0;
  for (const WrongSpan& span : spans) length += span.lengthInView;
  return length;
}
