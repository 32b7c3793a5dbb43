#pragma once

#include "math/geometry/sets/grid.h"
#include "math/geometry/vectors/vector.h"

class NOXMABMathSetOfPoints;
class NOXMABMathTransformation;

/// A grid of points. A single index k counts row after row. An index outside the grid raises the internal error, except
/// in the setters from three coordinates, which do not check.
class NOXMABMathGridOfPoints : public NOXMABMathGrid {
 public:
  using NOXMABMathGrid::NOXMABMathGrid;

  int GetPointCount() const { return GetItemCount(); }
  NOXMABMathPoint GetPoint(int i, int j) const { return GetNode<NOXMABMathPoint>(i, j); }
  NOXMABMathPoint GetPoint(int k) const { return GetItem<NOXMABMathPoint>(CheckedIndex(k)); }
  void SetPoint(const NOXMABMathPoint& point, int i, int j) { SetNode(point, i, j); }
  void SetPoint(const NOXMABMathPoint& point, int k) { SetItem(CheckedIndex(k), point); }
  void SetPoint(double x, double y, double z, int i, int j) { SetItem(Index(i, j), NOXMABMathPoint(x, y, z)); }
  void SetPoint(double x, double y, double z, int k) { SetItem(k, NOXMABMathPoint(x, y, z)); }

  virtual void Transform(const NOXMABMathTransformation& transformation);

  /// The node (i, j) nearest to `point`; of equally near ones the first. An empty grid answers 0 and leaves the
  /// outputs.
  double SquareDistanceToNearest(const NOXMABMathPoint& point, int& i, int& j) const;
  double DistanceToNearest(const NOXMABMathPoint& point, int& i, int& j) const;

  /// The nearest pair of a node (i, j) and a point of the other operand. When that is null, or either is empty, the
  /// squared distance is 1e12 and the outputs are left.
  double SquareDistanceToNearest(const NOXMABMathSetOfPoints* points, int& i, int& j, int& k) const;
  /// This form alone takes the column before the row.
  double DistanceToNearest(const NOXMABMathSetOfPoints* points, int& j, int& i, int& k) const;
  double SquareDistanceToNearest(const NOXMABMathGridOfPoints* other, int& i, int& j, int& otherI, int& otherJ) const;
  double DistanceToNearest(const NOXMABMathGridOfPoints* other, int& i, int& j, int& otherI, int& otherJ) const;

 private:
  void SplitIndex(int k, int& i, int& j) const;
};
