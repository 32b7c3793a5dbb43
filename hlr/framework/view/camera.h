#pragma once

#include "math/geometry/vectors/vector.h"

enum class ProjectionKind { kParallel = 0, kPerspective = 1 };

/// From where a scene is looked at.
struct NOXMABHLRCamera {
  NOXMABMathPoint eye;
  NOXMABMathPoint target;
  ProjectionKind kind = ProjectionKind::kParallel;
};

/// The first of `wanted`, the x axis and the y axis whose cross product with `view` is at least `leastLength` long.
inline NOXMABMathVector ChooseUpVector(const NOXMABMathVector& wanted, const NOXMABMathVector& view,
                                       double leastLength) {
  if (Cross(wanted, view).Norm() >= leastLength) return wanted;
  return Cross(NOXMABMathI, view).Norm() >= leastLength ? NOXMABMathI : NOXMABMathJ;
}
