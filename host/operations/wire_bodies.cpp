/*
 * Builds straight edges between two points and strings loose edges into a body with a single wire.
 * Both entry points run their builder inside an API frame and hand the new entity over through a
 * local pointer.
 */
#include "host/operations/wire_bodies.h"

#include "host/geometry/analytic_curves.h"
#include "host/services/api_frame.h"
#include "host/topology/geometry_entities.h"

namespace {

EDGE* MakeLine(const NOXposition& start, const NOXposition& end) {
  // Points that coincide leave a chord of no length, which has no direction to normalise.
  if (!start.is_finite() || !end.is_finite() || same_point(start, end)) sys_error(ApiError::kBadGeometry);
  const NOXvector chord = end - start;
  // From (0, 0, 0) to (3, 4, 0) the range is [0, 5] and the direction (0.6, 0.8, 0), so parameter
  // 5 lands on the end.
  const NOXinterval range(0, chord.len());
  auto* const geometry = new CURVE(std::make_shared<straight>(start, normalise(chord), range));
  return new EDGE(new VERTEX(start), new VERTEX(end), geometry, range);
}

BODY* MakeWireBody(std::span<EDGE* const> edges) {
  if (edges.empty()) sys_error(ApiError::kBadTopology);
  auto* const wire = new WIRE;
  COEDGE* last = nullptr;
  for (EDGE* edge : edges) {
    check_entity(edge);
    if (edge->owner()) sys_error(ApiError::kBadTopology);
    auto* const coedge = new COEDGE(edge, Sense::kForward, wire);
    // The wire holds the first coedge; each later one hangs on its predecessor, which keeps the
    // caller's order.
    last ? last->link_to(coedge) : wire->set_coedge(coedge);
    last = coedge;
  }
  auto* const shell = new SHELL;
  shell->add_wire(wire);
  auto* const lump = new LUMP;
  lump->add_shell(shell);
  auto* const body = new BODY;
  body->add_lump(lump);
  return body;
}

}  // namespace

outcome api_mk_ed_line(const NOXposition& start, const NOXposition& end, EDGE*& edge) {
  EDGE* made = nullptr;
  outcome result = InApiFrame([&] { made = MakeLine(start, end); });
  // Set only on success, so a failed call leaves the caller's pointer as it was.
  if (result.ok()) edge = made;
  return result;
}

outcome api_make_ewire(std::span<EDGE* const> edges, BODY*& body) {
  BODY* made = nullptr;
  outcome result = InApiFrame([&] { made = MakeWireBody(edges); });
  if (result.ok()) body = made;
  return result;
}
