#pragma once

#include "host/math/parameters.h"

class FACE;

/// Cuts the face along the line on which the parameter `axis` has `value`, or that value in any other period, and
/// answers whether there was anything to cut: not where the line misses the face or runs along its boundary.
///
/// The cut may cross holes and loops any number of times, pass through vertices, touch a boundary and end at poles.
/// Its edges are real edges between the pieces; a face that closed on itself may stay in one piece, which then uses
/// them twice. Edges that the cut meets are split, for the neighbours too. The face object stays the piece that is
/// widest across the cut; `get_split_pieces` finds the others. All pieces have pcurves, and none has an apex loop.
/// Raises `kSplitFailed` when the face's loops contradict each other; run it in an API frame to have that undone.
bool sg_split_face_at_parameter(FACE* face, par_axis axis, double value);

/// The same at a fraction, from 0 to 1, of the range that the face covers.
bool sg_split_face_at_percent(FACE* face, par_axis axis, double fraction);

/// Cuts at `value` and, where `axis` is periodic, every piece again half a period further on.
bool sg_split_analytic_face_at_p(par_axis axis, double value, FACE* face);
