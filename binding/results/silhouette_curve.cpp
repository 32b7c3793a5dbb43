// How a result on a silhouette gets a kernel curve: from the silhouettes that the kernel finds for its face in the
// last view, or else from its own polyline.

#include <optional>

#include "PublicInterfaces/tavik_edge.h"
#include "binding/results/silhouette_memo.h"
#include "host/geometry/analytic_curves.h"
#include "host/geometry/composite_curve.h"
#include "host/geometry/point_spline.h"
#include "host/geometry/spline_surface.h"
#include "host/math/resolutions.h"
#include "host/operations/edge_curves.h"
#include "host/operations/wire_bodies.h"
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

/// What a kernel silhouette gives the result: the stretch of its curve that the polyline runs along, over this
/// interval, or, when that stretch runs across the start of a closed curve, a composite of the two stretches on either
/// side of the start, over its whole range.
struct Match {
  NOXinterval interval;
  curve_ptr composite;
};

/// The stretch of a closed curve from `from` to `to`, which are in the period of `base` and run forwards: all of it
/// when it does not cross the start, else the stretches up to the period's end and from its start.
Match AcrossTheStart(const curve_ptr& shape, const NOXinterval& base, double from, double to) {
  if (to <= base.end_pt() + NOXresnor) return Match{{from, std::min(to, base.end_pt())}, nullptr};
  const NOXinterval beforeStart(from, base.end_pt());
  const NOXinterval afterStart(base.start_pt(), to - shape->param_period());
  if (beforeStart.length() < NOXresnor) return Match{afterStart, nullptr};
  // The stretches meet at a point of one curve, but its evaluations at the two ends of its period may part by more
  // than the absolute tolerance.
  curve_ptr composite = sg_composite_curve({{shape, beforeStart}, {shape, afterStart}}, NOXresfit);
  return Match{composite->param_range(), std::move(composite)};
}

/// How the polyline runs along the curve, from its first through its middle to its last point.
std::optional<Match> MatchOn(const curve_ptr& path, const NOXinterval& range, const TAVIK_EDGE& result, double reach) {
  const curve& shape = *path;
  const int last = result.GetNPoints() - 1;
  const auto s0 = ParamOn(shape, PointOf(result, 0), range.start_pt(), reach);
  const auto sm = ParamOn(shape, PointOf(result, std::max(0, (last + 1) / 2 - 1)), range.mid_pt(), reach);
  const auto sn = ParamOn(shape, PointOf(result, last), range.end_pt(), reach);
  if (!s0 || !sm || !sn) return std::nullopt;
  if (!shape.periodic()) {
    if (*s0 < *sm && *sm < *sn) return Match{{*s0, *sn}, nullptr};
    if (*sn < *sm && *sm < *s0) return Match{{*sn, *s0}, nullptr};
    return std::nullopt;
  }
  // A closed curve, which is periodic: the polyline may run across its start, and its parameters may lie in other
  // periods.
  const double period = shape.param_period();
  const NOXinterval base(range.start_pt(), range.start_pt() + period);
  // The equivalent of t in the period that begins at `from`.
  const auto after = [&](double from, double t) {
    return from + std::fmod(std::fmod(t - from, period) + period, period);
  };
  const double first = after(base.start_pt(), *s0);
  const double middle = after(first, *sm), end = after(first, *sn);
  // The polyline runs the short way through its middle: forwards when the middle comes first.
  if (middle <= end) return AcrossTheStart(path, base, first, end);
  const double back = after(base.start_pt(), *sn);
  return AcrossTheStart(path, base, back, after(back, first));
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

/// An edge over the stretch of the curve, or all of it for an empty stretch; a closed one has one vertex.
EDGE* EdgeAlong(curve_ptr shape, NOXinterval range) {
  if (range.empty()) range = shape->param_range();
  auto* const start = new VERTEX(shape->eval_position(range.start_pt()));
  const NOXposition endPoint = shape->eval_position(range.end_pt());
  auto* const end = shape->periodic() && same_point(start->coords(), endPoint) ? start : new VERTEX(endPoint);
  return new EDGE(start, end, new CURVE(std::move(shape)), range);
}

/// The points of a polyline that run near a silhouette: from the first near point to the last near one before the
/// first far point that follows a second near one. Empty when no point is near.
struct Run {
  int first = 0;
  int last = -1;
  int size() const { return last - first + 1; }
};

Run NearRun(const std::vector<NOXposition>& points, const TracedSilhouette& silhouette, double reach) {
  Run run;
  int near = 0;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (curve_point_distance(*silhouette.shape, silhouette.range, points[i]) < reach) {
      if (near++ == 0) run.first = i;
      run.last = i;
    } else if (near >= 2) {
      break;
    }
  }
  return run;
}

/// The run near the first silhouette that more than half of the points run near, else the one near the last.
Run RunNearASilhouette(const std::vector<NOXposition>& points, const std::vector<TracedSilhouette>& silhouettes,
                       double reach) {
  Run run;
  for (const TracedSilhouette& silhouette : silhouettes) {
    run = NearRun(points, silhouette, reach);
    if (run.size() > static_cast<int>(points.size()) / 2) break;
  }
  return run;
}

/// Adds a piece to the chain, turning it or the piece before it round where their ends do not meet.
void Append(std::vector<EDGE*>& chain, EDGE* piece) {
  if (!chain.empty() && !same_point(chain.back()->end_pos(), piece->start_pos())) {
    TAVIK_EDGE::reverse_kernel_edge(same_point(piece->end_pos(), chain.back()->end_pos()) ? piece : chain.back());
  }
  chain.push_back(piece);
}

/// Whether the face was swept along a helix. Its silhouettes are not traced: the whole polyline follows one.
bool IsHelicalSweep(const FACE* face) {
  if (!face || !face->geometry()) return false;
  const auto* const swept = dynamic_cast<const spline*>(face->geometry()->shape().get());
  return swept && swept->origin.typeName == "sweepsur-spline" && swept->origin.path &&
         swept->origin.path->type() == curve_type::kHelix;
}

/// An edge along a polyline that no silhouette matched as a whole, in the body's frame: a cubic through the points
/// that run near a silhouette (all of them on a helical sweep), joined to straight edges between the others. Null
/// when its ends meet.
EDGE* EdgeAlongSilhouetteRun(const std::vector<NOXposition>& points, const std::vector<NOXposition>& modelPoints,
                             const std::vector<TracedSilhouette>& silhouettes, bool helicalSweep, double reach) {
  if (same_point(points.front(), points.back())) return nullptr;
  const Run run =
      helicalSweep ? Run{0, static_cast<int>(points.size()) - 1} : RunNearASilhouette(modelPoints, silhouettes, reach);
  EDGE* cubic = nullptr;
  if (run.size() >= 2) check_outcome(api_mk_ed_cubic(std::span(points).subspan(run.first, run.size()), cubic));
  if (cubic && run.size() == static_cast<int>(points.size())) return cubic;
  std::vector<EDGE*> chain;
  const auto addLine = [&](int i) {
    if (same_point(points[i], points[i + 1])) return;
    EDGE* line = nullptr;
    check_outcome(api_mk_ed_line(points[i], points[i + 1], line));
    Append(chain, line);
  };
  const int last = static_cast<int>(points.size()) - 1;
  for (int i = 0; i < (cubic ? run.first : last); ++i) addLine(i);
  if (cubic) {
    Append(chain, cubic);
    for (int i = run.last; i < last; ++i) addLine(i);
  }
  if (chain.empty()) return nullptr;
  EDGE* const joined = EdgeAlong(sg_join_edge_curves(chain, NOXresabs), {});
  for (EDGE* piece : chain) delete_entity(piece);
  return joined;
}

/// Makes the curve of a result on a silhouette, and keeps its edge as the result's silhouette.
CURVE* RebuildCurve(TAVIK_EDGE& result, const Closeness& closeness) {
  const NOXtransf placement = PlacementOf(result);
  const NOXtransf toBody = placement.inverse();
  static const std::vector<TracedSilhouette> kNone;
  const bool helicalSweep = IsHelicalSweep(result.GetFace());
  const std::vector<TracedSilhouette>& candidates =
      result.GetFace() && !helicalSweep ? traced_silhouettes(result.GetFace(), placement, TAVIK_EDGE::eye,
                                                             TAVIK_EDGE::target, TAVIK_EDGE::projection_type)
                                        : kNone;
  EDGE* kept = nullptr;
  NOXinterval interval;
  for (const TracedSilhouette& candidate : candidates) {
    const NOXbox reach = candidate.box.enlarged(10 * closeness.tolerance);
    if (candidates.size() > 1 && !(reach >> result.GetBox())) continue;
    const auto match = MatchOn(candidate.shape, candidate.range, result, closeness.factor * closeness.tolerance);
    if (!match) continue;
    // A composite is kept in an edge of its own, as is the stretch of a silhouette, so that later calls find it.
    kept = match->composite ? EdgeAlong(match->composite->transformed(toBody), match->interval)
                            : EdgeAlong(candidate.shape->transformed(toBody), candidate.range);
    interval = match->interval;
    break;
  }
  if (!kept && result.GetNPoints() >= 2 && !same_point(PointOf(result, 0), PointOf(result, result.GetNPoints() - 1))) {
    std::vector<NOXposition> points;
    points.reserve(result.GetNPoints());
    for (int i = 0; i < result.GetNPoints(); ++i) points.push_back(PointOf(result, i) * toBody);
    kept = EdgeThrough(points);
    interval = kept->curve_range();
  }
  constexpr TolmVersion kBeforeRunsNearSilhouettes{24, 0, 2};
  if (!kept && result.GetNPoints() >= 2 && get_algorithmic_version() > kBeforeRunsNearSilhouettes) {
    // The ends meet in model space but may not in the body's frame: follow the points near a silhouette.
    std::vector<NOXposition> points, modelPoints;
    for (int i = 0; i < result.GetNPoints(); ++i) {
      modelPoints.push_back(PointOf(result, i));
      points.push_back(modelPoints.back() * toBody);
    }
    kept = EdgeAlongSilhouetteRun(points, modelPoints, candidates, helicalSweep, 10 * closeness.tolerance);
    if (kept) interval = kept->curve_range();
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

void TAVIK_EDGE::reverse_kernel_edge(EDGE* edge) {
  InApiFrame([edge] { reverse_edge(edge); });
}
