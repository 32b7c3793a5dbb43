#pragma once

#include "hlr/motor/records/forward.h"
#include "hlr/motor/records/pools.h"

/// One occurrence of a body in the projected model.
struct NOXcEntity : ModelRecord<NOXcEntity> {
  /// Joins the current model.
  explicit NOXcEntity(NOXMABHLREntity& entity);

  /// -1 when the placement reverses orientation, else 1.
  int OrientationSign() const { return mirrored ? -1 : 1; }

  NOXMABHLREntity* entity;
  NOXcHface* firstFace = nullptr;
  NOXcHedge* firstEdge = nullptr;
  NOXcEntity* previous = nullptr;
  NOXcEntity* next = nullptr;
  bool closed = false;  ///< A solid: its back faces can never be seen.
  bool mirrored = false;
};
