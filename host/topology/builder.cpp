/*
 * Assembles a body from vertices and edges, then from the faces, loops and wires that use them.
 * The constructor makes the shell, lump and body at once, so later calls have a shell to add to.
 * The last face, loop and wire are remembered, which lets each new one be linked behind its
 * predecessor without a search.
 */
#include "host/topology/builder.h"

#include "host/geometry/analytic_curves.h"

BodyBuilder::BodyBuilder() : shell_(new SHELL) {
  auto* const lump = new LUMP;
  lump->add_shell(shell_);
  (new BODY)->add_lump(lump);
}

VERTEX* BodyBuilder::add_vertex(const NOXposition& point) {
  if (!point.is_finite()) sys_error(ApiError::kBadGeometry);
  return new VERTEX(point);
}

EDGE* BodyBuilder::add_edge(VERTEX* start, VERTEX* end, curve_ptr shape, const NOXinterval& curveRange, Sense sense) {
  // Tested before anything is allocated, so a refused edge leaves no curve entity.
  if (!shape || curveRange.empty() || !curveRange.finite()) sys_error(ApiError::kBadGeometry);
  auto* const geometry = new CURVE(std::move(shape));
  return new EDGE(start, end, geometry, curveRange, sense);
}

EDGE* BodyBuilder::add_line(VERTEX* start, VERTEX* end) {
  const NOXvector chord = end->coords() - start->coords();
  // From (0,0,0) to (3,4,0) the range is 0 to 5 and the direction (0.6,0.8,0), so parameter 5
  // lands on the end vertex.
  const NOXinterval range(0, chord.len());
  return add_edge(start, end, std::make_shared<straight>(start->coords(), normalise(chord), range), range);
}

// Goes round `add_edge`, which refuses a null curve.
EDGE* BodyBuilder::add_apex(VERTEX* tip) { return new EDGE(tip, tip, nullptr, NOXinterval(0)); }

FACE* BodyBuilder::add_face(surface_ptr shape, Sense sense) {
  if (!shape) sys_error(ApiError::kBadGeometry);
  auto* const geometry = new SURFACE(std::move(shape));
  auto* const face = new FACE(geometry, sense);
  shell_->add_face(face, lastFace_);
  // The new face has no loops yet; a stale value would link its first loop behind one of the
  // previous face.
  lastLoop_ = nullptr;
  return lastFace_ = face;
}

LOOP* BodyBuilder::add_loop(std::span<const EdgeUse> uses) {
  if (!lastFace_ || uses.empty()) sys_error(ApiError::kBadTopology);
  auto* const loop = new LOOP;
  COEDGE* last = nullptr;
  for (const auto& [edge, sense] : uses) {
    auto* const coedge = new COEDGE(edge, sense, loop);
    last ? last->link_to(coedge) : loop->set_start(coedge);
    last = coedge;
  }
  // Closes the ring. With a single use, such as a full circle, the coedge becomes its own
  // neighbour.
  last->link_to(loop->start());
  lastFace_->add_loop(loop, lastLoop_);
  // Must follow `add_loop`, because a loop without a face counts as inconsistent.
  if (!loop->is_consistent()) sys_error(ApiError::kOpenLoop);
  return lastLoop_ = loop;
}

WIRE* BodyBuilder::add_wire(std::span<EDGE* const> edges) {
  auto* const wire = new WIRE;
  COEDGE* last = nullptr;
  for (EDGE* edge : edges) {
    auto* const coedge = new COEDGE(edge, Sense::kForward, wire);
    last ? last->link_to(coedge) : wire->set_coedge(coedge);
    last = coedge;
  }
  shell_->add_wire(wire, lastWire_);
  return lastWire_ = wire;
}
