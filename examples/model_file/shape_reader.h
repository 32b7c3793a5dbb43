#pragma once

#include "examples/model_file/word_reader.h"
#include "host/geometry/surface.h"

/// What an edge record says after its vertices. The tip of a cone has no curve.
struct EdgeShape {
  curve_ptr curve;
  NOXinterval range;
};

/// Numbers that are well formed but define no shape raise the kernel's error.
EdgeShape ReadEdgeShape(WordReader& words);
/// A surface, with the helix that may follow it.
surface_ptr ReadSurface(WordReader& words);
NOXtransf ReadPlacement(WordReader& words);
