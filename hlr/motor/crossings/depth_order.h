#pragma once

#include "hlr/motor/crossings/crossing_refinement.h"

/// How a piece lies to another that it crosses in the view.
enum class DepthOrder {
  kBehind,
  kInFront,
  kTouching,  ///< Edges of two entities, or silhouettes of two strips, meet in space.
  kLevel,     ///< They meet in space, and neither hides the other.
};

/// May move `crossing` closer to the crossing of the exact curves.
DepthOrder CrossingTest(const NOXcMedge& piece, const NOXcMedge& other, CrossingParams& crossing);
