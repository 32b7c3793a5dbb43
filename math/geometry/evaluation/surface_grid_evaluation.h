#pragma once

#include <array>
#include <memory>

#include "math/geometry/evaluation/surface_evaluation.h"
#include "math/geometry/sets/grid_of_points.h"
#include "math/geometry/sets/grid_of_vectors.h"

/// A surface evaluated on a grid of parameters, with one grid for each component of the mask. Node (i, j) is row i,
/// which counts along u, and column j, which counts along v. Call `AllocateGrids`, then `Resize`, then fill the nodes.
class NOXMABSurEvalResult : public NOXMABVYXVirtual {
 public:
  /// Sets the mask and makes the grids that it lacks, empty. Grids that are no longer wanted stay for later use.
  virtual void AllocateGrids(NOXMABSurEvalMask mask);
  /// Sizes the grids of the mask.
  virtual void Resize(int rows, int columns);
  /// Deletes the grids that are not in the mask, and gives back the spare room of the others.
  void Compact();

  NOXMABSurEvalMask GetMask() const { return mask_; }

  /// Each raises the internal error when its component is not in the mask.
  NOXMABMathGridOfPoints& GetPointGrid() const { return static_cast<NOXMABMathGridOfPoints&>(Grid(kPoint)); }
  NOXMABMathGridOfVectors& GetDuGrid() const { return VectorGrid(kDu); }
  NOXMABMathGridOfVectors& GetDvGrid() const { return VectorGrid(kDv); }
  NOXMABMathGridOfVectors& GetNormalGrid() const { return VectorGrid(kNormal); }
  NOXMABMathGridOfVectors& GetDuuGrid() const { return VectorGrid(kDuu); }
  NOXMABMathGridOfVectors& GetDuvGrid() const { return VectorGrid(kDuv); }
  NOXMABMathGridOfVectors& GetDvvGrid() const { return VectorGrid(kDvv); }
  NOXMABMathGridOfVectors& GetDuuuGrid() const { return VectorGrid(kDuuu); }
  NOXMABMathGridOfVectors& GetDuuvGrid() const { return VectorGrid(kDuuv); }
  NOXMABMathGridOfVectors& GetDuvvGrid() const { return VectorGrid(kDuvv); }
  NOXMABMathGridOfVectors& GetDvvvGrid() const { return VectorGrid(kDvvv); }

  /// Read and write the components of this result's mask at one node; outside the grid they raise the internal error.
  void GetLocal(int i, int j, NOXMABSurEvalLocal& local) const;
  void SetLocal(int i, int j, const NOXMABSurEvalLocal& local);

 private:
  using enum NOXMABSurComponent;

  NOXMABMathGrid& Grid(NOXMABSurComponent component) const {
    Require(mask_.HasSlot(component));
    return *grids_[static_cast<int>(component)];
  }
  NOXMABMathGridOfVectors& VectorGrid(NOXMABSurComponent component) const {
    return static_cast<NOXMABMathGridOfVectors&>(Grid(component));
  }

  NOXMABSurEvalMask mask_ = kSurNothing;
  std::array<std::unique_ptr<NOXMABMathGrid>, kSurComponentCount> grids_;
  /// Those of the mask, in order, so that a node is read or written without asking the mask of every component.
  std::array<NOXMABSurComponent, kSurComponentCount> maskComponents_{};
  int maskComponentCount_ = 0;
};
