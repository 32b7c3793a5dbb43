#pragma once

#include <optional>

#include "hlr/motor/records/records.h"

// Pieces only approximate their curves. These operations move a crossing of two pieces onto the curves themselves.

/// A place on each of two stretches, which lie on one line of sight or nearly so.
using CrossingParams = NOXcMedge::Crossing;

/// Moves `crossing` to where the curves of the two stretches cross in the view. False when they could not be brought
/// together; `crossing` is then the best place that was found.
bool RefineCrossing(const NOXcSedge& stretch, const NOXcSedge& other, CrossingParams& crossing);

/// Newton's iteration over the whole of the two edges, for curves that pass close to each other in space.
std::optional<CrossingParams> ShootCrossing(const NOXcHedge& edge, const NOXcHedge& other, const CrossingParams& start);

/// For curves that `RefineCrossing` could not bring together, where `other` passes in front: moves `crossing` to where
/// the two points are best aligned with the view. False when they are so far out of line that nothing can be said.
bool AlignWithView(const NOXcSedge& stretch, const NOXcSedge& other, CrossingParams& crossing);
