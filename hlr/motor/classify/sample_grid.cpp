#include "hlr/motor/classify/sample_grid.h"

#include <algorithm>

#include "hlr/motor/view/view.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"

namespace {

constexpr int kUsualCount = 12;
constexpr int kSmallestCount = 4;
constexpr int kLinearCount = 2;
constexpr int kLongRow = 5;
constexpr int kSamplesPerPatch = 3;
constexpr int kSmallestStripCount = 50;
constexpr double kLargestCount = 65535;

struct Counts {
  int u;
  int v;
};

NOXMABMath2DVector ExtentOf(const NOXMABSurLimits& box) {
  return box.IsEmpty() ? NOXMABMath2DVector() : box.GetHigh().Difference(box.GetLow());
}

/// The most points with which an edge of the outer loop is drawn.
int CountFromEdges(const NOXcSface& region) {
  double count = kSmallestStripCount;
  for (const NOXcCosedge& cosedge : region.firstLoop->Cosedges()) {
    const NOXcSedge& stretch = *cosedge.stretch;
    if (!stretch.owner || stretch.IsSilhouette()) continue;
    const NOXMABHLRCurve& curve = *stretch.owner->Curve();
    const double share =
        ParamDistance(stretch.endParam, stretch.startParam) / ParamDistance(curve.GetEndParam(), curve.GetStartParam());
    count = std::max(count, share * curve.GetDiscretisationCount());
  }
  return static_cast<int>(std::min(count, kLargestCount));
}

Counts CountsByLength(const NOXcSface& region) {
  const NOXcHface& face = *region.face;
  if (face.IsLinearInV()) return {kUsualCount, kLinearCount};
  if (face.IsLinearInU()) return {kLinearCount, kUsualCount};

  const NOXMABMath2DVector extent = ExtentOf(region.paramBox);
  const double lengthU = extent.x / face.uTolerance;
  const double lengthV = extent.y / face.vTolerance;
  const auto countFor = [&](double length) {
    return std::max(kSmallestCount, static_cast<int>(kUsualCount * (length / std::max(lengthU, lengthV))));
  };
  const PatchCounts patches = PatchCounts::Of(region.paramBox);
  return {patches.v == 1 && patches.u > kLongRow ? kUsualCount : countFor(lengthU),
          patches.u == 1 && patches.v > kLongRow ? kUsualCount : countFor(lengthV)};
}

Counts ChooseCounts(const NOXcSface& region) {
  Counts counts = CountsByLength(region);
  if (!region.face->IsStripGrid()) return counts;

  const PatchCounts patches = PatchCounts::Of(region.paramBox);
  counts = {std::max(counts.u, kSamplesPerPatch * patches.u), std::max(counts.v, kSamplesPerPatch * patches.v)};
  if (patches.u == 1 && patches.v == 1 && counts.u != counts.v) {
    int& longer = counts.u > counts.v ? counts.u : counts.v;
    longer = std::max(longer, CountFromEdges(region));
  }
  return counts;
}

}  // namespace

SampleGrid::SampleGrid(NOXcSface& region) : region_(region) {
  const NOXMABMath2DVector extent = ExtentOf(region.paramBox);
  if (extent.x < region.face->uTolerance || extent.y < region.face->vTolerance) return;
  if (region.gridSizeU == 0) {
    const Counts counts = ChooseCounts(region);
    region.gridSizeU = static_cast<std::uint16_t>(counts.u);
    region.gridSizeV = static_cast<std::uint16_t>(counts.v);
  }
  countU_ = region.gridSizeU;
  countV_ = region.gridSizeV;
  cellSize_ = {extent.x / CellsInU(), extent.y / CellsInV()};

  region.face->Surface().EvalGrid(region.paramBox, kSurPoint, countU_, countV_, SharedSurfaceEval());
  const NOXMABMathGridOfPoints& points = SharedSurfaceEval().GetPointGrid();
  inView_.reserve(points.GetPointCount());
  for (int k = 0; k < points.GetPointCount(); ++k) inView_.push_back(Flat(TheView().Project(points.GetPoint(k))));
}
