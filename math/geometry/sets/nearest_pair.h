#pragma once

#include <optional>

#include "math/geometry/vectors/vector.h"

/// What a nearest-pair query answers when there is no pair.
inline constexpr double kSquareDistanceToNothing = 1e12;

struct NearestPair {
  double squareDistance;
  int index;
  int otherIndex;
};

/// The first nearest pair, in storage order, of two sets or grids of points. None when `other` is null or one is empty.
template <class Points, class OtherPoints>
std::optional<NearestPair> FindNearestPair(const Points& points, const OtherPoints* other) {
  if (other == nullptr || other->GetItemCount() == 0) return std::nullopt;
  std::optional<NearestPair> nearest;
  for (int k = 0; k < points.GetItemCount(); ++k) {
    int otherK = 0;
    const double square = points.GetPoint(k).SquareDistanceToNearest(other->GetData(), other->GetItemCount(), otherK);
    if (!nearest || square < nearest->squareDistance) nearest = {square, k, otherK};
  }
  return nearest;
}
