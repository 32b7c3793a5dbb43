/*
 * Finds the joints in a face's loops where, on a periodic surface, a pcurve starts more than half
 * a period away from the end of the one before, and either moves the later pcurve or issues a
 * warning. Each joint is measured from the previous pcurve as it then stands, so a shift carries
 * on to the coedges that follow, while the first one stays put as the anchor. Two small helpers
 * tell whether pcurves are missing and add them.
 */
#include "PublicInterfaces/tavik_messages.h"
#include "PublicInterfaces/tavik_utils.h"
#include "host/pcurves/add_pcurves.h"
#include "host/topology/traversal.h"

namespace {

/// A gap between two pcurves, in parameters, that is worth a warning.
constexpr double kTroublesomeGap = 1e-4;

void warn_of_gap(double gap) {
  if (std::abs(gap) > kTroublesomeGap) sys_warning(tavik_error_number(TavikMessage::kPcurveTrouble));
}

NOXpar_pos start_of(const COEDGE* coedge) {
  return coedge->geometry()->equation().eval_position(coedge->param_range().start_pt());
}

NOXpar_pos end_of(const COEDGE* coedge) {
  return coedge->geometry()->equation().eval_position(coedge->param_range().end_pt());
}

/// Moves the coedge's pcurve to start at `target`. Next to a tolerant edge, a true gap stays.
void shift_to(const surface& shape, COEDGE* coedge, const NOXpar_pos& target) {
  NOXpar_vec shift = target - start_of(coedge);
  if (coedge->is_tolerant() || coedge->previous()->is_tolerant()) {
    for (const par_axis axis : kParAxes) {
      const double period = shape.param_period(axis);
      // Rounds to the nearest whole number of periods: with a period of 6.28, a shift of 6.2
      // becomes 6.28 and one of 0.1 becomes 0.
      if (period != 0) shift[axis] = std::floor(shift[axis] / period + 0.5) * period;
    }
  }
  if (shift.len() != 0) coedge->set_pcurve(coedge->geometry()->equation().shifted(shift));
}

/// At a pole a loop may jump.
bool is_pole(const surface& shape, const NOXpar_pos& uv) {
  return shape.singular_u(uv.u) || shape.singular_v(uv.v) || shape.eval_normal(uv).is_zero();
}

void examine_joint(const surface& shape, COEDGE* coedge, const NOXpar_pos& previousEnd, bool fix) {
  const NOXpar_pos start = start_of(coedge);
  if ((start - previousEnd).len() <= NOXresnor || is_pole(shape, start)) return;

  const double uGap = start.u - previousEnd.u;
  // With a period of 6.28, an end at 6.28 and a start at 0 make a gap of -6.28, beyond the 3.14
  // allowed, so the pcurve is moved up by one period.
  if (shape.periodic_u() && std::abs(uGap) > shape.param_period_u() / 2) {
    fix ? shift_to(shape, coedge, previousEnd) : warn_of_gap(uGap);
  }
  if (!shape.periodic_v()) return;
  // Read anew, since the shift in u may have moved the start in v too.
  const double vGap = start_of(coedge).v - previousEnd.v;
  if (std::abs(vGap) <= shape.param_period_v() / 2) {
    warn_of_gap(vGap);
  } else if (fix) {
    shift_to(shape, coedge, previousEnd);
  }
}

void examine_loop(const surface& shape, const LOOP* loop, bool fix) {
  const COEDGE* previous = nullptr;
  for (COEDGE* coedge : loop->coedges()) {
    if (!coedge->geometry()) continue;
    if (previous) examine_joint(shape, coedge, end_of(previous), fix);
    previous = coedge;
  }
}

}  // namespace

bool Tavik_Utils::examine_face_pcurves(FACE* face, bool fix) {
  if (!face->geometry()) return true;
  const surface& shape = face->geometry()->equation();
  if (!shape.periodic_u() && !shape.periodic_v()) return true;
  for (const LOOP* loop : face->loops()) examine_loop(shape, loop, fix);
  return true;
}

bool Tavik_Utils::has_no_pcurves(const FACE* face) {
  // One coedge without a pcurve is enough for true; a face without loops gives false.
  bool lacksOne = false;
  for (LOOP* loop : face->loops()) ForEachCoedge(loop, [&](const COEDGE* coedge) { lacksOne |= !coedge->geometry(); });
  return lacksOne;
}

bool Tavik_Utils::add_pcurves_to_face(FACE* face) {
  sg_add_pcurves_to_entity(face);
  return true;
}
