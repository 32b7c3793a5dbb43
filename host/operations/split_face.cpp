/*
 * Cuts a face along an isoparameter line by changing its loops in place. The entry point brings
 * the value into the face's period, gets the edges and pcurves ready, and has the cut planned as
 * contacts with the loops and segments between them. Cutter then turns contacts into vertices and
 * segments into edges, splices the two uses of each edge into the loops, and passes all coedges on
 * to be sorted into pieces. The other two functions only choose values for it.
 */
#include "host/operations/split_face.h"

#include "host/operations/cut_plan.h"
#include "host/operations/face_pieces.h"
#include "host/operations/split_edge.h"
#include "host/pcurves/add_pcurves.h"
#include "host/pcurves/face_track.h"
#include "host/topology/traversal.h"

namespace {

/// The two uses of an edge of the cut: one runs up the line, the other down.
struct CutUses {
  COEDGE* up = nullptr;
  COEDGE* down = nullptr;
};

/// One end of a segment of the cut.
struct CutEnd {
  VERTEX* vertex;
  NOXpar_pos position;
};

/// Takes an apex out of the ring that a cut has joined it to: it has no partner, and would make a solid seem open.
void absorb_if_apex(COEDGE* coedge) {
  EDGE* const edge = coedge->edge();
  // A point edge that is alone in its ring is left as it is; there is no neighbour to join up.
  if (coedge->partner() || coedge->next() == coedge || !edge->closed() || !edge->is_point()) return;
  // The vertex must not go on naming an edge that is about to be lost.
  coedge->start()->set_edge(coedge->next()->edge());
  coedge->previous()->link_to(coedge->next());
  coedge->lose();
  edge->lose();
}

/// Carries a plan out.
class Cutter {
 public:
  Cutter(const FaceChart& chart, FACE* face, const IsoLine& line, CutPlan plan)
      : chart_(chart), face_(face), line_(line), along_(other(line.axis)), plan_(std::move(plan)) {}

  void cut() {
    // All corners come first: make_edge takes its vertices from them, and the splits add coedges
    // that the list gathered next has to include.
    for (const Contact& contact : plan_.contacts) corners_.push_back(make_corner(contact));
    std::vector<COEDGE*> coedges;
    ForEachCoedge(face_, [&](COEDGE* coedge) { coedges.push_back(coedge); });

    std::vector<CutUses> usesAt(plan_.contacts.size());
    for (const CutSegment& segment : plan_.segments) {
      const CutUses uses = make_edge(segment);
      close_free_ends(segment, uses);
      if (segment.entry) usesAt[*segment.entry] = uses;
      if (segment.exit) usesAt[*segment.exit] = uses;
      coedges.insert(coedges.end(), {uses.up, uses.down});
    }
    // In the loops' order, two contacts at one corner follow each other as they do round the vertex.
    for (size_t i = 0; i < corners_.size(); ++i) link_in(corners_[i], usesAt[i], plan_.contacts[i].enters);
    for (COEDGE* coedge : coedges) absorb_if_apex(coedge);
    rebuild_pieces(chart_, face_, line_.axis, coedges);
  }

 private:
  /// The coedge that starts at the contact, once its edge is split there if need be.
  COEDGE* make_corner(const Contact& contact) const {
    // An earlier contact may have split this coedge, which then keeps only its first piece. If 0
    // to 10 was split at 3, a contact at 7 is found in the next coedge, 3 to 10.
    COEDGE* coedge = contact.coedge;
    while (contact.t > coedge->param_range().end_pt()) coedge = coedge->next();
    const NOXinterval range = coedge->param_range();
    if (contact.t == range.start_pt()) return coedge;

    const curve& shape = coedge->edge()->geometry()->equation();
    const auto pointAt = [&](double t) { return shape.eval_position(coedge->sign_along_curve() * t); };
    const bool nearerStart = contact.t < range.mid_pt();
    const double nearerEnd = nearerStart ? range.start_pt() : range.end_pt();
    // Measured in space, not in the parameter. A contact this close to a vertex uses that vertex,
    // as a split would leave a sliver of an edge.
    if (chart_.is_negligible(distance(pointAt(contact.t), pointAt(nearerEnd)))) {
      return nearerStart ? coedge : coedge->next();
    }
    return split_coedge_at_param(coedge, contact.t);
  }

  CutEnd end_at(std::optional<size_t> contact, double along) const {
    NOXpar_pos uv;
    uv[line_.axis] = line_.value + (contact ? plan_.contacts[*contact].offset : 0);
    uv[along_] = along;
    if (!contact) return {new VERTEX(chart_.shape()->eval_position(uv)), uv};

    const COEDGE* const corner = corners_[*contact];
    // The pcurve's own start is used, moved by whole periods to the cut's side, so that the
    // pcurves meet exactly. At a pole the position on the line is kept instead, since many
    // parameters share that point.
    if (corner->geometry() && !chart_.pole_at(uv)) {
      const NOXpar_pos exact = corner->geometry()->equation().start();
      uv = exact + chart_.periods_between(exact, uv);
    }
    return {corner->start(), uv};
  }

  // Where the direction is periodic, a segment without an entry goes once round and meets itself.
  // Elsewhere it has a free end.
  bool is_closed(const CutSegment& segment) const { return !segment.entry && chart_.period(along_) != 0; }

  CutUses make_edge(const CutSegment& segment) const {
    const CutEnd start = end_at(segment.entry, segment.along.start_pt());
    CutEnd end = start;
    // A closed segment keeps the one vertex, but its pcurve still has to end a full period on.
    end.position[along_] = segment.along.end_pt();
    if (!is_closed(segment)) end = end_at(segment.exit, segment.along.end_pt());

    const surface& shape = *chart_.shape();
    const NOXinterval& range = segment.along;
    const curve_ptr line =
        along_ == par_axis::kU ? shape.u_param_line(line_.value, range) : shape.v_param_line(line_.value, range);
    auto* const edge = new EDGE(start.vertex, end.vertex, new CURVE(line), range);
    // The vertices may lie beside the line, through a contact's offset or a vertex used in place
    // of a split. The edge's tolerance covers the gap.
    const double gap = std::max(distance(line->eval_position(range.start_pt()), edge->start_pos()),
                                distance(line->eval_position(range.end_pt()), edge->end_pos()));
    if (gap > NOXresabs) edge->set_tolerance(gap);

    const CutUses uses{new COEDGE(edge, Sense::kForward, nullptr), new COEDGE(edge, Sense::kReversed, nullptr)};
    uses.up->set_pcurve({range, start.position, end.position});
    // A reversed coedge runs through the negated parameters: for a range of 2 to 5, this one goes
    // from -5 to -2, and its positions swap.
    uses.down->set_pcurve({-range, end.position, start.position});
    return uses;
  }

  void close_free_ends(const CutSegment& segment, const CutUses& uses) const {
    // At a free end one use turns round into the other. A closed segment gives two rings instead,
    // each use following itself.
    if (!segment.entry) (is_closed(segment) ? uses.up : uses.down)->link_to(uses.up);
    if (!segment.exit) (is_closed(segment) ? uses.down : uses.up)->link_to(uses.down);
  }

  /// Lets the loop turn into the cut just before `corner`, and come back out of it.
  static void link_in(COEDGE* corner, const CutUses& uses, bool atEntry) {
    // The corner's predecessor must be read before the second link replaces it. At an entry the
    // new edge starts at the corner, so the loop leaves by `up` and returns by `down`; at an exit
    // it is the other way about. A second contact at the same corner is put in between the first
    // one's return and the corner.
    corner->previous()->link_to(atEntry ? uses.up : uses.down);
    (atEntry ? uses.down : uses.up)->link_to(corner);
  }

  const FaceChart& chart_;
  FACE* face_;
  IsoLine line_;
  par_axis along_;
  CutPlan plan_;
  std::vector<COEDGE*> corners_;  ///< By contact.
};

}  // namespace

bool sg_split_face_at_parameter(FACE* face, par_axis axis, double value) {
  if (!face->geometry() || !std::isfinite(value)) sys_error(ApiError::kSplitFailed);
  const FaceChart chart(*face);
  const NOXinterval& range = chart.range(axis);
  // For a range of 5 to 7 and a period of 2 pi, the value 0 becomes 6.283.
  const IsoLine line{axis, nearest_equivalent(value, range.mid_pt(), chart.period(axis))};
  if (!range.contains(line.value, NOXresmch) || chart.shape()->singular(axis, line.value)) return false;

  // Splitting at a pole removes pcurves, so they are added afterwards, and the plan needs both
  // done. An empty plan returns false with these changes already made to the face.
  sg_split_edges_at_poles(face);
  sg_add_pcurves_to_entity(face);
  CutPlan plan = plan_cut(chart, track_loops(chart, *face), line);
  if (plan.segments.empty()) return false;
  Cutter(chart, face, line, std::move(plan)).cut();
  return true;
}

// A fraction of 0.25 on a face that covers 2 to 6 cuts at 3.
bool sg_split_face_at_percent(FACE* face, par_axis axis, double fraction) {
  sg_add_pcurves_to_entity(face);
  return sg_split_face_at_parameter(face, axis, sg_get_face_par_box(face)[axis].interpolate(fraction));
}

bool sg_split_analytic_face_at_p(par_axis axis, double value, FACE* face) {
  // Taken before the first cut, this marks where the pieces of this face end in the list.
  const FACE* const follower = face->next();
  bool split = sg_split_face_at_parameter(face, axis, value);
  const double period = face->geometry()->equation().param_period(axis);
  if (period == 0) return split;

  // New pieces are put right behind the face that they come from.
  for (FACE* piece = face; piece != follower;) {
    // Read before the piece is cut, so that the pieces this second cut puts behind it are not
    // visited as well.
    FACE* const next = piece->next();
    split |= sg_split_face_at_parameter(piece, axis, value + period / 2);
    piece = next;
  }
  return split;
}
