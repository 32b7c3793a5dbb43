#include "host/operations/split_edge.h"

#include "host/entity/attrib.h"
#include "host/pcurves/add_pcurves.h"
#include "host/pcurves/face_chart.h"

namespace {

/// Ends the edge at a parameter of its curve, and answers a new edge, without coedges, for the rest.
EDGE* cut_off_tail(EDGE* edge, double curveParam) {
  const NOXinterval below(edge->curve_range().start_pt(), curveParam);
  const NOXinterval above(curveParam, edge->curve_range().end_pt());
  const bool forward = edge->sense() == Sense::kForward;
  auto* const vertex = new VERTEX(edge->geometry()->equation().eval_position(curveParam));
  auto* const tail = new EDGE(vertex, edge->end(), edge->geometry(), forward ? above : below, edge->sense());
  tail->set_tolerance(edge->tolerance());
  if (edge->end()->edge() == edge) edge->end()->set_edge(tail);
  edge->set_end(vertex);
  edge->set_curve_range(forward ? below : above);
  return tail;
}

/// Makes a use of the edge that `head` was into a use of its two pieces.
void divide_coedge(COEDGE* coedge, EDGE* head, EDGE* tail) {
  const bool forward = coedge->sense() == Sense::kForward;
  auto* const second = new COEDGE(forward ? tail : head, coedge->sense(), coedge->owner());
  if (!forward) {
    coedge->leave_edge();
    coedge->join_edge(tail);
  }
  if (coedge->next()) second->link_to(coedge->next());
  coedge->link_to(second);
  if (!coedge->geometry()) return;
  const pcurve track = coedge->geometry()->equation();
  coedge->set_pcurve(track.restricted(coedge->param_range()));
  second->set_pcurve(track.restricted(second->param_range()));
}

/// The coedge's parameter at which it passes through the pole between its vertices, if it does.
std::optional<double> param_at_pole(const FaceChart& chart, const COEDGE& coedge, const Pole& pole) {
  const EDGE& edge = *coedge.edge();
  if (!edge.geometry() || chart.pole_at(edge.start_pos()) == &pole || chart.pole_at(edge.end_pos()) == &pole) return {};
  const curve& shape = edge.geometry()->equation();
  const NOXinterval& range = edge.curve_range();
  if (!shape.bound(range).contains(pole.point, FaceChart::kMostTolerance)) return {};
  const double t = nearest_equivalent(shape.param(pole.point), range.mid_pt(), shape.param_period());
  if (t <= range.start_pt() || t >= range.end_pt() || chart.pole_at(shape.eval_position(t)) != &pole) return {};
  return coedge.sign_along_curve() * t;
}

void split_at_pole(const FaceChart& chart, COEDGE* coedge, const Pole& pole) {
  const std::optional<double> t = param_at_pole(chart, *coedge, pole);
  if (!t) return;
  // The new vertex is moved into the pole, and the pcurves of a loop meet only when they are made together.
  for (const COEDGE* use : coedge->edge()->coedges()) sg_rm_pcurves_from_entity(use->owner());
  split_coedge_at_param(coedge, *t)->start()->set_coords(pole.point);
}

}  // namespace

COEDGE* split_coedge_at_param(COEDGE* coedge, double t) {
  EDGE* const edge = coedge->edge();
  const NOXinterval range = coedge->param_range();
  if (!edge->geometry() || !(t > range.start_pt() && t < range.end_pt())) sys_error(ApiError::kSplitFailed);

  std::vector<COEDGE*> uses;
  for (COEDGE* use : edge->coedges()) uses.push_back(use);
  EDGE* const tail = cut_off_tail(edge, coedge->sign_along_curve() * t);
  for (COEDGE* use : uses) divide_coedge(use, edge, tail);
  split_attrib(edge, tail);
  return coedge->next();
}

void split_coedge_at_params(COEDGE* coedge, std::span<const double> params) {
  for (const double t : params) coedge = split_coedge_at_param(coedge, t);
}

void sg_split_edges_at_poles(FACE* face) {
  if (!face->geometry()) return;
  const FaceChart chart(*face);
  for (const Pole& pole : chart.poles()) {
    for (const LOOP* loop : face->loops()) {
      for (COEDGE* coedge : loop->coedges()) split_at_pole(chart, coedge, pole);
    }
  }
}
