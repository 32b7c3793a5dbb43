#pragma once

#include <array>
#include <vector>

#include "hlr/motor/silhouette/isoline_counts.h"
#include "hlr/motor/silhouette/silhouette_records.h"

class NOXMABMathGridOfPoints;

/// How the grid differs from the face's parameter box. A grid is moved when too many of its nodes lie on the silhouette
/// to tell its course, as happens in a view along an axis.
enum class GridState { kFirst, kShrunk, kNarrowed, kEnlarged };

/// A node of the grid, or the cell whose low corner it is.
using GridNode = std::array<int, 2>;

/// The side of a cell that leads from `start` to the next node along `axis`.
struct GridEdge {
  GridNode start;
  int axis;

  GridNode End() const { return {start[kU] + (axis == kU), start[kV] + (axis == kV)}; }
};

/// The silhouette function of one face at the crossings of evenly spread isolines. It serves face after face.
class IsolineGrid {
 public:
  /// The sides of one cell on which the sign changes, counter-clockwise from the bottom.
  struct Crossings {
    std::array<GridEdge, 4> edges;
    int count = 0;
  };

  /// Samples the face; false when that shows no silhouette. Where the grid is narrowed, it adds chains along its sides.
  bool EvaluateGrid(FaceSilhouettes& found);

  Crossings CellCrossings(const GridNode& cell) const;
  /// Where the silhouette crosses the edge. Without a sign change on the edge, the end at which the sampled value is
  /// zero, or else the edge's middle. Before any face is sampled the grid has no parameters, and this raises the
  /// internal error.
  NOXMABSurParam RootOnGridEdge(const GridEdge& edge) const;
  /// The sampled value, whose sign is kept where the true value is near zero.
  double ValueAt(const GridNode& node) const { return values_[IndexOf(node)]; }

  NOXMABSurParam ParamAt(const GridNode& node) const {
    return {node[kU] / (counts_[kU] - 1.0), node[kV] / (counts_[kV] - 1.0), isolineBox_};
  }
  bool IsInner(const GridNode& node) const { return IsInner(node, kU) && IsInner(node, kV); }
  /// Numbers the edges from 0 to below `CodeCount`.
  int CodeOf(const GridEdge& edge) const { return 2 * IndexOf(edge.start) + edge.axis; }
  int CodeCount() const { return 2 * NodeCount(); }

  const IsolineCounts& Counts() const { return counts_; }
  /// Where silhouettes are sought: the face's parameter box, less a margin at its poles or where it is narrowed.
  const NOXMABSurLimits& Box() const { return box_; }
  GridState State() const { return state_; }
  /// Whether moving the grid left as many nodes on the silhouette as before.
  bool IsNotImproved() const { return isNotImproved_; }

 private:
  struct Pass;

  int NodeCount() const { return counts_[kU] * counts_[kV]; }
  int IndexOf(const GridNode& node) const { return node[kV] * counts_[kU] + node[kU]; }
  bool IsInner(const GridNode& node, int axis) const { return node[axis] > 0 && node[axis] < counts_[axis] - 1; }

  void SetUpGridBox();
  bool SampleUntilUsable(FaceSilhouettes& found, const NOXMABSurLimits& box);
  Pass SampleOver(const NOXMABSurLimits& box);
  bool LiesOnCollapsedSide(const NOXMABMathGridOfPoints& points, const GridNode& node) const;
  double ValueBeside(const GridNode& node, double ownValue) const;
  int CountFlatColumns() const;

  void ShrinkOrEnlarge(const Pass& last);
  bool ShouldEnlarge(const Pass& last) const;
  bool MissesTheFace() const;
  void Narrow(FaceSilhouettes& found, const Pass& last);

  NOXcHface* face_ = nullptr;
  IsolineCounts counts_{};
  NOXMABSurLimits box_;
  NOXMABSurLimits isolineBox_;
  std::vector<double> values_;
  double threshold_ = kDotTolerance;  ///< Below this a value counts as zero.
  GridState state_ = GridState::kFirst;
  bool isNotImproved_ = false;
};

// In the header, since the chains ask it of every cell.
inline IsolineGrid::Crossings IsolineGrid::CellCrossings(const GridNode& cell) const {
  const auto [i, j] = cell;
  // Each corner's value is read once, and each side's ends in the same order as before.
  const double lowLow = ValueAt(cell);
  const double highLow = ValueAt({i + 1, j});
  const double lowHigh = ValueAt({i, j + 1});
  const double highHigh = ValueAt({i + 1, j + 1});
  Crossings crossings;
  const auto add = [&](const GridEdge& edge, double start, double end) {
    if (start * end < 0) crossings.edges[crossings.count++] = edge;
  };
  add({cell, kU}, lowLow, highLow);
  add({{i + 1, j}, kV}, highLow, highHigh);
  add({{i, j + 1}, kU}, lowHigh, highHigh);
  add({cell, kV}, lowLow, lowHigh);
  return crossings;
}
