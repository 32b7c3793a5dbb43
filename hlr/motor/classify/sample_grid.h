#pragma once

#include <utility>
#include <vector>

#include "hlr/motor/records/records.h"
#include "math/geometry/boxes/box_2d.h"

/// The surface over a region's parameter box, sampled on an even grid of parameters and projected into the view.
/// Empty when the box is thinner than the face's parametric tolerances, or when the counts cannot be chosen; an empty
/// grid hides nothing.
///
/// About 12 samples run along the direction in which the box is longer in space and 4 to 12 along the other; a row
/// of many patches, a direction in which the surface is linear and a strip grid's edges ask for other counts. The
/// counts are chosen once per region and kept on it.
class SampleGrid {
 public:
  explicit SampleGrid(NOXcSface& region);

  const NOXcSface& Region() const { return region_; }
  bool IsEmpty() const { return inView_.empty(); }
  int CountU() const { return countU_; }
  int CountV() const { return countV_; }

  /// At the fractional sample position (i, j): (0, 0) is the low corner of the box, (nu - 1, nv - 1) the high one.
  NOXMABSurParam ParamAt(double i, double j) const;
  /// View x and view y of sample (i, j), by the perturbed projection.
  const NOXMABMath2DPoint& ViewAt(int i, int j) const { return inView_[i * countV_ + j]; }
  /// The box in the view of the four samples of cell (i, j), whose low corner is sample (i, j).
  NOXMABMath2DBox ViewBoxOf(int i, int j) const {
    NOXMABMath2DBox box;
    for (const int di : {0, 1}) {
      for (const int dj : {0, 1}) box.AddPoint(ViewAt(i + di, j + dj));
    }
    return box;
  }

  /// Of one cell, in global (u, v).
  const NOXMABMath2DVector& CellSize() const { return cellSize_; }
  /// The cell in which a parameter lies; cells are numbered like their low corners.
  std::pair<int, int> CellOf(const NOXMABSurParam& uv) const;

  /// An eighth of a cell's parameter area. Location stops subdividing triangles smaller than this in the view.
  double MinimumArea() const { return minimumArea_; }

 private:
  void Sample(int countU, int countV);

  const NOXcSface& region_;
  int countU_ = 0;
  int countV_ = 0;
  NOXMABMath2DVector cellSize_;
  double minimumArea_ = 0;
  std::vector<NOXMABMath2DPoint> inView_;
};
