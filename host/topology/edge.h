#pragma once

#include "host/entity/chain.h"
#include "host/topology/geometry_entities.h"

class COEDGE;
class EDGE;
class FACE;
class LOOP;
class WIRE;

// In all of the topology a setter backs its entity up and changes that one link: keeping the links consistent is the
// caller's work. `lose` gives up an entity's geometry, but leaves the topology around and below it alone.

/// The direction of a coedge along its edge, of an edge along its curve, or of a face's normal along its surface's.
enum class Sense { kForward = 0, kReversed = 1 };

constexpr Sense operator!(Sense sense) { return sense == Sense::kForward ? Sense::kReversed : Sense::kForward; }
/// +1 or -1.
constexpr int sign_of(Sense sense) { return sense == Sense::kForward ? 1 : -1; }

class VERTEX : public ENTITY {
  TOLM_ENTITY_PROTOCOL(VERTEX, ENTITY)

 public:
  explicit VERTEX(const NOXposition& coords = {}) : coords_(coords) {}

  const NOXposition& coords() const { return coords_; }
  /// Any one of the edges that meet here.
  EDGE* edge() const { return edge_; }
  ENTITY* owner() const override;

  void set_coords(const NOXposition& coords);
  void set_edge(EDGE* edge) { change(edge_, edge); }

  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;

 private:
  NOXposition coords_;
  EDGE* edge_ = nullptr;
};
TOLM_DECLARE_ENTITY(VERTEX);

/// One use of an edge by a loop or a wire. Seen against the face's normal, the face lies to its left.
class COEDGE : public ENTITY {
  TOLM_ENTITY_PROTOCOL(COEDGE, ENTITY)

 public:
  COEDGE() = default;
  /// Joins the edge's ring of coedges. `owner` is the loop or wire, which does not know of the coedge yet.
  COEDGE(EDGE* edge, Sense sense, ENTITY* owner);

  /// A loop is a ring. The coedges of a wire are a list, which need not be connected.
  COEDGE* next() const { return next_; }
  COEDGE* previous() const { return previous_; }
  /// The next in the ring of the edge's coedges; null when this is the only one.
  COEDGE* partner() const { return partner_; }
  EDGE* edge() const { return edge_; }
  Sense sense() const { return sense_; }
  ENTITY* owner() const override { return owner_; }
  /// Each is null when the coedge belongs to the other kind of owner.
  LOOP* loop() const;
  FACE* face() const;
  WIRE* wire() const;
  /// A function of the coedge's parameter, or null.
  PCURVE* geometry() const { return pcurve_; }

  VERTEX* start() const;
  VERTEX* end() const;
  /// The edge's range, negated when the coedge is reversed: the parameter grows from `start` to `end`.
  NOXinterval param_range() const;
  /// +1 or -1: the curve's parameter is this times the coedge's.
  int sign_along_curve() const;
  /// Whether its edge may lie further than `NOXresabs` from the faces.
  bool is_tolerant() const;

  void set_next(COEDGE* next) { change(next_, next); }
  void set_previous(COEDGE* previous) { change(previous_, previous); }
  void set_partner(COEDGE* partner) { change(partner_, partner); }
  void set_edge(EDGE* edge) { change(edge_, edge); }
  void set_sense(Sense sense) { change(sense_, sense); }
  void set_owner(ENTITY* owner) { change(owner_, owner); }
  void set_geometry(PCURVE* geometry) { change_use(pcurve_, geometry); }

  /// Makes `next` follow this coedge: sets the link in both.
  void link_to(COEDGE* next);
  /// Gives the coedge this pcurve, without touching one that it shares.
  void set_pcurve(pcurve track);
  /// Joins the ring of an edge's coedges; it must be in none.
  void join_edge(EDGE* edge);
  /// Leaves the edge's ring of coedges, which stays consistent.
  void leave_edge();

  void lose() override;
  void visit_fields(EntityFields& fields) override;
  void fix_common() override;
  bool is_consistent() const override;

 private:
  COEDGE* next_ = nullptr;
  COEDGE* previous_ = nullptr;
  COEDGE* partner_ = nullptr;
  EDGE* edge_ = nullptr;
  ENTITY* owner_ = nullptr;
  PCURVE* pcurve_ = nullptr;
  Sense sense_ = Sense::kForward;
};
TOLM_DECLARE_ENTITY(COEDGE);

/// A stretch of a curve between two vertices, which are one vertex when it is closed. The tip of a cone is an edge
/// without a curve.
class EDGE : public ENTITY {
  TOLM_ENTITY_PROTOCOL(EDGE, ENTITY)

 public:
  EDGE() = default;
  /// `curveRange` is in the curve's own parameter. A vertex that has no edge yet gets this one.
  EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, const NOXinterval& curveRange, Sense sense = Sense::kForward);

  VERTEX* start() const { return start_; }
  VERTEX* end() const { return end_; }
  bool closed() const { return start_ == end_; }
  COEDGE* coedge() const { return coedge_; }
  auto coedges() const { return EntityChain<COEDGE, &COEDGE::partner>(coedge_); }
  ENTITY* owner() const override { return coedge_; }
  CURVE* geometry() const { return curve_; }
  Sense sense() const { return sense_; }
  /// How far the edge may lie from its faces and vertices; 0 when that is within `NOXresabs` or not known.
  double tolerance() const { return tolerance_; }

  /// The stretch of the curve, in the curve's parameter.
  const NOXinterval& curve_range() const { return curveRange_; }
  /// The edge's parameter grows from `start` to `end`: on a reversed edge it is the negated parameter of the curve.
  NOXinterval param_range() const { return sense_ == Sense::kForward ? curveRange_ : -curveRange_; }
  double start_param() const { return param_range().start_pt(); }
  double end_param() const { return param_range().end_pt(); }

  const NOXposition& start_pos() const { return start_->coords(); }
  const NOXposition& end_pos() const { return end_->coords(); }
  /// The point in the middle of the range.
  NOXposition mid_pos() const;
  /// Whether all of the edge is one point, as the tip of a cone is.
  bool is_point() const { return same_point(start_pos(), end_pos()) && same_point(start_pos(), mid_pos()); }

  void set_start(VERTEX* start) { change(start_, start); }
  void set_end(VERTEX* end) { change(end_, end); }
  void set_coedge(COEDGE* coedge) { change(coedge_, coedge); }
  void set_sense(Sense sense) { change(sense_, sense); }
  void set_curve_range(const NOXinterval& range) { change(curveRange_, range); }
  void set_tolerance(double tolerance) { change(tolerance_, tolerance); }
  /// Tells the attributes. With `loseIfUnused`, an old curve that no other edge uses is lost.
  void set_geometry(CURVE* geometry, bool loseIfUnused = true);

  void lose() override;
  void visit_fields(EntityFields& fields) override;
  void fix_common() override;
  bool is_consistent() const override;

 private:
  VERTEX* start_ = nullptr;
  VERTEX* end_ = nullptr;
  COEDGE* coedge_ = nullptr;
  CURVE* curve_ = nullptr;
  NOXinterval curveRange_{0};
  double tolerance_ = 0;
  Sense sense_ = Sense::kForward;
};
TOLM_DECLARE_ENTITY(EDGE);

inline VERTEX* COEDGE::start() const { return sense_ == Sense::kForward ? edge_->start() : edge_->end(); }
inline VERTEX* COEDGE::end() const { return sense_ == Sense::kForward ? edge_->end() : edge_->start(); }
inline int COEDGE::sign_along_curve() const { return sign_of(sense_) * sign_of(edge_->sense()); }
inline bool COEDGE::is_tolerant() const { return edge_->tolerance() > NOXresabs; }
inline NOXinterval COEDGE::param_range() const {
  return sense_ == Sense::kForward ? edge_->param_range() : -edge_->param_range();
}
