#pragma once

#include <span>

#include "host/pcurves/face_chart.h"

/// Finishes a face whose coedges have been relinked along a line on which `axis` is constant: makes a loop of each ring
/// and a face of each region, and lays their pcurves out anew. `coedges` are all of them, the old ones first.
void rebuild_pieces(const FaceChart& chart, FACE* face, par_axis axis, std::span<COEDGE* const> coedges);
