#pragma once

#include <vector>

#include "hlr/motor/records/records.h"

/// A place on a surface, and where it lies in the view.
struct SurfaceSample {
  NOXMABSurParam uv;
  NOXMABMath2DPoint inView;
};

/// The surface over a region's parameter box, sampled evenly and projected. Empty when the box has no area.
class SampleGrid {
 public:
  explicit SampleGrid(NOXcSface& region);

  const NOXcSface& Region() const { return region_; }
  int CellsInU() const { return countU_ - 1; }
  int CellsInV() const { return countV_ - 1; }
  const NOXMABMath2DVector& CellSize() const { return cellSize_; }

  const NOXMABMath2DPoint& InView(int i, int j) const { return inView_[i * countV_ + j]; }
  NOXMABSurParam ParamAt(double i, double j) const { return {i / CellsInU(), j / CellsInV(), region_.paramBox}; }
  SurfaceSample At(int i, int j) const { return {ParamAt(i, j), InView(i, j)}; }

 private:
  const NOXcSface& region_;
  int countU_ = 0;
  int countV_ = 0;
  NOXMABMath2DVector cellSize_;
  std::vector<NOXMABMath2DPoint> inView_;
};
