/*
 * Chooses sample counts for a region's parameter box, evaluates the surface on that grid and keeps
 * the points as seen in the view. The constructor turns away thin boxes, then takes the counts
 * stored on the region or has ChooseCounts work them out and stores them. Sample then fills the
 * positions and the cell size together, and ParamAt and CellOf depend on what it sets, so they
 * need a grid that is not empty.
 */
#include "hlr/motor/classify/sample_grid.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "hlr/motor/view/view.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"

namespace {

constexpr int kUsualCount = 12;
constexpr int kSmallestCount = 4;
// Two samples bound a single cell, which is enough where the surface runs straight.
constexpr int kLinearCount = 2;
constexpr int kLongRow = 5;  ///< Patches in a row, beyond which the row gets the usual count.
constexpr int kSamplesPerPatch = 3;
constexpr int kSmallestEdgeCount = 50;
constexpr double kShareOfCellArea = 0.125;

struct Counts {
  int u;
  int v;
};

NOXMABMath2DVector ExtentOf(const NOXMABSurLimits& box) {
  return box.IsEmpty() ? NOXMABMath2DVector() : box.GetHigh().Difference(box.GetLow());
}

/// The usual count shortened by `shorter / longer`, at most 1. A share that cannot be formed, as 0 / 0, leaves it
/// whole.
int ShareOfUsualCount(double shorter, double longer) {
  // The product is cut to a whole number and then raised to the minimum: a share of 0.7 gives 8,
  // and 0.25 gives 3 and so 4.
  const double share = shorter / longer;
  return std::isfinite(share) ? std::max(kSmallestCount, static_cast<int>(kUsualCount * share)) : kUsualCount;
}

/// The usual count runs along the direction that is longer in space, as measured in parametric tolerances.
Counts CountsByExtent(const NOXcSface& region) {
  const NOXcHface& face = *region.face;
  const NOXMABMath2DVector extent = ExtentOf(region.paramBox);
  // Dividing by the parametric tolerance and multiplying by the spatial one turns a parameter
  // extent into a length. With Tol 0.01 and both parametric tolerances 0.001, extents of 2 and 4
  // become 20 and 40, and the counts 6 and 12.
  const double lengthU = extent.x * Tol() / face.uTolerance;
  const double lengthV = extent.y * Tol() / face.vTolerance;
  if (lengthU <= lengthV) return {ShareOfUsualCount(lengthU, lengthV), kUsualCount};
  return {kUsualCount, ShareOfUsualCount(lengthV, lengthU)};
}

/// The most points with which an edge of the outer loop is drawn, and at least the smallest edge count. Nothing when
/// the outer loop has no cosedges.
std::optional<int> CountFromEdges(const NOXcSface& region) {
  if (!region.firstLoop || !region.firstLoop->firstCosedge) return std::nullopt;
  int count = kSmallestEdgeCount;
  for (const NOXcCosedge& cosedge : region.firstLoop->Cosedges()) {
    const NOXcSedge& stretch = *cosedge.stretch;
    if (!stretch.owner || stretch.IsSilhouette()) continue;
    const NOXMABHLRCurve& curve = *stretch.owner->Curve();
    const NOXMABCrvLimits limits = curve.GetLimits();
    // A stretch may be only part of its edge and gets that part of the points: half of an edge
    // drawn with 200 counts as 100.
    const double share =
        ParamDistance(stretch.endParam, stretch.startParam) / ParamDistance(limits.GetHigh(), limits.GetLow());
    count = std::max(count, static_cast<int>(share * curve.GetDiscretisationCount()));
  }
  return count;
}

// The rules run from general to special and later ones override earlier ones, so their order
// matters.
std::optional<Counts> ChooseCounts(const NOXcSface& region) {
  Counts counts = CountsByExtent(region);
  const PatchCounts patches = PatchCounts::Of(region.paramBox);
  // A row of 6 patches gets the full 12 samples even where its extent asked for fewer; a row of 5
  // does not.
  if (patches.u == 1 && patches.v > kLongRow) {
    counts.v = kUsualCount;
  } else if (patches.v == 1 && patches.u > kLongRow) {
    counts.u = kUsualCount;
  }
  const NOXcHface& face = *region.face;
  if (face.IsLinearInU()) counts = {kLinearCount, kUsualCount};
  // Where the surface is linear both ways, this second assignment wins and leaves 12 by 2.
  if (face.IsLinearInV()) counts = {kUsualCount, kLinearCount};
  if (!face.IsStripGrid()) return counts;

  // Only raises counts: 4 by 12 over 1 by 8 patches becomes 4 by 24.
  counts = {std::max(counts.u, kSamplesPerPatch * patches.u), std::max(counts.v, kSamplesPerPatch * patches.v)};
  if (patches.u != 1 || patches.v != 1) return counts;
  // One patch drawn as a strip: the longer direction follows its edges.
  const std::optional<int> fromEdges = CountFromEdges(region);
  if (!fromEdges) return std::nullopt;
  // Only the direction that already has more samples is raised, and equal counts stay as they are.
  // With 12 by 4 and 80 from the edges, the result is 80 by 4.
  if (counts.v < counts.u && counts.u < *fromEdges) {
    counts.u = *fromEdges;
  } else if (counts.u < counts.v && counts.v < *fromEdges) {
    counts.v = *fromEdges;
  }
  return counts;
}

}  // namespace

SampleGrid::SampleGrid(NOXcSface& region) : region_(region) {
  const NOXMABMath2DVector extent = ExtentOf(region.paramBox);
  if (extent.x < region.face->uTolerance || extent.y < region.face->vTolerance) {
    // Clears counts stored earlier too, so they are chosen anew if the box later grows.
    region.sampleCountU = region.sampleCountV = 0;
    return;
  }
  // Two zeros mean that no counts have been chosen yet.
  if (region.sampleCountU == 0 && region.sampleCountV == 0) {
    const std::optional<Counts> counts = ChooseCounts(region);
    // The grid stays empty and the region's counts stay zero, so the next grid built for it tries
    // again.
    if (!counts) return;
    region.sampleCountU = static_cast<std::uint16_t>(counts->u);
    region.sampleCountV = static_cast<std::uint16_t>(counts->v);
  }
  Sample(region.sampleCountU, region.sampleCountV);
}

void SampleGrid::Sample(int countU, int countV) {
  countU_ = countU;
  countV_ = countV;
  NOXMABSurEvalResult& result = SharedSurfaceEval();
  region_.face->Surface().EvalGrid(region_.paramBox, kSurPoint, countU_, countV_, result);
  const NOXMABMathGridOfPoints& points = result.GetPointGrid();
  inView_.resize(points.GetPointCount());
  // ViewAt reads index i * countV_ + j, so the points must come with v running fastest.
  for (int k = 0; k < points.GetPointCount(); ++k) inView_[k] = Flat(TheView().Project(points.GetPoint(k)));

  const NOXMABMath2DVector extent = ExtentOf(region_.paramBox);
  // There is one cell fewer than samples: 12 samples over an extent of 22 make 11 cells of width
  // 2.
  cellSize_ = {extent.x / (countU_ - 1), extent.y / (countV_ - 1)};
  minimumArea_ = cellSize_.x * cellSize_.y * kShareOfCellArea;
}

NOXMABSurParam SampleGrid::ParamAt(double i, double j) const {
  return {i / (countU_ - 1), j / (countV_ - 1), region_.paramBox};
}

// The high edge of the box falls one past the last cell: with 12 samples and cells of width 2, an
// offset of 22 gives 11, while the last cell is 10. Offsets less than one cell below the low
// corner are cut to 0.
std::pair<int, int> SampleGrid::CellOf(const NOXMABSurParam& uv) const {
  const NOXMABMath2DVector offset = uv.Difference(region_.paramBox.GetLow());
  return {static_cast<int>(offset.x / cellSize_.x), static_cast<int>(offset.y / cellSize_.y)};
}
