#pragma once

#include "host/math/parameters.h"

class FACE;
class LOOP;

// These queries change nothing. Where a coedge has no pcurve they work one out, which takes time.
// An edge that passes through a pole must have been split there, as `sg_add_pcurves_to_entity` does.

enum class loop_type {
  kUnknown = 0,    ///< No coedge, or no surface.
  kPeriphery = 1,  ///< The face is inside it.
  kHole = 2,       ///< The face is outside it.
  kWindsV = 4,     ///< Runs once round the period of v, as the rim of a cylinder or the apex of a cone does.
  kWindsU = 5,
};

/// Takes time in proportion to the loop, not to its face.
loop_type get_loop_type(const LOOP* loop);

/// The box of the loop's pcurves, laid end to start.
NOXpar_box sg_get_loop_par_box(const LOOP* loop);

/// The parameters that the face covers: the base period in a direction in which it closes on itself.
NOXpar_box sg_get_face_par_box(const FACE* face);
