#include "host/pcurves/loop_queries.h"
#include "host/topology/queries.h"
#include "host/topology/traversal.h"

namespace {

/// A plane or a cone is made of straight lines, so a face on it reaches no further than its boundary.
bool IsRuled(const surface& shape) {
  return shape.type() == surface_type::kPlane || shape.type() == surface_type::kCone;
}

/// Enlarges a box that holds the face's edges by whatever bulges out between them.
void AddBulge(const FACE* face, NOXbox& box) {
  const surface& shape = face->geometry()->equation();
  // Finding the face's parameters costs more than boxing all of the surface.
  if (IsRuled(shape) || box >> shape.bound(shape.param_range())) return;
  box |= shape.bound(sg_get_face_par_box(face));
}

}  // namespace

NOXbox get_edge_box(const EDGE* edge) {
  const NOXbox ends(edge->start_pos(), edge->end_pos());
  return edge->geometry() ? ends | edge->geometry()->equation().bound(edge->curve_range()) : ends;
}

NOXbox get_face_box(const FACE* face) {
  NOXbox box;
  for (const LOOP* loop : face->loops()) {
    for (const COEDGE* coedge : loop->coedges()) box |= get_edge_box(coedge->edge());
  }
  AddBulge(face, box);
  return box;
}

NOXbox get_body_box(const BODY* body) {
  NOXbox box;
  ENTITY* const top = const_cast<BODY*>(body);
  ForEachCoedge(top, [&](const COEDGE* coedge) {
    if (coedge == coedge->edge()->coedge()) box |= get_edge_box(coedge->edge());
  });
  ForEachFace(top, [&](const FACE* face) { AddBulge(face, box); });
  return box;
}
