/*
 * Finds the layers of a region's surface that lie on the line of sight through one point, and how
 * far each leads the point in view z. FindHits drops the cells whose view box rules them out and
 * sends the others to a search for flat or for folded cells. Both get starting parameters from the
 * samples, refine them in Shoot and pass the result to Keep, which drops repeats and layers turned
 * against the region. SetOwnLayer has to come before FindHits, since both the flat search and Keep
 * consult that layer.
 */
#include "hlr/motor/classify/line_of_sight.h"

#include <algorithm>

#include "hlr/motor/records/trace.h"
#include "hlr/motor/solvers/shooting.h"

namespace {

// Levels 0 to 7 are worked and level 8 gives up.
constexpr int kDeepestRecursion = 8;
constexpr double kSmallestShareOfCell = 0.125;
constexpr double kNearMiss = 0.5;  ///< Beyond a triangle, in barycentric coordinates.

/// A surface that keeps closer to the line of sight than this, for each unit of its length, only touches it.
constexpr double kGrazingSlope = 2e-4;

constexpr int kCorners[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Signed by the triangle's orientation in the view. Interpolate divides by it with its sign, so
// either orientation gives the same barycentric coordinates.
double DoubleArea(const std::array<SurfaceSample, 3>& triangle) {
  return Cross(triangle[1].inView - triangle[0].inView, triangle[2].inView - triangle[0].inView);
}

}  // namespace

LineOfSight::LineOfSight(const SampleGrid& grid, const NOXMABMathPoint& point)
    : grid_(grid),
      region_(grid.Region()),
      point_(point),
      inView_(TheView().ProjectExactly(point)),
      grazingSlope_(kGrazingSlope) {}

// The layer has lead 0 because the point itself lies on it. The slope widens the test in
// IsSameLayer, and a second call would add to it again.
void LineOfSight::SetOwnLayer(const NOXMABSurParam& uv, double slope) {
  own_ = Hit{uv, 0};
  grazingSlope_ += slope;
}

std::vector<LineOfSight::Hit> LineOfSight::FindHits(double reachBehind) {
  // The samples went through the perturbed projection, so the point must too before it is held
  // against their boxes. Leads and misses use the exact one.
  const NOXMABMathPoint amongSamples = TheView().Project(point_);
  for (const SampleGrid::Cell& cell : grid_.Cells()) {
    // View z grows towards the eye. With the point at z 10 and a reach of 2, a cell whose highest
    // z is 7.9 is skipped.
    if (!cell.box.IsInside2D(amongSamples, 0) || cell.box.high.z < amongSamples.z - reachBehind) continue;
    const auto isFlatAt = [&](const int* corner) {
      return grid_.FacesLikeRegion(cell.i + corner[0], cell.j + corner[1]);
    };
    std::all_of(std::begin(kCorners), std::end(kCorners), isFlatAt) ? SearchFlatCell(cell) : SearchFoldedCell(cell);
  }
  // The hits are moved out and the tried corners stay marked, so an object serves one search.
  return std::move(hits_);
}

/// Such a cell is met at most once.
void LineOfSight::SearchFlatCell(const SampleGrid::Cell& cell) {
  const auto isInCell = [&](const Hit& hit) { return grid_.IsInCell(hit.uv, cell); };
  // Shoot is bounded by the region's box, not by the cell, so a search begun in a neighbour may
  // already have landed here.
  if ((own_ && isInCell(*own_)) || std::any_of(hits_.begin(), hits_.end(), isInCell)) return;

  const SurfaceSample first = grid_.At(cell.i, cell.j);
  const SurfaceSample opposite = grid_.At(cell.i + 1, cell.j + 1);
  const Triangle halves[] = {{first, grid_.At(cell.i + 1, cell.j), opposite},
                             {first, opposite, grid_.At(cell.i, cell.j + 1)}};
  for (const Triangle& half : halves) {
    if (const auto hit = LocateRecursively(half, 0)) return Keep(*hit);
  }
  // The surface bulges beyond the triangles.
  if (Interpolate(halves[0], kNearMiss) || Interpolate(halves[1], kNearMiss)) {
    if (const auto hit = Shoot(grid_.ParamAt(cell.i + 0.5, cell.j + 0.5))) Keep(*hit);
  }
}

/// Across a fold the triangles say nothing. Newton's iteration stays on the side of the fold on which it starts.
void LineOfSight::SearchFoldedCell(const SampleGrid::Cell& cell) {
  for (const auto& [di, dj] : kCorners) {
    if (!grid_.FacesLikeRegion(cell.i + di, cell.j + dj)) continue;
    if (std::find(triedCorners_.begin(), triedCorners_.end(), std::pair(cell.i + di, cell.j + dj)) !=
        triedCorners_.end())
      continue;
    // Marked before shooting, so that neighbouring cells sharing the corner do not repeat a start
    // that failed.
    triedCorners_.emplace_back(cell.i + di, cell.j + dj);
    if (const auto hit = Shoot(grid_.ParamAt(cell.i + di, cell.j + dj))) Keep(*hit);
  }
}

// Solves offset = s (b - a) + t (c - a) in the view and carries s and t over to the parameters.
// For a = (0, 0), b = (4, 0), c = (0, 4) and the point (1, 2), s is 0.25 and t is 0.5. The slack
// admits points outside the triangle.
std::optional<NOXMABSurParam> LineOfSight::Interpolate(const Triangle& triangle, double slack) const {
  const auto& [a, b, c] = triangle;
  const double area = DoubleArea(triangle);
  // A triangle seen edge-on has no usable barycentric coordinates.
  if (std::abs(area) <= kMathTolerance) return std::nullopt;

  const NOXMABMath2DVector offset = Flat(inView_) - a.inView;
  const double s = Cross(offset, c.inView - a.inView) / area;
  const double t = Cross(b.inView - a.inView, offset) / area;
  if (s < -slack || t < -slack || s + t > 1 + slack) return std::nullopt;
  return a.uv.Translate(s * b.uv.Difference(a.uv) + t * c.uv.Difference(a.uv));
}

std::optional<LineOfSight::Hit> LineOfSight::LocateRecursively(const Triangle& triangle, int level) const {
  if (level >= kDeepestRecursion) {
    Trace(TraceTopic::kPointLocation, 2,
          " too many recursions to determine the position of a point in relation to the face ");
    return std::nullopt;
  }
  const auto estimate = Interpolate(triangle, 0);
  if (!estimate) return std::nullopt;
  if (const auto hit = Shoot(*estimate)) return hit;

  // The closer the depths, the finer the triangles must be to tell them apart.
  const NOXMABMathPoint inView = InView(*estimate);
  const double depthGap = std::abs(inView.z - inView_.z);
  // A miss of zero always takes the share of 1, so the division never meets it. A gap of 1 and a
  // miss of 2 give 0.005, which lets the triangles shrink 200 times further.
  const double share = depthGap / 2 < MissOf(inView) ? 0.01 * depthGap / MissOf(inView) : 1;
  if (std::abs(DoubleArea(triangle)) < share * kSmallestShareOfCell * grid_.CellArea()) return std::nullopt;

  const NOXMABSurParam uv = ParamBetween(0.333333, ParamBetween(0.5, triangle[0].uv, triangle[1].uv), triangle[2].uv);
  // Taken from the surface and not from the flat triangle, so the three smaller triangles follow
  // the bulge.
  const SurfaceSample centroid{uv, Flat(InView(uv))};
  for (int k = 0; k < 3; ++k) {
    if (const auto hit = LocateRecursively({centroid, triangle[k], triangle[(k + 1) % 3]}, level + 1)) return hit;
  }
  return std::nullopt;
}

std::optional<LineOfSight::Hit> LineOfSight::Shoot(const NOXMABSurParam& start) const {
  const NOXMABSurLimits& box = region_.paramBox;
  NOXcShootingPtSurf system(point_, region_.face->Surface(), TheView().FrameAt(point_), Tol10());
  const auto root = system.Solve(start.GetParams(), {box.GetUMin(), box.GetVMin()}, {box.GetUMax(), box.GetVMax()});
  if (!root) return std::nullopt;
  // The root is relative to the same reference as the start, which must be put back to make a full
  // parameter.
  const NOXMABSurParam uv(*root, start.GetReference());
  return Hit{uv, InView(uv).z - inView_.z};
}

void LineOfSight::Keep(const Hit& hit) {
  const auto isSame = [&](const Hit& known) { return IsSameLayer(known, hit); };
  if ((own_ && isSame(*own_)) || std::any_of(hits_.begin(), hits_.end(), isSame)) return;
  // Zero is accepted, so a hit right on a silhouette counts.
  if (region_.facing * region_.face->SilhouetteFunction(hit.uv) >= 0) hits_.push_back(hit);
}

/// Where the surface grazes the view, one layer is met all along a stretch of the line of sight.
bool LineOfSight::IsSameLayer(const Hit& a, const Hit& b) const {
  // Nearly equal leads are enough. Otherwise the surface between the hits must keep to the line of
  // sight: a gap of 5 allows a miss of 0.001 beyond the two tolerances at the basic slope.
  // Separate layers usually bulge further away in between.
  const double gap = std::abs(a.lead - b.lead);
  if (gap < 10 * Tol10()) return true;
  for (const double ratio : {0.25, 0.75, 0.5}) {
    if (MissOf(InView(ParamBetween(ratio, a.uv, b.uv))) > 2 * Tol10() + grazingSlope_ * gap) return false;
  }
  return true;
}

NOXMABMathPoint LineOfSight::InView(const NOXMABSurParam& uv) const {
  return TheView().ProjectExactly(region_.face->Surface().EvalPoint(uv));
}
