/*
 * Keeps the links among vertices, edges and coedges, and the use counts of their curves and
 * pcurves. The coedges of an edge form a ring through their partner links, entered at the edge's
 * own coedge; joining and leaving maintain it. Losing an edge or coedge gives up its geometry but
 * does not take it out of the ring. The coedge check calls the edge check, which in turn walks the
 * ring and looks at both vertices.
 */
#include "host/topology/edge.h"

#include "host/entity/attrib.h"
#include "host/entity/entity_fields.h"
#include "host/topology/queries.h"

TOLM_DEFINE_ENTITY(VERTEX, ENTITY, "vertex");
TOLM_DEFINE_ENTITY(COEDGE, ENTITY, "coedge");
TOLM_DEFINE_ENTITY(EDGE, ENTITY, "edge");

ENTITY* VERTEX::owner() const { return edge_; }

void VERTEX::set_coords(const NOXposition& coords) {
  check_valid();
  coords_ = coords;
}

void VERTEX::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(edge_);
  fields.position(coords_);
}

bool VERTEX::is_consistent() const {
  // A vertex without an edge passes; otherwise the edge must have it at one of its ends.
  return ENTITY::is_consistent() && (!edge_ || edge_->start() == this || edge_->end() == this);
}

COEDGE::COEDGE(EDGE* edge, Sense sense, ENTITY* owner) : owner_(owner), sense_(sense) { join_edge(edge); }

void COEDGE::set_pcurve(pcurve track) {
  // The shape is replaced in place only for a sole user. When others share the pcurve, this coedge
  // gets a new one and they keep the old shape.
  if (pcurve_ && pcurve_->use_count() == 1) return pcurve_->set_shape(std::move(track));
  set_geometry(new PCURVE(std::move(track)));
}

void COEDGE::join_edge(EDGE* edge) {
  set_edge(edge);
  COEDGE* const first = edge->coedge();
  if (first) {
    // A lone coedge has a null partner, so the second one points straight at it. If the ring is A,
    // B, then C takes B as partner and A takes C, giving A, C, B.
    set_partner(first->partner_ ? first->partner_ : first);
    first->set_partner(this);
  } else {
    edge->set_coedge(this);
  }
}

LOOP* COEDGE::loop() const { return entity_cast<LOOP>(owner_); }
WIRE* COEDGE::wire() const { return entity_cast<WIRE>(owner_); }

FACE* COEDGE::face() const {
  const LOOP* const boundary = loop();
  return boundary ? boundary->face() : nullptr;
}

void COEDGE::link_to(COEDGE* next) {
  set_next(next);
  next->set_previous(this);
}

void COEDGE::leave_edge() {
  // The edge must not keep this coedge as its entry. For a lone coedge the partner is null, so the
  // edge ends up with none.
  if (edge_->coedge() == this) edge_->set_coedge(partner_);
  if (partner_) {
    COEDGE* before = partner_;
    while (before->partner_ != this) before = before->partner_;
    // When A leaves the ring A, B, C, the walk stops at C, which is then linked to B. When A
    // leaves A, B, it stops at B, whose partner becomes null, not itself.
    before->set_partner(before == partner_ ? nullptr : partner_);
  }
  set_partner(nullptr);
  // From here on `start`, `end` and `param_range` must not be called, since they follow the edge
  // pointer.
  set_edge(nullptr);
}

void COEDGE::lose() {
  set_geometry(nullptr);
  ENTITY::lose();
}

void COEDGE::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(next_);
  fields.pointer(previous_);
  fields.pointer(partner_);
  fields.pointer(edge_);
  fields.enumerator(sense_, Sense::kReversed);
  fields.pointer(owner_);
  fields.require(loop() || wire());
  fields.pointer(pcurve_);
}

void COEDGE::fix_common() {
  // Counts this coedge as a user, to match the use that `lose` gives up.
  if (pcurve_) pcurve_->add();
}

bool COEDGE::is_consistent() const {
  if (!ENTITY::is_consistent() || !edge_ || partner_ == this) return false;
  if ((next_ && next_->previous_ != this) || (previous_ && previous_->next_ != this)) return false;
  if (next_ && next_->owner_ != owner_) return false;
  // Only a wire's coedge may lack a next one, as a loop has to close.
  return (next_ || wire()) && edge_->is_consistent() && edge_->coedges().contains(this);
}

EDGE::EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, const NOXinterval& curveRange, Sense sense)
    : start_(start), end_(end), curveRange_(curveRange), sense_(sense) {
  change_use(curve_, geometry);
  // On a closed edge both tests see the same vertex, and the second finds it already set.
  if (!start->edge()) start->set_edge(this);
  if (!end->edge()) end->set_edge(this);
}

NOXposition EDGE::mid_pos() const {
  // The range is in the curve's own parameter, so the sense plays no part: a range of 2 to 6 is
  // evaluated at 4 either way.
  return curve_ ? curve_->equation().eval_position(curveRange_.mid_pt()) : start_pos();
}

void EDGE::set_geometry(CURVE* geometry, bool loseIfUnused) {
  if (geometry == curve_) return;
  // Comes before the switch, which may lose the old curve.
  replace_geometry_attrib(this, geometry);
  change_use(curve_, geometry, loseIfUnused);
}

void EDGE::lose() {
  change_use<CURVE>(curve_, nullptr);
  ENTITY::lose();
}

void EDGE::visit_fields(EntityFields& fields) {
  ENTITY::visit_fields(fields);
  fields.pointer(start_);
  fields.pointer(end_);
  fields.pointer(coedge_);
  fields.pointer(curve_);
  fields.enumerator(sense_, Sense::kReversed);
  fields.interval(curveRange_);
  fields.real(tolerance_);
}

void EDGE::fix_common() {
  if (curve_) curve_->add();
}

bool EDGE::is_consistent() const {
  if (!ENTITY::is_consistent() || curveRange_.empty() || tolerance_ < 0) return false;
  const BODY* const body = get_owning_body(coedge_);
  const auto isOfBody = [body](VERTEX* vertex) { return vertex && vertex->edge() && get_owning_body(vertex) == body; };
  const auto usesThis = [&](COEDGE* coedge) { return coedge->edge() == this && get_owning_body(coedge) == body; };
  // A lone coedge ends its chain in null, whereas a ring must come back to its first member.
  const COEDGE* const last = coedge_ && coedge_->partner() ? coedge_ : nullptr;
  return isOfBody(start_) && isOfBody(end_) && ChainEnds(coedge_, &COEDGE::partner, usesThis, last);
}
