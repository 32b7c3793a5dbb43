/*
 * Handles boxes as one flat array in which each axis has its minimum followed by its maximum. The
 * methods go axis by axis, and a result for the whole box is a sum, a test that every axis must
 * pass, or, in GetExit, the earliest crossing.
 */
#include "math/linear/interval/interval_nd.h"

#include <algorithm>

#include "math/geometry/vectors/constants.h"

void NOXMABMathIntervalND::SetInterval(int axis, const NOXMABMathInterval& range) {
  SetMin(axis, range.GetMin());
  SetMax(axis, range.GetMax());
}

void NOXMABMathIntervalND::SetBounds(const double* bounds) { std::copy_n(bounds, bounds_.size(), bounds_.data()); }

void NOXMABMathIntervalND::GetCenter(double* center) const {
  for (int i = 0; i < GetDimension(); ++i) center[i] = (GetMin(i) + GetMax(i)) / 2;
}

double NOXMABMathIntervalND::GetSumOfWidths() const {
  double sum = 0;
  for (int i = 0; i < GetDimension(); ++i) sum += GetMax(i) - GetMin(i);
  return sum;
}

bool NOXMABMathIntervalND::IsEmpty() const {
  for (int i = 0; i < GetDimension(); ++i) {
    if (GetMin(i) > GetMax(i)) return true;
  }
  return false;
}

bool NOXMABMathIntervalND::ContainsWithTolerance(const double* point, double tolerance) const {
  for (int i = 0; i < GetDimension(); ++i) {
    if (GetMin(i) - point[i] > tolerance || point[i] - GetMax(i) > tolerance) return false;
  }
  return true;
}

bool NOXMABMathIntervalND::Contains(const double* point) const {
  // The qualified call bypasses virtual dispatch, so a derived class that overrides
  // ContainsWithTolerance does not change this test.
  return NOXMABMathIntervalND::ContainsWithTolerance(point, 0);
}

double NOXMABMathIntervalND::Project(const double* point, double* nearest) const {
  double squareDistance = 0;
  for (int i = 0; i < GetDimension(); ++i) {
    // Read before nearest[i] is written, because the two arrays may be the same.
    const double x = point[i];
    if ((x - GetMax(i)) * (x - GetMin(i)) <= 0) {
      nearest[i] = x;
    } else {
      nearest[i] = x < GetMin(i) ? GetMin(i) : GetMax(i);
      squareDistance += Square(x - nearest[i]);
    }
  }
  return squareDistance;
}

bool NOXMABMathIntervalND::GetExit(const double* start, const double* end, double& fraction, int& face) const {
  constexpr double kBeyondEnd = 2;
  fraction = kBeyondEnd;
  for (int i = 0; i < GetDimension(); ++i) {
    const bool endsBelow = end[i] < GetMin(i);
    if (!endsBelow && !(end[i] > GetMax(i))) continue;
    const double travel = endsBelow ? start[i] - end[i] : end[i] - start[i];
    const double room = endsBelow ? start[i] - GetMin(i) : GetMax(i) - start[i];
    // True when this side is reached before the best crossing so far; multiplying avoids a
    // division, and the strict comparison keeps the first axis at a tie. In the box [0, 4] x [0,
    // 2], going from (1, 1) to (7, 4) first gives 3 / 6 with face 1, then 1 / 3 with face 3.
    if (travel * fraction > room) {
      if (room < 0) return false;
      face = endsBelow ? 2 * i : 2 * i + 1;
      fraction = room / travel;
    }
  }
  // Still 2 when the end lies outside on no axis.
  return fraction <= 1;
}
