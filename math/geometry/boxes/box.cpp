/*
 * Implements the larger operations of the box in space: trapped reading of limits, scaling, and
 * tests against boxes, lines and planes. The `Try` forms run the raising getters inside
 * `RunTrapped` and return its result code. The tests work on the stored corners, and several rely
 * on the corner accessors to raise for an empty box.
 */
#include "math/geometry/boxes/box.h"

#include <limits>

#include "math/geometry/boxes/box_2d.h"
#include "math/geometry/shapes/line.h"
#include "math/geometry/shapes/plane.h"

namespace {

NOXMABMath2DBox BoundsInPlane(const NOXMABMathBox& box, const NOXMABMathPlane& plane) {
  NOXMABMath2DBox bounds;
  for (int i = 0; i < NOXMABMathBox::kCornerCount; ++i) {
    NOXMABMath2DPoint projected;
    plane.GetParameters(box.Corner(i), projected.x, projected.y);
    bounds.AddPoint(projected);
  }
  return bounds;
}

}  // namespace

ResultCode NOXMABMathBox::TryGetLow(NOXMABMathPoint& low) const {
  return RunTrapped([&] { GetLow(low); });
}

ResultCode NOXMABMathBox::TryGetHigh(NOXMABMathPoint& high) const {
  return RunTrapped([&] { GetHigh(high); });
}

ResultCode NOXMABMathBox::TryGetLimits(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin,
                                       double& zmax) const {
  return RunTrapped([&] { GetLimits(xmin, xmax, ymin, ymax, zmin, zmax); });
}

void NOXMABMathBox::Scale(double factor) {
  if (factor <= 0) empty_ = true;
  if (empty_) return;
  // Half of the change in size goes to either side, which keeps the centre. From 0 to 10 with
  // factor 3 the growth is 10, giving -10 to 20.
  const NOXMABMathVector growth = (high_ - low_) * (factor - 1) / 2;
  low_ -= growth;
  high_ += growth;
}

bool NOXMABMathBox::IntersectsInProjection(const NOXMABMathBox& other, const NOXMABMathVector& direction,
                                           double tolerance) const {
  if (empty_ || other.empty_) return false;
  // Both boxes must be projected onto this same plane, or their parameters could not be compared.
  const NOXMABMathPlane view(NOXMABMathO, direction);
  return BoundsInPlane(*this, view).Intersects(BoundsInPlane(other, view), tolerance);
}

// Slab test: the line's parameter interval within each pair of sides is intersected axis by axis.
// For x from 0 to 1, origin x -2 and direction x 1, entry is 2 and exit 3. Negative parameters
// count too, as the line runs both ways.
bool NOXMABMathBox::IntersectsLine(const NOXMABMathLine& line) const {
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  const NOXMABMathVector toLow = LowCorner() - line.GetOrigin();
  const NOXMABMathVector toHigh = HighCorner() - line.GetOrigin();
  NOXMABMathVector direction;
  line.GetDirection(direction);

  double entry = -kUnbounded;
  double exit = kUnbounded;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(direction[k]) > kMathEpsilon) {
      const bool ascends = direction[k] > 0;
      // A line that descends along the axis meets the high side first, so the two sides change
      // roles.
      entry = std::max(entry, (ascends ? toLow : toHigh)[k] / direction[k]);
      exit = std::min(exit, (ascends ? toHigh : toLow)[k] / direction[k]);
    } else if (toLow[k] > 0 || toHigh[k] < 0) {
      // The line runs parallel to this slab and lies outside it; dividing by the tiny component is
      // avoided.
      return false;
    }
  }
  // An exit still infinite means no axis had a usable direction, so a null direction answers
  // false.
  return exit != kUnbounded && entry <= exit;
}

bool NOXMABMathBox::IntersectsPlane(const NOXMABMathPlane& plane) const {
  const double firstSide = plane.SignedDistance(Corner(0));
  for (int i = 1; i < kCornerCount; ++i) {
    // A product of 0 or less means two corners lie on opposite sides, or one lies on the plane.
    // Touching therefore counts as intersecting.
    if (plane.SignedDistance(Corner(i)) * firstSide <= 0) return true;
  }
  return false;
}

double NOXMABMathBox::Volume() const {
  const NOXMABMathVector size = high_ - low_;
  return empty_ ? 0 : size.x * size.y * size.z;
}

double NOXMABMathBox::SquareDistance(const NOXMABMathBox& other) const {
  // Checks this box; the corner accessors check the other.
  Require(!empty_);
  return SquareGapTo(other.LowCorner(), other.HighCorner());
}

double NOXMABMathBox::SquareGapTo(const NOXMABMathPoint& low, const NOXMABMathPoint& high) const {
  double square = 0;
  // Along an axis at most one difference is positive for ordered corners, and overlap gives 0. For
  // 0 to 1 against 3 to 5, the candidates are -5, 2 and 0, which adds 4.
  for (int k = 0; k < 3; ++k) square += Square(std::max({low_[k] - high[k], low[k] - high_[k], 0.0}));
  return square;
}
