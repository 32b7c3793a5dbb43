#pragma once

#include "host/topology/face.h"

class BODY;
class LUMP;

/// Edges that bound no face.
class WIRE : public ENTITY {
  TOLM_ENTITY_PROTOCOL(WIRE, ENTITY)

 public:
  WIRE() = default;

  WIRE* next() const { return next_; }
  COEDGE* coedge() const { return coedge_; }
  auto coedges() const { return EntityChain<COEDGE, &COEDGE::next>(coedge_); }
  SHELL* shell() const { return shell_; }
  BODY* body() const;
  ENTITY* owner() const override;

  void set_next(WIRE* next) { change(next_, next); }
  void set_coedge(COEDGE* coedge) { change(coedge_, coedge); }
  void set_shell(SHELL* shell) { change(shell_, shell); }

  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;

 private:
  WIRE* next_ = nullptr;
  COEDGE* coedge_ = nullptr;
  SHELL* shell_ = nullptr;
};
TOLM_DECLARE_ENTITY(WIRE);

/// The faces and wires of one boundary of a lump. The kernel does not insist that they are connected.
class SHELL : public ENTITY {
  TOLM_ENTITY_PROTOCOL(SHELL, ENTITY)

 public:
  SHELL() = default;

  SHELL* next() const { return next_; }
  FACE* face() const { return face_; }
  auto faces() const { return EntityChain<FACE, &FACE::next>(face_); }
  WIRE* wire() const { return wire_; }
  auto wires() const { return EntityChain<WIRE, &WIRE::next>(wire_); }
  LUMP* lump() const { return lump_; }
  ENTITY* owner() const override;

  void set_next(SHELL* next) { change(next_, next); }
  void set_face(FACE* face) { change(face_, face); }
  void set_wire(WIRE* wire) { change(wire_, wire); }
  void set_lump(LUMP* lump) { change(lump_, lump); }

  /// Link a member in, in constant time: behind `after`, or else as the first.
  void add_face(FACE* face, FACE* after = nullptr);
  void add_wire(WIRE* wire, WIRE* after = nullptr);
  /// Unlinks one of the shell's faces.
  void remove_face(FACE* face);

  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;

 private:
  SHELL* next_ = nullptr;
  FACE* face_ = nullptr;
  WIRE* wire_ = nullptr;
  LUMP* lump_ = nullptr;
};
TOLM_DECLARE_ENTITY(SHELL);

class LUMP : public ENTITY {
  TOLM_ENTITY_PROTOCOL(LUMP, ENTITY)

 public:
  LUMP() = default;

  LUMP* next() const { return next_; }
  SHELL* shell() const { return shell_; }
  auto shells() const { return EntityChain<SHELL, &SHELL::next>(shell_); }
  BODY* body() const { return body_; }
  ENTITY* owner() const override;

  void set_next(LUMP* next) { change(next_, next); }
  void set_shell(SHELL* shell) { change(shell_, shell); }
  void set_body(BODY* body) { change(body_, body); }

  /// Links the shell in as the first.
  void add_shell(SHELL* shell);

  void visit_fields(EntityFields& fields) override;
  bool is_consistent() const override;

 private:
  LUMP* next_ = nullptr;
  SHELL* shell_ = nullptr;
  BODY* body_ = nullptr;
};
TOLM_DECLARE_ENTITY(LUMP);

/// A solid, a sheet, wires, or a mixture. Every face and every wire is in a shell of one of its lumps.
class BODY : public ENTITY {
  TOLM_ENTITY_PROTOCOL(BODY, ENTITY)

 public:
  BODY() = default;

  LUMP* lump() const { return lump_; }
  auto lumps() const { return EntityChain<LUMP, &LUMP::next>(lump_); }
  /// Takes the geometry into the world, or null.
  TRANSFORM* transform() const { return transform_; }

  void set_lump(LUMP* lump) { change(lump_, lump); }
  /// Takes the transform over and loses the old one. The geometry stays as it is, so the body moves.
  void set_transform(TRANSFORM* transform);

  /// Links the lump in as the first.
  void add_lump(LUMP* lump);

  void lose() override;
  void visit_fields(EntityFields& fields) override;
  void fix_common() override;
  bool is_consistent() const override;

 private:
  LUMP* lump_ = nullptr;
  TRANSFORM* transform_ = nullptr;
};
TOLM_DECLARE_ENTITY(BODY);
