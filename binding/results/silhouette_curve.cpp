// How a result on a silhouette gets a kernel curve: from the silhouettes that the kernel finds for its face in the
// last view, or else from its own polyline.

#include <optional>

#include "PublicInterfaces/tavik_edge.h"
#include "host/geometry/analytic_curves.h"
#include "host/geometry/point_spline.h"
#include "host/math/resolutions.h"
#include "host/operations/silhouette_edges.h"
#include "host/services/api_frame.h"
#include "host/topology/editing.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"

namespace {

/// How near a point must be to a curve, for a result of this size.
struct Closeness {
  double tolerance;
  double factor;  ///< A point lies on a silhouette within factor * tolerance.
};

Closeness ClosenessFor(double size) {
  constexpr TolmVersion kScaledTolerances{26, 0, 0};
  if (size >= 100 * NOXresfit) return {NOXresfit, 100};
  if (get_algorithmic_version() < kScaledTolerances) return {NOXresfit / 10, 100};
  return {std::min(size / 100, NOXresfit), 10};
}

/// The placement of the result's body and occurrence: body frame to model space.
NOXtransf PlacementOf(const TAVIK_EDGE& result) {
  NOXtransf placement;
  if (const BODY* body = result.GetBody(); body && body->transform()) placement = body->transform()->transform();
  if (const TAVIK_OCC* occurrence = result.GetOccurrence(); occurrence && occurrence->GetTransform()) {
    placement = placement * occurrence->GetTransform()->transform();
  }
  return placement;
}

NOXposition PointOf(const TAVIK_EDGE& result, int index) {
  return {result.GetVal(3 * index), result.GetVal(3 * index + 1), result.GetVal(3 * index + 2)};
}

/// The parameter of the point on the curve, searched from `guess`, when it lies within `reach` of it.
std::optional<double> ParamOn(const curve& shape, const NOXposition& point, double guess, double reach) {
  double t = shape.param_near(point, guess);
  if (distance(shape.eval_position(t), point) > reach) return std::nullopt;
  if (std::abs(t) < NOXresnor) t = 0;
  return t;
}

/// The interval of the curve that the polyline runs along, from its first through its middle to its last point.
std::optional<NOXinterval> IntervalOn(const curve& shape, const NOXinterval& range, const TAVIK_EDGE& result,
                                      double reach) {
  const int last = result.GetNPoints() - 1;
  const auto s0 = ParamOn(shape, PointOf(result, 0), range.start_pt(), reach);
  const auto sm = ParamOn(shape, PointOf(result, std::max(0, (last + 1) / 2 - 1)), range.mid_pt(), reach);
  const auto sn = ParamOn(shape, PointOf(result, last), range.end_pt(), reach);
  if (!s0 || !sm || !sn) return std::nullopt;
  if (shape.periodic()) {
    // Unwrap the middle and the end into the period after the start; the polyline runs the short way through the
    // middle, forwards when the middle comes first.
    const double period = shape.param_period();
    const auto after = [&](double t) { return *s0 + std::fmod(std::fmod(t - *s0, period) + period, period); };
    const double middle = after(*sm), end = after(*sn);
    return middle <= end ? NOXinterval(*s0, end) : NOXinterval(end - period, *s0);
  }
  if (*s0 < *sm && *sm < *sn) return NOXinterval(*s0, *sn);
  if (*sn < *sm && *sm < *s0) return NOXinterval(*sn, *s0);
  return std::nullopt;
}

/// A straight edge when every point lies within `NOXresfit` of the chord, else a spline edge through them all.
EDGE* EdgeThrough(const std::vector<NOXposition>& points) {
  const NOXposition& first = points.front();
  const NOXposition& last = points.back();
  const NOXvector chord = last - first;
  const bool straightLine = std::ranges::all_of(
      points, [&](const NOXposition& p) { return cross(p - first, NOXunit_vector(chord)).len() <= NOXresfit; });
  curve_ptr shape;
  NOXinterval range;
  if (straightLine) {
    shape = std::make_shared<straight>(first, NOXunit_vector(chord));
    range = {0, chord.len()};
  } else {
    const auto spline = spline_through_points(points);
    range = spline->param_range();
    shape = spline;
  }
  auto* const start = new VERTEX(first);
  return new EDGE(start, new VERTEX(last), new CURVE(std::move(shape)), range);
}

/// Makes the curve of a result on a silhouette, and keeps its edge as the result's silhouette.
CURVE* RebuildCurve(TAVIK_EDGE& result, const Closeness& closeness) {
  const NOXtransf placement = PlacementOf(result);
  const NOXtransf toBody = placement.inverse();
  ENTITY_LIST candidates;
  if (result.GetFace()) {
    check_outcome(api_silhouette_edges(result.GetFace(), &placement, TAVIK_EDGE::eye, TAVIK_EDGE::target,
                                       TAVIK_EDGE::projection_type, candidates));
  }
  EDGE* kept = nullptr;
  NOXinterval interval;
  for (ENTITY* candidate : candidates) {
    auto* const edge = static_cast<EDGE*>(candidate);
    const NOXbox reach = get_edge_box(edge).enlarged(10 * closeness.tolerance);
    if (candidates.count() > 1 && !(reach >> result.GetBox())) continue;
    const curve& shape = edge->geometry()->equation();
    if (const auto on = IntervalOn(shape, edge->curve_range(), result, closeness.factor * closeness.tolerance)) {
      kept = edge;
      interval = *on;
      break;
    }
  }
  if (kept) {
    kept->geometry()->set_shape(kept->geometry()->equation().transformed(toBody));
  } else if (result.GetNPoints() >= 2 && !same_point(PointOf(result, 0), PointOf(result, result.GetNPoints() - 1))) {
    std::vector<NOXposition> points;
    for (int i = 0; i < result.GetNPoints(); ++i) points.push_back(PointOf(result, i) * toBody);
    kept = EdgeThrough(points);
    interval = kept->curve_range();
  }
  for (ENTITY* candidate : candidates) {
    if (candidate != kept) delete_entity(candidate);
  }
  if (!kept) return nullptr;
  if (result.GetSegment()) result.GetSegment()->set_parameter(interval);
  result.set_silhouette(kept);
  return kept->geometry();
}

}  // namespace

CURVE* TAVIK_EDGE::GetCurve(TolmOptions* options) {
  if (curve_) return curve_;
  if (silhouette_) return silhouette_->geometry();
  const NOXvector extent = box_.diagonal();
  const double size = std::max({extent.x(), extent.y(), extent.z()});
  if (size < NOXresabs) return nullptr;
  CURVE* made = nullptr;
  const outcome result = InApiFrame(options, [&] { made = RebuildCurve(*this, ClosenessFor(size)); });
  return result.ok() ? made : nullptr;
}
