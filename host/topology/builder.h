#pragma once

#include <span>

#include "host/topology/body.h"

/// One step along a loop.
struct EdgeUse {
  EDGE* edge;
  Sense sense = Sense::kForward;
};

/// Makes a body of one lump and one shell from the bottom up. Faces, loops and wires keep the order of their making.
/// Every edge must end up in a loop or a wire. Build inside an API frame, so that a failure leaves nothing behind.
class BodyBuilder {
 public:
  BodyBuilder();

  BODY* body() const { return shell_->lump()->body(); }

  VERTEX* add_vertex(const NOXposition& point);

  /// A forward edge starts at the low end of `curveRange`, a reversed one at the high end. Raises `kBadGeometry` for a
  /// range that is empty or not finite.
  EDGE* add_edge(VERTEX* start, VERTEX* end, curve_ptr shape, const NOXinterval& curveRange,
                 Sense sense = Sense::kForward);
  /// A straight edge, with its length as its parameter.
  EDGE* add_line(VERTEX* start, VERTEX* end);
  /// The tip of a cone: an edge without a curve.
  EDGE* add_apex(VERTEX* tip);

  FACE* add_face(surface_ptr shape, Sense sense = Sense::kForward);
  /// Adds a loop to the face made last. Raises `kOpenLoop` unless each use ends at the vertex where the next starts.
  LOOP* add_loop(std::span<const EdgeUse> uses);

  WIRE* add_wire(std::span<EDGE* const> edges);

 private:
  SHELL* shell_;
  FACE* lastFace_ = nullptr;
  LOOP* lastLoop_ = nullptr;
  WIRE* lastWire_ = nullptr;
};
