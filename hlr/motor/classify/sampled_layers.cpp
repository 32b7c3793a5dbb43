#include "hlr/motor/classify/sampled_layers.h"

#include <algorithm>
#include <array>

#include "hlr/motor/records/trace.h"
#include "hlr/motor/solvers/shooting.h"

namespace {

constexpr int kDeepestRecursion = 8;
constexpr double kSmallestShareOfCell = 0.125;
constexpr double kNearMiss = 3.0;  ///< As a sum of barycentric coordinates.
constexpr double kGrazingCosine = 0.001;
constexpr double kSteepCosine = 0.5;
constexpr std::size_t kMostKnownLayers = 20;

/// A point of the surface on the line of sight.
struct Hit {
  NOXMABSurParam uv;
  double depth;
  bool wasShot;
};

using Triangle = std::array<SurfaceSample, 3>;

/// Finds the points of the surface that coincide with one point in the view.
class HitFinder {
 public:
  HitFinder(const SampleGrid& grid, const ViewRecord& point)
      : region_(grid.Region()),
        surface_(region_.face->Surface()),
        point_(point),
        smallestArea_(kSmallestShareOfCell * grid.CellSize().x * grid.CellSize().y) {}

  std::optional<Hit> LocateRecursively(const Triangle& triangle, int level) {
    if (level >= kDeepestRecursion) {
      Trace(TraceTopic::kPointLocation, 2,
            " too many recursions to determine the position of a point in relation to the face ");
      return std::nullopt;
    }
    const auto estimate = Interpolate(triangle);
    if (!estimate) return std::nullopt;
    if (level == 0) ++located;

    const NOXMABMathPoint inView = InView(*estimate);
    const double miss = MissOf(inView);
    if (miss < Tol10()) return Hit{*estimate, inView.z, false};
    if (const auto shot = Shoot(*estimate); shot && MissOf(InView(shot->uv)) <= miss) return shot;

    const double depthGap = std::abs(inView.z - point_.inView.z);
    const double share = depthGap / 2 < miss ? 0.01 * depthGap / miss : 1;
    return std::abs(DoubleArea(triangle)) >= share * smallestArea_ ? LocateInThirds(triangle, level + 1) : std::nullopt;
  }

  std::optional<Hit> Shoot(const NOXMABSurParam& start) const {
    const NOXMABSurLimits& box = region_.paramBox;
    NOXcShootingPtSurf system(point_.point, surface_, TheView().FrameAt(point_.point), Tol10());
    const auto root = system.Solve(start.GetParams(), {box.GetUMin(), box.GetVMin()}, {box.GetUMax(), box.GetVMax()});
    if (!root) return std::nullopt;
    const NOXMABSurParam uv(*root, start.GetReference());
    return Hit{uv, InView(uv).z, true};
  }

  /// Where the face grazes the view, a hit may be the point's own edge found again a little further on.
  void SnapToOwnEdge(Hit& hit) const {
    const NOXMABMathVector toEye = TheView().DirectionAt(point_.point);
    if (std::abs(Dot(surface_.EvalNormal(hit.uv), toEye)) > kSteepCosine) return;

    const NOXMABSurParam own = region_.ParamOnEdgeAt(*point_.stretch, point_.globalParam);
    const auto squareMissAt = [&](double ratio) {
      return Cross(surface_.EvalPoint(ParamBetween(ratio, hit.uv, own)) - point_.point, toEye).SquareNorm();
    };
    const double limit = 2 * squareMissAt(0);
    for (const double ratio : {0.25, 0.5, 0.75, 1.0}) {
      if (squareMissAt(ratio) > limit) return;
    }
    hit.uv = own;
    hit.depth = point_.inView.z;
  }

  int located = 0;
  std::optional<NOXMABSurParam> nearestMiss;

 private:
  static double DoubleArea(const Triangle& triangle) {
    return Cross(triangle[1].inView - triangle[0].inView, triangle[2].inView - triangle[0].inView);
  }

  NOXMABMathPoint InView(const NOXMABSurParam& uv) const { return TheView().Project(surface_.EvalPoint(uv)); }
  double MissOf(const NOXMABMathPoint& inView) const { return Flat(inView).DistanceTo(Flat(point_.inView)); }

  /// A first guess at the point's parameter; nothing when the triangle does not cover the point.
  std::optional<NOXMABSurParam> Interpolate(const Triangle& triangle) {
    const auto& [a, b, c] = triangle;
    const double area = DoubleArea(triangle);
    if (std::abs(area) <= kMathTolerance) return a.uv;

    const NOXMABMath2DVector offset = Flat(point_.inView) - a.inView;
    const double s = Cross(offset, c.inView - a.inView) / area;
    const double t = Cross(b.inView - a.inView, offset) / area;
    if (s < 0 || t < 0 || s + t >= kNearMiss) return std::nullopt;

    const NOXMABSurParam uv = ParamBetween(t, ParamBetween(s, a.uv, b.uv), c.uv);
    if (s + t <= 1) return uv;
    if (s + t < nearestMissSum_) {
      nearestMissSum_ = s + t;
      nearestMiss = uv;
    }
    return std::nullopt;
  }

  std::optional<Hit> LocateInThirds(const Triangle& triangle, int level) {
    const NOXMABSurParam uv = ParamBetween(0.333333, ParamBetween(0.5, triangle[0].uv, triangle[1].uv), triangle[2].uv);
    const SurfaceSample centroid{uv, Flat(InView(uv))};
    for (int k = 0; k < 3; ++k) {
      if (const auto hit = LocateRecursively({centroid, triangle[k], triangle[(k + 1) % 3]}, level)) return hit;
    }
    return std::nullopt;
  }

  const NOXcSface& region_;
  const NOXMABHLRSurface& surface_;
  const ViewRecord& point_;
  const double smallestArea_;
  double nearestMissSum_ = kNearMiss;
};

/// Counts the hits that are layers of the region in front of the point.
class LayerCount {
 public:
  LayerCount(const SampleGrid& grid, ViewRecord& point, double tolerance)
      : grid_(grid), region_(grid.Region()), point_(point), tolerance_(tolerance), finder_(grid, point) {
    if (!point.onLoop) return;
    known_[knownCount_++] = point.node ? region_.ParamOfEdgePoint(*point.node)
                                       : region_.ParamOnEdge(*point.stretch, point.stretch->Midpoint());
  }

  SampledLayers Run(int coverage) {
    for (int i = 0; i < grid_.CellsInU(); ++i) {
      for (int j = 0; j < grid_.CellsInV(); ++j) {
        if (CellBoxHoldsPoint(i, j)) SearchCell(i, j);
      }
    }
    if (point_.node && missedCell_ && coverage == 1 && layers_ == 0) ShootOnceMore();
    return {layers_, finder_.located};
  }

 private:
  bool CellBoxHoldsPoint(int i, int j) const {
    for (const int axis : {0, 1}) {
      const auto [low, high] = std::minmax({grid_.InView(i, j)[axis], grid_.InView(i + 1, j)[axis],
                                            grid_.InView(i + 1, j + 1)[axis], grid_.InView(i, j + 1)[axis]});
      if (point_.inView[axis] < low || point_.inView[axis] > high) return false;
    }
    return true;
  }

  void SearchCell(int i, int j) {
    const int locatedBefore = finder_.located;
    const SurfaceSample first = grid_.At(i, j);
    const SurfaceSample opposite = grid_.At(i + 1, j + 1);
    auto hit = finder_.LocateRecursively({first, grid_.At(i + 1, j), opposite}, 0);
    if (const auto other = finder_.LocateRecursively({first, opposite, grid_.At(i, j + 1)}, 0)) hit = other;

    if (hit) {
      if (point_.stretch && point_.onLoop) finder_.SnapToOwnEdge(*hit);
      Weigh(*hit);
    } else if (finder_.located == locatedBefore) {
      missedCell_ = grid_.ParamAt(i + 0.5, j + 0.5);
    }
  }

  void Weigh(const Hit& hit) {
    const double lead = hit.depth - point_.inView.z;
    if (!point_.onFace && std::abs(lead) < 10 * tolerance_) {
      point_.undetermined = true;
      return;
    }
    if (lead < 1e-6 || (point_.onLoop && !IsNewLayer(hit, lead))) return;
    const bool mayBeOutside = !hit.wasShot || (point_.onFace && lead < 100 * tolerance_);
    if (!mayBeOutside || IsInRegion(hit)) ++layers_;
  }

  /// A point of the region's own outline must not count the layer on which it lies, nor any layer twice.
  bool IsNewLayer(const Hit& hit, double lead) {
    if (point_.node && lead < 1000 * tolerance_) return false;
    const auto isSame = [&](const NOXMABSurParam& known) { return IsSameLayer(known, hit.uv); };
    if (std::any_of(known_.begin(), known_.begin() + knownCount_, isSame)) return false;
    if (knownCount_ < kMostKnownLayers) known_[knownCount_++] = hit.uv;
    return true;
  }

  /// For a node: within a tenth of a cell. For the point of a stretch: in neighbouring cells.
  bool IsSameLayer(const NOXMABSurParam& a, const NOXMABSurParam& b) const {
    const NOXMABSurParam low = region_.paramBox.GetLow();
    for (const int axis : {0, 1}) {
      const double inA = a.Difference(low)[axis] / grid_.CellSize()[axis];
      const double inB = b.Difference(low)[axis] / grid_.CellSize()[axis];
      if (point_.node ? std::abs(inA - inB) >= 0.1 : std::abs(std::trunc(inA) - std::trunc(inB)) > 1) return false;
    }
    return true;
  }

  bool IsInRegion(const Hit& hit) const { return region_.ClassifyPoint(hit.uv) == Containment::kInside; }

  /// The outline covers the point, yet it fell between the triangles.
  void ShootOnceMore() {
    const auto start = point_.onFace ? finder_.nearestMiss : missedCell_;
    const auto hit = start ? finder_.Shoot(*start) : std::nullopt;
    if (!hit) return;
    const double lead = hit->depth - point_.inView.z;
    if (!point_.onFace && std::abs(lead) < 10 * tolerance_) point_.undetermined = true;
    if (lead <= 100 * tolerance_) return;
    const bool counts = point_.onFace ? HidesOwnEdge(*hit, lead) : !region_.face->hasBreakPoints || IsInRegion(*hit);
    if (counts) layers_ = 1;
  }

  bool HidesOwnEdge(const Hit& hit, double lead) const {
    const double margin = 1000 * tolerance_ * (!point_.onOwnSilhouette ? 1 : point_.node->IsCusp() ? 100 : 10);
    if (lead < 10 * margin && std::abs(region_.face->SilhouetteFunction(hit.uv)) < kGrazingCosine) return false;
    return lead > margin && IsInRegion(hit);
  }

  const SampleGrid& grid_;
  const NOXcSface& region_;
  ViewRecord& point_;
  const double tolerance_;
  HitFinder finder_;
  int layers_ = 0;
  std::optional<NOXMABSurParam> missedCell_;
  std::array<NOXMABSurParam, kMostKnownLayers> known_;
  std::size_t knownCount_ = 0;
};

}  // namespace

SampledLayers Classify(const SampleGrid& grid, ViewRecord& point, int coverage, double tolerance) {
  return grid.CellsInU() > 0 ? LayerCount(grid, point, tolerance).Run(coverage) : SampledLayers();
}
