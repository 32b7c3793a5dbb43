#pragma once

#include <algorithm>
#include <cmath>

#include "math/geometry/vectors/vector.h"
#include "math/geometry/vectors/vector_2d.h"

struct FittedCircle {
  double radius = 0;
  NOXMABMathPoint center;
  NOXMABMathVector firstAxis;  ///< The two axes are orthogonal unit vectors in the circle's plane.
  NOXMABMathVector secondAxis;
};

/// a x^2 + 2 b x y + c y^2 + 2 d x + 2 e y + f = 0
struct ConicEquation {
  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;

  double LargestQuadraticCoefficient() const { return std::max({std::abs(a), std::abs(b), std::abs(c)}); }
  ConicEquation operator/(double divisor) const {
    return {a / divisor, b / divisor, c / divisor, d / divisor, e / divisor, f / divisor};
  }
};

enum class ConicKind {
  kEllipse = 0,
  kParabola = 1,
  kHyperbola = 2,
  kImaginaryParallelLines = 3,
  kPoint = 4,
  kDoubleLine = 5,
  kParallelLines = 6,
  kCrossingLines = 7,
  kNone = 8,  ///< Nothing was recognised, or there is no real point.
};

/// Only an ellipse, a parabola and a hyperbola have more than a kind.
struct FittedConic {
  ConicKind kind = ConicKind::kNone;
  NOXMABMath2DPoint center;  ///< Of a parabola, the vertex.
  double eccentricity = 0;
  double a = 0;      ///< Half the focal axis; a parabola is y^2 = a x in its own frame.
  double b = 0;      ///< Half the other axis; 0 for a parabola.
  double angle = 0;  ///< Of the focal axis, from 0 to 2 pi; for a parabola, the way it opens.
};
