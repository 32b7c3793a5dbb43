#pragma once

#include "math/geometry/sets/grid.h"
#include "math/geometry/vectors/vector.h"

class NOXMABMathTransformation;

/// A grid of vectors. A single index k counts row after row. An index outside the grid raises the internal error.
class NOXMABMathGridOfVectors : public NOXMABMathGrid {
 public:
  using NOXMABMathGrid::NOXMABMathGrid;

  int GetVectorCount() const { return GetItemCount(); }
  NOXMABMathVector GetVector(int i, int j) const { return GetNode<NOXMABMathVector>(i, j); }
  NOXMABMathVector GetVector(int k) const { return GetItem<NOXMABMathVector>(CheckedIndex(k)); }
  void SetVector(const NOXMABMathVector& vector, int i, int j) { SetNode(vector, i, j); }
  void SetVector(const NOXMABMathVector& vector, int k) { SetItem(CheckedIndex(k), vector); }
  void SetVector(double x, double y, double z, int i, int j) { SetVector({x, y, z}, i, j); }
  void SetVector(double x, double y, double z, int k) { SetVector({x, y, z}, k); }

  /// Applies the linear part only.
  virtual void Transform(const NOXMABMathTransformation& transformation);
};
