#pragma once

class NOXcCellGrid;

/// A face that is seen edge-on covers no area, but it still hides what lies on its line behind it: its own far edges,
/// and the edges of other such faces. These are split where need be, and get `StretchState::kBehindEdgeOnFace`.
/// The regions must be filed in the grid. False when the pass was stopped.
bool HideBehindEdgeOnFaces(NOXcCellGrid& grid);
