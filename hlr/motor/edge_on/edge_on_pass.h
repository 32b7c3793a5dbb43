#pragma once

class NOXcCellGrid;

/// A face that is seen edge-on covers no area, but it still hides what lies on its line or circle behind it: its own
/// edges where another edge of its outline is nearer to the eye along that line, and the edges of regions of other
/// faces on the same line or circle that lie wholly behind it, within the range that the face spans there. These are
/// split where need be, and get `StretchState::kBehindEdgeOnFace`. The regions must be filed in the grid. False when
/// the pass was stopped.
bool HideBehindEdgeOnFaces(NOXcCellGrid& grid);
