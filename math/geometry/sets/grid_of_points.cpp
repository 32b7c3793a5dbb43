/*
 * Transforms the points of a grid and finds the nodes nearest to a point, a set or another grid.
 * The searches run over the flat storage and yield a single index, which `SplitIndex` turns into a
 * row and a column. The distance forms take the root of the squared ones and so share their
 * handling of empty input.
 */
#include "math/geometry/sets/grid_of_points.h"

#include "host/services/math_functions.h"
#include "math/geometry/sets/nearest_pair.h"
#include "math/geometry/sets/set_of_points.h"
#include "math/geometry/transforms/transformation.h"

void NOXMABMathGridOfPoints::Transform(const NOXMABMathTransformation& transformation) {
  for (int k = 0; k < GetPointCount(); ++k) SetPoint(transformation.Apply(GetPoint(k)), k);
}

double NOXMABMathGridOfPoints::SquareDistanceToNearest(const NOXMABMathPoint& point, int& i, int& j) const {
  // Returning here also keeps `SplitIndex` from dividing by a column count of 0.
  if (GetPointCount() == 0) return 0;
  int nearest = 0;
  const double squareDistance = point.SquareDistanceToNearest(GetData(), GetPointCount(), nearest);
  SplitIndex(nearest, i, j);
  return squareDistance;
}

double NOXMABMathGridOfPoints::DistanceToNearest(const NOXMABMathPoint& point, int& i, int& j) const {
  return tolm_sqrt(SquareDistanceToNearest(point, i, j));
}

double NOXMABMathGridOfPoints::SquareDistanceToNearest(const NOXMABMathSetOfPoints* points, int& i, int& j,
                                                       int& k) const {
  const std::optional<NearestPair> pair = FindNearestPair(*this, points);
  if (!pair) return kSquareDistanceToNothing;
  SplitIndex(pair->index, i, j);
  k = pair->otherIndex;
  return pair->squareDistance;
}

double NOXMABMathGridOfPoints::DistanceToNearest(const NOXMABMathSetOfPoints* points, int& j, int& i, int& k) const {
  // With no pair, the root of 1e12 gives 1e6. The row goes first in this call, unlike in this
  // method's own outputs.
  return tolm_sqrt(SquareDistanceToNearest(points, i, j, k));
}

double NOXMABMathGridOfPoints::SquareDistanceToNearest(const NOXMABMathGridOfPoints* other, int& i, int& j, int& otherI,
                                                       int& otherJ) const {
  const std::optional<NearestPair> pair = FindNearestPair(*this, other);
  if (!pair) return kSquareDistanceToNothing;
  SplitIndex(pair->index, i, j);
  // The other grid splits its own index, as its column count may differ.
  other->SplitIndex(pair->otherIndex, otherI, otherJ);
  return pair->squareDistance;
}

double NOXMABMathGridOfPoints::DistanceToNearest(const NOXMABMathGridOfPoints* other, int& i, int& j, int& otherI,
                                                 int& otherJ) const {
  return tolm_sqrt(SquareDistanceToNearest(other, i, j, otherI, otherJ));
}

void NOXMABMathGridOfPoints::SplitIndex(int k, int& i, int& j) const {
  // With 4 columns, k = 9 gives row 2 and column 1.
  i = k / GetColumnCount();
  j = k % GetColumnCount();
}
