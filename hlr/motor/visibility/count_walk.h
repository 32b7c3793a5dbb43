#pragma once

#include "hlr/motor/records/records.h"

/// Records a jump on each stretch that leaves a node into the corner of a face in front of it, one for each such
/// corner. Only nodes of sheets and wires, those at which entities touch and those where only straight edges meet are
/// looked at. False when it was stopped.
bool NodeJumps();

/// Marks the segments of one stretch, from `head` to the end of the chain, by walking the count of hiding faces from
/// its start node. False when the count does not arrive at that of its end node, so that the marks cannot be trusted.
bool WalkInvisibility(NOXcSegment& head);
