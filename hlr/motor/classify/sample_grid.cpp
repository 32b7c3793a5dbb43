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
constexpr double kLargestCount = 4096;

constexpr double kSharpTurnCosine = 0.8;
constexpr int kFineCount = 96;
constexpr std::size_t kManySamples = 2000;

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

/// Even samples of a coil can all fall on one side of it, but the pieces of its edges follow every turn.
int MostPiecesOfOneStretch(const NOXcSface& region) {
  int most = 0;
  for (const NOXcCosedge& cosedge : region.firstLoop->Cosedges())
    most = std::max(most, cosedge.stretch->Pieces().Count());
  return most;
}

Counts CountsByLength(const NOXcSface& region) {
  const NOXcHface& face = *region.face;
  if (face.IsLinearInV()) return {kUsualCount, kLinearCount};
  if (face.IsLinearInU()) return {kLinearCount, kUsualCount};

  const NOXMABMath2DVector extent = ExtentOf(region.paramBox);
  const double lengthU = extent.x / face.uTolerance;
  const double lengthV = extent.y / face.vTolerance;
  const auto countFor = [&](double length) {
    if (length >= std::max(lengthU, lengthV)) return std::max(kUsualCount, MostPiecesOfOneStretch(region) / 2);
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

  for (Counts counts = ChooseCounts(region); counts.u != countU_ || counts.v != countV_;) {
    countU_ = counts.u;
    countV_ = counts.v;
    Sample();
    if (nodes_.size() > kManySamples) break;
    if (countU_ < kFineCount && TurnsSharply(1, 0)) counts.u *= 2;
    if (countV_ < kFineCount && TurnsSharply(0, 1)) counts.v *= 2;
  }
  cellSize_ = {extent.x / (countU_ - 1), extent.y / (countV_ - 1)};
  MakeCells();
}

void SampleGrid::Sample() {
  NOXMABSurEvalResult& result = SharedSurfaceEval();
  region_.face->Surface().EvalGrid(region_.paramBox, kSurPoint | kSurNormal, countU_, countV_, result);
  const NOXMABMathGridOfPoints& points = result.GetPointGrid();
  const NOXMABMathGridOfVectors& normals = result.GetNormalGrid();
  const int towardsRegion = region_.face->NormalSign() * region_.facing;

  nodes_.resize(points.GetPointCount());
  for (int k = 0; k < points.GetPointCount(); ++k) {
    const NOXMABMathPoint point = points.GetPoint(k);
    const bool facesLikeRegion = towardsRegion * Dot(normals.GetVector(k), TheView().DirectionAt(point)) > 0;
    nodes_[k] = {point, TheView().Project(point), facesLikeRegion};
  }
}

bool SampleGrid::TurnsSharply(int di, int dj) const {
  for (int i = di; i + di < countU_; ++i) {
    for (int j = dj; j + dj < countV_; ++j) {
      const NOXMABMathVector before = NodeAt(i, j).point - NodeAt(i - di, j - dj).point;
      const NOXMABMathVector after = NodeAt(i + di, j + dj).point - NodeAt(i, j).point;
      const double lengths = std::sqrt(before.SquareNorm() * after.SquareNorm());
      if (lengths > Square(Tol10()) && Dot(before, after) < kSharpTurnCosine * lengths) return true;
    }
  }
  return false;
}

/// Twice what a parabola through three samples would stray from its chords in the view.
double SampleGrid::BulgeAt(int i, int j, int di, int dj) const {
  if (countU_ <= 2 * di || countV_ <= 2 * dj) return 0;
  i = std::clamp(i, di, countU_ - 1 - di);
  j = std::clamp(j, dj, countV_ - 1 - dj);
  const NOXMABMathVector offset =
      NodeAt(i, j).inView - Middle(NodeAt(i - di, j - dj).inView, NodeAt(i + di, j + dj).inView);
  return std::max({std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)}) / 2;
}

void SampleGrid::MakeCells() {
  for (int i = 0; i + 1 < countU_; ++i) {
    for (int j = 0; j + 1 < countV_; ++j) {
      if (!FacesLikeRegion(i, j) && !FacesLikeRegion(i + 1, j) && !FacesLikeRegion(i, j + 1) &&
          !FacesLikeRegion(i + 1, j + 1)) {
        continue;
      }
      NOXMABMathBoxf box(NodeAt(i, j).inView, NodeAt(i + 1, j + 1).inView);
      box.AddBox({NodeAt(i + 1, j).inView, NodeAt(i, j + 1).inView});
      const auto bulge = [&](int di, int dj) { return std::max(BulgeAt(i, j, di, dj), BulgeAt(i + 1, j + 1, di, dj)); };
      const NOXMABMathVector margin = (bulge(1, 0) + bulge(0, 1) + Tol10()) * NOXMABMathVector(1, 1, 1);
      cells_.push_back({i, j, {box.low - margin, box.high + margin}});
    }
  }
}

bool SampleGrid::IsInCell(const NOXMABSurParam& uv, const Cell& cell) const {
  const NOXMABMath2DVector offset = uv.Difference(ParamAt(cell.i + 0.5, cell.j + 0.5));
  return std::abs(offset.x) <= cellSize_.x / 2 && std::abs(offset.y) <= cellSize_.y / 2;
}
