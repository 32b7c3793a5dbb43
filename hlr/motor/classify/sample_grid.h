#pragma once

#include <vector>

#include "hlr/motor/records/records.h"

/// A place on a surface, and where it lies in the view.
struct SurfaceSample {
  NOXMABSurParam uv;
  NOXMABMath2DPoint inView;
};

/// The surface over a region's parameter box, sampled evenly and projected. Empty when the box has no area.
/// It is fine enough for each row and column to turn only a little from one sample to the next.
class SampleGrid {
 public:
  struct Cell {
    int i;
    int j;
    NOXMABMathBoxf box;  ///< Holds the surface of the cell, not only its corners.
  };

  explicit SampleGrid(NOXcSface& region);

  const NOXcSface& Region() const { return region_; }

  /// Those with a corner at which the surface is turned the way the region is.
  const std::vector<Cell>& Cells() const { return cells_; }

  NOXMABSurParam ParamAt(double i, double j) const { return {i / (countU_ - 1), j / (countV_ - 1), region_.paramBox}; }
  SurfaceSample At(int i, int j) const { return {ParamAt(i, j), Flat(NodeAt(i, j).inView)}; }
  bool FacesLikeRegion(int i, int j) const { return NodeAt(i, j).facesLikeRegion; }
  bool IsInCell(const NOXMABSurParam& uv, const Cell& cell) const;
  double CellArea() const { return cellSize_.x * cellSize_.y; }

 private:
  struct Node {
    NOXMABMathPoint point;
    NOXMABMathPoint inView;
    bool facesLikeRegion;
  };

  const Node& NodeAt(int i, int j) const { return nodes_[i * countV_ + j]; }

  void Sample();
  /// Along the parameter lines that step by (di, dj).
  bool TurnsSharply(int di, int dj) const;
  double BulgeAt(int i, int j, int di, int dj) const;
  void MakeCells();

  const NOXcSface& region_;
  int countU_ = 0;
  int countV_ = 0;
  NOXMABMath2DVector cellSize_;
  std::vector<Node> nodes_;
  std::vector<Cell> cells_;
};
