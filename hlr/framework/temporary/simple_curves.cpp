/*
 * Builds the temporary circle, line and polyline curves and finds the parameter of a point on
 * them. A circle measures its angles from its start point, and its end angle is located once, on
 * construction. The searches write `t` only when they succeed, so a caller's value survives a
 * miss.
 */
#include "hlr/framework/temporary/simple_curves.h"

#include <algorithm>

#include "hlr/framework/geometry/nearest_point.h"

namespace {

constexpr double kLocateTolerance = 1e-3;

/// How far along a line, in lengths of its segment, a point is looked for when no limits are given.
constexpr double kLineReach = 1e6;

// Points the first axis at `start`, which puts it at angle 0, and the second a quarter turn on
// about the normal. With the centre at the origin, normal +z and start (2, 0, 0), the axes are +x
// and +y.
NOXMABMathCircle CircleFrom(const NOXMABHLRCircleSpec& spec, const NOXMABMathPoint& start) {
  const NOXMABMathDirection u(start - spec.GetCentre());
  return {spec.GetCentre(), u, NOXMABMathDirection(Cross(spec.GetNormal(), u)), spec.GetRadius(), 1, 0};
}

double EndAngle(const NOXMABMathCircle& circle, const NOXMABMathPoint& end) {
  double angles[2];
  const int count = circle.LocatePointOnArc(end, angles, kLocateTolerance, 0, kTwoPi);
  Require(count > 0);
  // An end that equals the start can be met both at 0 and at a full turn; the larger angle makes
  // it the whole circle and not an empty arc.
  return *std::max_element(angles, angles + count);
}

}  // namespace

// `EndAngle` reads `circle_`, so that member must stay declared before `endAngle_`.
NOXMABHLRCircleTemp::NOXMABHLRCircleTemp(int id, const NOXMABHLRCircleSpec& spec, const NOXMABMathPoint& start,
                                         const NOXMABMathPoint& end)
    : NOXMABHLRSingleArcTemp(id, &spec), circle_(CircleFrom(spec, start)), endAngle_(EndAngle(circle_, end)) {}

bool NOXMABHLRCircleTemp::LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t,
                                      const NOXMABCrvLimits* limits) const {
  double low = 0;
  double high = kTwoPi;
  if (limits != nullptr) limits->GetGlobalValues(low, high);
  double angles[2];
  if (circle_.LocatePointOnArc(point, angles, kLocateTolerance, low, high) == 0) return false;
  t = NOXMABCrvParam(angles[0], GetParamRef());
  return true;
}

bool NOXMABHLRLineTemp::LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t,
                                    const NOXMABCrvLimits* limits) const {
  double low = -kLineReach;
  double high = kLineReach;
  if (limits != nullptr) limits->GetGlobalValues(low, high);
  double value = 0;
  if (!line_.ProjectInRange(point, value, kLocateTolerance, low, high)) return false;
  t = NOXMABCrvParam(value, GetParamRef());
  return true;
}

NOXMABHLRPolyLineTemp::NOXMABHLRPolyLineTemp(int id, std::span<const NOXMABMathPoint> corners,
                                             std::span<const double> values)
    : NOXMABHLRSingleArcTemp(id, nullptr), corners_(corners), values_(values) {
  // Two corners are the least that make a side, and they keep the size minus 2 in `SideAt` from
  // wrapping round.
  Require(corners.size() >= 2 && values.size() == corners.size());
}

NOXMABMathPoint NOXMABHLRPolyLineTemp::EvalPoint(const NOXMABCrvParam& t) const {
  const double value = t.GetParam();
  if (value <= values_.front()) return corners_.front();
  if (value >= values_.back()) return corners_.back();
  const std::size_t side = SideAt(value);
  return corners_[side] + (value - values_[side]) * Slope(side);
}

bool NOXMABHLRPolyLineTemp::LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t, const NOXMABCrvLimits*) const {
  const int nearest = IndexOfNearest(corners_, point);
  if (corners_[nearest].DistanceTo(point) >= kLocateTolerance) return false;
  t = NOXMABCrvParam(values_[nearest], GetParamRef());
  return true;
}

// Searching only the inner values keeps the answer between 0 and the last side, even for a value
// beyond the ends. With values 0, 1, 3 the inner one is 1: 0.5 gives side 0, while 1 and 9 give
// side 1.
std::size_t NOXMABHLRPolyLineTemp::SideAt(double value) const {
  const std::span<const double> innerValues = values_.subspan(1, values_.size() - 2);
  return std::ranges::upper_bound(innerValues, value) - innerValues.begin();
}

NOXMABMathVector NOXMABHLRPolyLineTemp::Slope(std::size_t side) const {
  // Equal neighbouring values would divide by zero here.
  return (corners_[side + 1] - corners_[side]) / (values_[side + 1] - values_[side]);
}
