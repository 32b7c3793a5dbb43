#pragma once

#include "math/geometry/vectors/constants.h"

/// The cubic over [0, 1] with given ends and given derivatives there, in the plane or in space.
template <class Point, class Vector>
struct HermiteArc {
  /// Gives the ends exactly, so that neighbouring arcs meet without a gap.
  Point Evaluate(double t) const {
    const double blend = t * t * (3 - 2 * t);
    return AsPoint((1 - blend) * AsVector(start) + blend * AsVector(end) + t * Square(1 - t) * startTangent +
                   t * t * (t - 1) * endTangent);
  }
  Vector FirstDerivative(double t) const {
    return 6 * t * (1 - t) * (end - start) + (1 - t) * (1 - 3 * t) * startTangent + t * (3 * t - 2) * endTangent;
  }
  Vector SecondDerivative(double t) const {
    return (6 - 12 * t) * (end - start) + (6 * t - 4) * startTangent + (6 * t - 2) * endTangent;
  }

  Point start;
  Point end;
  Vector startTangent;
  Vector endTangent;
};
