#pragma once

#include "hlr/motor/edge_on/view_trace.h"

class NOXcCellGrid;

/// A face that is seen edge-on covers no area, but it still hides what lies on its line or circle behind it: its own
/// edges where another edge of its outline is nearer to the eye along that line, and the edges of regions of other
/// faces on the same line or circle that lie wholly behind it, within the range that the face spans there. These are
/// split where need be, and get `StretchState::kBehindEdgeOnFace`. The regions must be filed in the grid. False when
/// the pass was stopped.
bool HideBehindEdgeOnFaces(NOXcCellGrid& grid);

/// Hides what `behind` was made for, a stretch, a region or a whole face, where it lies within the range of `front`, a
/// trace of a face that is wholly nearer to the eye: all of it when the ranges say that it lies within, else the parts
/// of its stretches that do, split off where they enter and leave. A stretch that the trace was made for is hidden
/// whatever it was; of a region or a face, only stretches not yet under another line. Answers how the ranges lie.
TraceCover HideBehindTrace(const NOXcViewTrace& behind, const NOXcViewTrace& front);
