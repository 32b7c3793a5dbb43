#include "host/topology/queries.h"
#include "host/topology/traversal.h"

namespace {

/// A plane or a cone is made of straight lines, so a face on it reaches no further than its boundary.
bool IsRuled(const surface& shape) {
  return shape.type() == surface_type::kPlane || shape.type() == surface_type::kCone;
}

/// Holds whatever of the face its edges do not enclose.
NOXbox BulgeOf(const FACE* face) {
  const surface& shape = face->geometry()->equation();
  return IsRuled(shape) ? NOXbox() : shape.bound(shape.param_range());
}

}  // namespace

NOXbox get_edge_box(const EDGE* edge) {
  const NOXbox ends(edge->start_pos(), edge->end_pos());
  return edge->geometry() ? ends | edge->geometry()->equation().bound(edge->curve_range()) : ends;
}

NOXbox get_face_box(const FACE* face) {
  NOXbox box = BulgeOf(face);
  for (const LOOP* loop : face->loops()) {
    for (const COEDGE* coedge : loop->coedges()) box |= get_edge_box(coedge->edge());
  }
  return box;
}

NOXbox get_body_box(const BODY* body) {
  NOXbox box;
  ENTITY* const top = const_cast<BODY*>(body);
  ForEachFace(top, [&](const FACE* face) { box |= BulgeOf(face); });
  ForEachCoedge(top, [&](const COEDGE* coedge) {
    if (coedge == coedge->edge()->coedge()) box |= get_edge_box(coedge->edge());
  });
  return box;
}
