/*
 * Makes spline edges, measures distances from points to edges and vertices, turns edges round and
 * joins chains of them into one curve. An edge's curve, range and sense are read together here,
 * since the sense tells whether the edge runs against its curve.
 */
#include "host/operations/edge_curves.h"

#include <algorithm>

#include "host/entity/attrib.h"
#include "host/geometry/composite_curve.h"
#include "host/geometry/point_spline.h"
#include "host/services/api_frame.h"
#include "host/topology/geometry_entities.h"

outcome api_mk_ed_cubic(std::span<const NOXposition> points, EDGE*& edge) {
  EDGE* made = nullptr;
  outcome result = InApiFrame([&] {
    // The spline comes first because it rejects too few points, and points.front() needs a span
    // that is not empty.
    const auto spline = spline_through_points(points);
    const NOXinterval range = spline->param_range();
    made = new EDGE(new VERTEX(points.front()), new VERTEX(points.back()), new CURVE(spline), range);
  });
  if (result.ok()) edge = made;
  return result;
}

double curve_point_distance(const curve& shape, const NOXinterval& range, const NOXposition& point,
                            NOXposition* nearest) {
  double best = range.start_pt();
  double gap = distance(shape.eval_position(best), point);
  // Clamping picks the end nearer in parameter, not in space. If the search gives 5 on a unit
  // circle with range 0 to 1.57, it clamps to 1.57 although the start is nearer, so both ends are
  // measured too.
  const double t = std::clamp(shape.param_near(point, range.mid_pt()), range.start_pt(), range.end_pt());
  for (const double s : {t, range.end_pt()}) {
    const double d = distance(shape.eval_position(s), point);
    // On a tie the earlier candidate stays, the start of the range first.
    if (d < gap) {
      gap = d;
      best = s;
    }
  }
  if (nearest) *nearest = shape.eval_position(best);
  return gap;
}

outcome api_entity_point_distance(ENTITY* entity, const NOXposition& point, NOXposition& nearest, double& distance) {
  return InApiFrame([&] {
    check_entity(entity);
    if (const auto* vertex = entity_cast<VERTEX>(entity)) {
      nearest = vertex->coords();
      distance = ::distance(nearest, point);
    } else if (const auto* edge = entity_cast<EDGE>(entity); edge && edge->geometry()) {
      distance = curve_point_distance(edge->geometry()->equation(), edge->curve_range(), point, &nearest);
    } else if (edge) {
      nearest = edge->start_pos();
      distance = ::distance(nearest, point);
    } else {
      sys_error(ApiError::kBadTopology);
    }
  });
}

void reverse_edge(EDGE* edge) {
  // The attributes are told while the edge still has its old sense and vertices.
  reverse_attrib(edge);
  edge->set_sense(!edge->sense());
  VERTEX* const start = edge->start();
  edge->set_start(edge->end());
  edge->set_end(start);
  // Flipping these along with the edge keeps the direction in which each coedge runs.
  for (COEDGE* coedge : edge->coedges()) coedge->set_sense(!coedge->sense());
}

curve_ptr sg_join_edge_curves(std::span<EDGE* const> chain, double tolerance) {
  std::vector<curve_piece> pieces;
  for (const EDGE* edge : chain) {
    if (!edge->geometry()) sys_error(ApiError::kBadGeometry);
    // The range stays in the curve's own parameters; the flag alone makes a reversed edge's piece
    // run backwards.
    pieces.push_back({edge->geometry()->shape(), edge->curve_range(), edge->sense() == Sense::kReversed});
  }
  return sg_composite_curve(std::move(pieces), tolerance);
}
