#pragma once

// The records of the projected model, which all refer to one another.
//
//   entity ─ face ─ region ─ loop ─ cosedge ┐
//   entity ─ edge ─ stretch ◄───────────────┘
//              │       ├─ node, at either end
//              │       ├─ piece: its shape in the view
//              │       └─ jump: where it passes behind a contour
//              └─ segment: the result, a span of one visibility

#include "hlr/motor/records/cosedge.h"
#include "hlr/motor/records/edge.h"
#include "hlr/motor/records/entity.h"
#include "hlr/motor/records/face.h"
#include "hlr/motor/records/loop.h"
#include "hlr/motor/records/motor_state.h"
#include "hlr/motor/records/node.h"
#include "hlr/motor/records/piece.h"
#include "hlr/motor/records/region.h"
#include "hlr/motor/records/segment.h"
#include "hlr/motor/records/stretch.h"
