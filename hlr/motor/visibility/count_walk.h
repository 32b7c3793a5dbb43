#pragma once

#include "hlr/motor/records/records.h"

/// Records a jump on each stretch that leaves a node into the corner of a face in front of it, one for each such
/// corner. Only nodes of sheets and wires, those at which entities touch and those where only straight edges meet are
/// looked at. False when it was stopped.
bool NodeJumps();

/// Levels of the visibility trace at which each walk that falls back to sampling is written: one that does not close
/// at the end node's count, and one that closes where it may have done so by accident.
inline constexpr int kUnclosedWalkLevel = 4;
inline constexpr int kDoubtedWalkLevel = 5;

/// Marks the segments of one stretch, from `head` to the end of the chain, by walking the count of hiding faces from
/// its start node. False when the count does not arrive at that of its end node, or arrives there where it may have
/// done so by accident, so that the marks cannot be trusted: each such walk writes one line to the visibility trace.
bool WalkInvisibility(NOXcSegment& head);
