/*
 * Fills in missing pcurves face by face and can clear them again. A face on a periodic surface has
 * its loops tracked and arranged as a whole, while on other surfaces each coedge is handled by
 * itself.
 */
#include "host/pcurves/add_pcurves.h"

#include "host/operations/split_edge.h"
#include "host/pcurves/face_track.h"
#include "host/pcurves/make_pcurve.h"
#include "host/topology/traversal.h"

namespace {

bool lacks_pcurve(const COEDGE* coedge) { return !coedge->geometry() && !coedge->edge()->is_point(); }

// A coedge without a face, or a face without a surface, counts as lacking nothing, which lets
// callers skip it.
bool lacks_pcurves(const FACE* face) {
  if (!face || !face->geometry()) return false;
  for (const LOOP* loop : face->loops()) {
    for (const COEDGE* coedge : loop->coedges()) {
      if (lacks_pcurve(coedge)) return true;
    }
  }
  return false;
}

void add_pcurves(FACE* face) {
  const FaceChart chart(*face);
  if (chart.is_periodic()) {
    std::vector<LoopTrack> loops = track_loops(chart, *face);
    arrange_loops(chart, loops);
    // Storing comes last because arranging may still shift a whole loop by periods.
    for (const LoopTrack& loop : loops) loop.store();
  } else {
    ForEachCoedge(face, [&](COEDGE* coedge) {
      if (lacks_pcurve(coedge)) coedge->set_pcurve(make_pcurve(chart, *coedge));
    });
  }
}

}  // namespace

void sg_add_pcurves_to_entity(ENTITY* entity) {
  // All edges first: a split takes the pcurves of the neighbour too.
  ForEachFace(entity, [](FACE* face) {
    if (lacks_pcurves(face)) sg_split_edges_at_poles(face);
  });
  ForEachFace(entity, [](FACE* face) {
    // Asked again after the splits, so that faces already complete are left alone.
    if (lacks_pcurves(face)) add_pcurves(face);
  });
}

void sg_add_pcurve_to_coedge(COEDGE* coedge) {
  if (lacks_pcurve(coedge) && lacks_pcurves(coedge->face())) add_pcurves(coedge->face());
}

void sg_rm_pcurves_from_entity(ENTITY* entity) {
  ForEachCoedge(entity, [](COEDGE* coedge) { coedge->set_geometry(nullptr); });
}
