/*
 * Builds a chart of the face for each query, lays one loop or all of them out on it, and reads the
 * answer off the resulting tracks.
 */
#include "host/pcurves/loop_queries.h"

#include "host/pcurves/face_track.h"

namespace {

// A chart needs the face's surface, so each query tests this first and otherwise answers kUnknown
// or a default box.
bool has_surface(const FACE* face) { return face && face->geometry(); }

}  // namespace

loop_type get_loop_type(const LOOP* loop) {
  if (!has_surface(loop->face())) return loop_type::kUnknown;
  const FaceChart chart(*loop->face());
  return LoopTrack(chart, *loop).type();
}

NOXpar_box sg_get_loop_par_box(const LOOP* loop) {
  if (!has_surface(loop->face())) return {};
  const FaceChart chart(*loop->face());
  return LoopTrack(chart, *loop).box();
}

NOXpar_box sg_get_face_par_box(const FACE* face) {
  if (!has_surface(face)) return {};
  const FaceChart chart(*face);
  std::vector<LoopTrack> loops = track_loops(chart, *face);
  return arrange_loops(chart, loops);
}
