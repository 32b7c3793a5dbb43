#pragma once

#include "hlr/motor/records/forward.h"

class NOXMABHLRResultBrowserBase;

/// Whether the settings switch "TPDTEST" asks to merge all neighbouring segments of one visibility.
bool MergesAllAlikeParts();

/// Reports the edge with its segments. A segment shorter than the edge's parametric tolerance (ten times that in a
/// model of 10 units or more) is folded into the kept segment before it, else into the one after it. Neighbours of one
/// visibility are reported as one part when `mergesAllAlike`, when they lie on one stretch, or when both are contours
/// or neither is and the edge is a silhouette, borders a band, is not known to be drawable, or meets no other ordinary
/// edge at their common node. Parts are clamped into the edge's range; those between tangent faces are not reported.
void ReportSegments(NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser, bool mergesAllAlike);

/// Reports the edge with its stretches and their states, as they are before the hidden-line pass; nothing for an edge
/// without stretches.
void ReportStretches(const NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser);
