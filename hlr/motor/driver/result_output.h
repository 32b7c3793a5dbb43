#pragma once

#include "hlr/motor/records/forward.h"

class NOXMABHLRResultBrowserBase;

/// Reports the edge with its segments: slivers are folded into their neighbours, and alike neighbours are merged.
void ReportSegments(NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser);

/// Reports the edge with its stretches and their states, as they are before the hidden-line pass.
void ReportStretches(const NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser);
