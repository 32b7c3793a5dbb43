#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "hlr/framework/geometry/body_transformation.h"

/// A body as it was added to a computer.
struct BodyOccurrence {
  void* body = nullptr;
  int id = 0;
  std::optional<NOXMABHLRTransformation> placement;
};

/// Finds the occurrences that a parallel view along `viewDirection` (from the eye) shows exactly behind another
/// occurrence of the same body: turned alike, and less than `tolerance` apart across the view. Moves them to the end,
/// and answers how many others there are.
std::size_t MoveStackedOccurrencesLast(std::span<BodyOccurrence> occurrences, const NOXMABMathDirection& viewDirection,
                                       double tolerance);
