#pragma once

#include <vector>

#include "host/pcurves/loop_track.h"

/// The tracks of all loops of a face, in their order.
std::vector<LoopTrack> track_loops(const FaceChart& chart, const FACE& face);

/// Moves the loops of one face by whole periods so that they bound one region, as near as it can be to the middle of
/// the surface's range, and answers the region's box.
NOXpar_box arrange_loops(const FaceChart& chart, std::vector<LoopTrack>& loops);
