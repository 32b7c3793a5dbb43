/*
 * Prepares a body by cutting faces that close on themselves, hiding the edges that the cuts make,
 * and completing and aligning the pcurves; on request it also removes faces with an edge whose
 * parameter range is empty. PreProcessBody first takes the transform off the body, then splits,
 * then removes. Splitting makes two passes: the first cuts, the second lists the faces again and
 * so also reaches the new pieces. The split annotations link the steps, since the origins of edges
 * are looked up through them.
 */
#include "PublicInterfaces/attrib_hidden.h"
#include "PublicInterfaces/tavik_utils.h"
#include "binding/library/options.h"
#include "binding/preprocess/face_opener.h"
#include "host/entity/annotation.h"
#include "host/operations/split_edge.h"
#include "host/services/api_frame.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"
#include "host/topology/traversal.h"

namespace {

/// The faces of a body, or the pieces of a single face.
std::vector<FACE*> faces_of(ENTITY* entity) {
  return members_of<FACE>(entity, is_FACE(entity) ? get_split_pieces : get_faces);
}

const ENTITY* origin_of(const ENTITY* entity) {
  const ENTITY* const origin = get_original_old_entity_from_splits(entity);
  return origin ? origin : entity;
}

/// A spline is cut at fractions of the face's own extent, so its pieces would be cut again in every computation.
bool is_opened_spline_piece(FACE* face) {
  if (!is_spline_face(face)) return false;
  bool hasCut = false;
  ForEachCoedge(face, [&](const COEDGE* coedge) { hasCut |= Tavik_Utils::edge_is_hidden(coedge->edge()); });
  return hasCut && find_periphery(face) != nullptr;
}

bool may_need_cuts(FACE* face) {
  return face->geometry() && !is_PLANE(face->geometry()) && !is_opened_spline_piece(face);
}

void open_face(FACE* face) {
  // Taken before any cut, as the measure of which edges are real.
  ENTITY_LIST edgesBefore;
  get_edges(face, edgesBefore);
  // Every question about the face needs its pcurves, and would otherwise work them out anew.
  Tavik_Utils::add_pcurves_to_face(face);

  FaceOpener sweep(face);
  sweep.cut_helical_sweep();
  // The list is fixed before the loop starts, so cuts made within the loop do not disturb it.
  for (FACE* stretch : sweep.pieces()) FaceOpener(stretch).open();

  ENTITY_LIST pieces;
  // Asked for again, because the openers above may have cut the stretches further.
  for (FACE* piece : sweep.pieces()) pieces.add(piece);
  Tavik_Utils::mark_split_edges_as_hidden(pieces, edgesBefore);
}

/// Gives a disc two edges.
void split_only_edge(FACE* face) {
  const LOOP* const loop = face->loop();
  if (!loop || loop->next() || loop->coedges().count() != 1) return;
  COEDGE* const coedge = loop->start();
  if (!coedge->edge()->closed() || coedge->edge()->is_point()) return;
  // A full circle with the range 0 to 6.28 is split at 3.14.
  const double middle[] = {coedge->param_range().mid_pt()};
  split_coedge_at_params(coedge, middle);
}

void remove_face_if_bad(FACE* face) {
  for (const EDGE* edge : members_of<EDGE>(face, get_edges)) {
    // The apex of a cone has no curve, and so no parameters to be equal.
    if (!edge->geometry() || edge->geometry()->equation().type() == curve_type::kDegenerate) continue;
    if (edge->start_param() != edge->end_param()) continue;
    // One such edge is enough, and the edge list dates from before the removal, so the search ends
    // here.
    api_remove_face(edge->coedge()->face());
    return;
  }
}

}  // namespace

outcome Tavik_Utils::PreProcessBody(ENTITY* body) {
  if (!body) return outcome();
  return InApiFrame([body] {
    const PushedOption annotations("annotations", 1);
    if (BODY* const owner = BodyOfEntity(body)) api_change_body_trans(owner, nullptr);
    if (!libraryOptions.skipSplit.on()) split_tavik_faces(body);
    if (libraryOptions.removeBadFaces.on()) remove_bad_faces(body);
  });
}

void Tavik_Utils::split_tavik_faces(ENTITY* body) {
  // Without annotations the pieces of real edges could not be told from cuts.
  const PushedOption annotations("annotations", 1);
  for (FACE* face : faces_of(body)) {
    // Each face has its own frame, whose outcome is not looked at, so a face that cannot be opened
    // does not keep the others from their turn.
    if (may_need_cuts(face)) InApiFrame([face] { open_face(face); });
  }
  for (FACE* face : faces_of(body)) {
    // Comes before the examination, which passes over coedges without a pcurve.
    if (has_no_pcurves(face)) add_pcurves_to_face(face);
    examine_face_pcurves(face, true);
    split_only_edge(face);
  }
}

bool Tavik_Utils::remove_bad_faces(ENTITY* body) {
  for (FACE* face : faces_of(body)) {
    // The list was made before the first removal, so a face in it may be lost by its turn.
    if (!face->is_lost()) remove_face_if_bad(face);
  }
  return true;
}

void Tavik_Utils::sg_get_all_split_faces(FACE* face, ENTITY_LIST& pieces) { get_split_pieces(face, pieces); }

void Tavik_Utils::mark_split_edges_as_hidden(const ENTITY_LIST& pieces, const ENTITY_LIST& edgesBefore) {
  PointerList<const ENTITY> realEdges;
  for (const ENTITY* edge : edgesBefore) realEdges.add(origin_of(edge));
  const auto markIfCut = [&](const COEDGE* coedge) {
    EDGE* const edge = coedge->edge();
    const bool betweenPieces = coedge->partner() && pieces.contains(coedge->partner()->face());
    // When a cut halves a real edge, both halves trace back to it and stay unmarked, while the new
    // edge between the pieces has no real edge as its origin and is marked. The test for an
    // existing mark matters because both coedges of an edge can come by here.
    if (betweenPieces && !edge_is_hidden(edge) && !realEdges.contains(origin_of(edge))) new ATTRIB_HIDDEN(edge, 1);
  };
  for (ENTITY* piece : pieces) ForEachCoedge(piece, markIfCut);
}

bool Tavik_Utils::edge_is_hidden(const EDGE* edge) { return find_attrib<ATTRIB_HIDDEN>(edge) != nullptr; }

BODY* Tavik_Utils::BodyOfEdge(const EDGE* edge) { return edge ? get_owning_body(edge->coedge()) : nullptr; }

BODY* Tavik_Utils::BodyOfEntity(ENTITY* entity) {
  const bool isTopology = is_BODY(entity) || is_LUMP(entity) || is_SHELL(entity) || is_WIRE(entity) ||
                          is_FACE(entity) || is_LOOP(entity) || is_COEDGE(entity) || is_EDGE(entity) ||
                          is_VERTEX(entity);
  return isTopology ? get_owning_body(entity) : nullptr;
}
