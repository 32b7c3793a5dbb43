#pragma once

#include "host/topology/edge.h"

class SHELL;

/// A closed ring of coedges: one boundary of a face.
class LOOP : public ENTITY {
  TOLM_ENTITY_PROTOCOL(LOOP, ENTITY)

 public:
  /// The face does not know of the loop yet: see `FACE::add_loop`.
  explicit LOOP(FACE* face = nullptr) : face_(face) {}

  LOOP* next() const { return next_; }
  COEDGE* start() const { return start_; }
  auto coedges() const { return EntityChain<COEDGE, &COEDGE::next>(start_); }
  FACE* face() const { return face_; }
  ENTITY* owner() const override;

  void set_next(LOOP* next) { change(next_, next); }
  void set_start(COEDGE* start) { change(start_, start); }
  void set_face(FACE* face) { change(face_, face); }

  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;

 private:
  LOOP* next_ = nullptr;
  COEDGE* start_ = nullptr;
  FACE* face_ = nullptr;
};
TOLM_DECLARE_ENTITY(LOOP);

/// Ordinary faces, those of sheets included, are single-sided.
enum class Sidedness { kSingleSided = 0, kDoubleSided = 1 };
/// Where a double-sided face lies: in the open, or embedded in material.
enum class SheetContainment { kBothOutside = 0, kBothInside = 1 };

/// A region of a surface. Its loops come in no particular order; a whole sphere or torus has none.
class FACE : public ENTITY {
  TOLM_ENTITY_PROTOCOL(FACE, ENTITY)

 public:
  FACE() = default;
  /// It is in no shell yet: see `SHELL::add_face`.
  FACE(SURFACE* geometry, Sense sense);

  FACE* next() const { return next_; }
  LOOP* loop() const { return loop_; }
  auto loops() const { return EntityChain<LOOP, &LOOP::next>(loop_); }
  SHELL* shell() const { return shell_; }
  ENTITY* owner() const override;
  SURFACE* geometry() const { return surface_; }
  /// The face's normal, which points out of the material, is the surface's times this.
  Sense sense() const { return sense_; }
  Sidedness sides() const { return sides_; }
  SheetContainment cont() const { return containment_; }

  void set_next(FACE* next) { change(next_, next); }
  void set_loop(LOOP* loop) { change(loop_, loop); }
  void set_shell(SHELL* shell) { change(shell_, shell); }
  void set_sense(Sense sense) { change(sense_, sense); }
  void set_sides(Sidedness sides) { change(sides_, sides); }
  void set_cont(SheetContainment containment) { change(containment_, containment); }
  /// Tells the attributes.
  void set_geometry(SURFACE* geometry);

  /// Links the loop in, in constant time: behind `after`, or else as the first.
  void add_loop(LOOP* loop, LOOP* after = nullptr);
  /// Unlinks one of the face's loops.
  void remove_loop(LOOP* loop);

  void lose() override;
  void visit_fields(EntityFields& fields) override;
  void fix_common() override;
  bool is_consistent() const override;

 private:
  FACE* next_ = nullptr;
  LOOP* loop_ = nullptr;
  SHELL* shell_ = nullptr;
  SURFACE* surface_ = nullptr;
  Sense sense_ = Sense::kForward;
  Sidedness sides_ = Sidedness::kSingleSided;
  SheetContainment containment_ = SheetContainment::kBothOutside;
};
TOLM_DECLARE_ENTITY(FACE);
