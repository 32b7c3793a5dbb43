#include "hlr/motor/classify/triangle_location.h"

#include "hlr/motor/records/trace.h"
#include "hlr/motor/solvers/shooting.h"
#include "host/services/errors.h"

namespace {

constexpr int kDeepestRecursion = 8;
constexpr double kDegenerateArea = 1e-12;  ///< Twice the area, in the view, of a triangle that has no inside.
constexpr double kFarMiss = 1e12;
/// A third, to six places: the centroid lies a third of the way from the middle of one side to the opposite corner.
constexpr double kCentroidRatio = 0.333333;
/// Where the depths are close, the triangles must shrink further below the cell before they are given up.
constexpr double kCloseDepthShare = 0.01;

/// `a` moved towards `b` by `s`, and that towards `c` by `t`.
NOXMABSurParam Blend(const SampleTriangle& triangle, double s, double t) {
  const NOXMABSurParam towardsB(s, s, triangle[0].uv, triangle[1].uv);
  return {t, t, towardsB, triangle[2].uv};
}

}  // namespace

std::optional<NOXMABSurParam> ShootAlongSight(const NOXcSface& region, const NOXMABMathPoint& point,
                                              const NOXMABSurParam& start) {
  std::optional<NOXMABMath2DPoint> root;
  const tolm_exception caught = CatchKernelError([&] {
    const NOXMABSurLimits& box = region.paramBox;
    NOXcShootingPtSurf system(point, region.face->Surface(), TheView().FrameAt(point), Tol10());
    root = system.Solve(start.GetParams(), {box.GetUMin(), box.GetVMin()}, {box.GetUMax(), box.GetVMax()});
  });
  if (caught.error_number() != 0) throw caught;
  if (tolm_interrupted() != 0) sys_error(0);
  if (!root) return std::nullopt;
  return NOXMABSurParam(*root, start.GetReference());
}

TriangleLocator::TriangleLocator(const SampleGrid& grid, const ViewRecord& point)
    : grid_(grid), point_(point), nearestMiss_(0.5, 0.5, grid.Region().paramBox), nearestMissDistance_(kFarMiss) {}

TriangleLocator::Answer TriangleLocator::Locate(const SampleTriangle& triangle) {
  Answer answer;
  answer.accepted = LocateRecursively(triangle, 0, answer.found);
  return answer;
}

std::optional<TriangleLocator::Location> TriangleLocator::LocateRecursively(const SampleTriangle& triangle, int level,
                                                                            bool& found) {
  found = false;
  if (level >= kDeepestRecursion) {
    Trace(TraceTopic::kPointLocation, 2,
          " too many recursions to determine the position of a point in relation to the face ");
    return std::nullopt;
  }
  const auto& [a, b, c] = triangle;
  const NOXMABMath2DPoint p = Flat(point_.inView);
  const double twiceArea = Cross(b.inView - a.inView, c.inView - a.inView);
  NOXMABSurParam uv = a.uv;
  if (std::abs(twiceArea) > kDegenerateArea) {
    const double s = Cross(p - a.inView, c.inView - a.inView) / twiceArea;
    const double t = Cross(b.inView - a.inView, p - a.inView) / twiceArea;
    if (s < 0 || t < 0 || s + t > 1) {
      NoteMiss(triangle, s, t);
      return std::nullopt;
    }
    uv = Blend(triangle, s, t);
  }

  found = true;
  const NOXMABMathPoint inView = InView(uv);
  const double miss = MissOf(inView);
  if (miss < Tol10()) return Location{uv, inView.z};
  if (const auto shot = Shoot(uv, miss)) return shot;
  return Subdivide(triangle, twiceArea, miss, std::abs(inView.z - point_.inView.z), level);
}

/// Newton's iteration from an estimate, which must bring the surface point no further from the point in the view.
std::optional<TriangleLocator::Location> TriangleLocator::Shoot(const NOXMABSurParam& start, double miss) {
  const std::optional<NOXMABSurParam> root = ShootAlongSight(grid_.Region(), point_.point, start);
  if (!root) return std::nullopt;
  const NOXMABMathPoint inView = InView(*root);
  if (MissOf(inView) > miss) return std::nullopt;
  return Location{*root, inView.z};
}

/// Tries the three triangles about the centroid, each with the centroid first, so that a degenerate one answers it.
std::optional<TriangleLocator::Location> TriangleLocator::Subdivide(const SampleTriangle& triangle, double twiceArea,
                                                                    double miss, double depthGap, int level) {
  const double share = depthGap / 2 < miss ? kCloseDepthShare * depthGap / miss : 1.0;
  if (std::abs(twiceArea) < share * grid_.MinimumArea()) return std::nullopt;

  const auto& [a, b, c] = triangle;
  const NOXMABSurParam uv(kCentroidRatio, kCentroidRatio, NOXMABSurParam(0.5, 0.5, a.uv, b.uv), c.uv);
  const SurfaceSample centroid{uv, Flat(InView(uv))};
  for (const SampleTriangle& part :
       {SampleTriangle{centroid, a, b}, SampleTriangle{centroid, b, c}, SampleTriangle{centroid, c, a}}) {
    bool found = false;
    if (auto location = LocateRecursively(part, level + 1, found)) return location;
  }
  return std::nullopt;
}

void TriangleLocator::NoteMiss(const SampleTriangle& triangle, double s, double t) {
  if (s <= 0 || t <= 0 || s + t >= nearestMissDistance_) return;
  nearestMissDistance_ = s + t;
  nearestMiss_ = Blend(triangle, s, t);
}

NOXMABMathPoint TriangleLocator::InView(const NOXMABSurParam& uv) const {
  return TheView().Project(grid_.Region().face->Surface().EvalPoint(uv));
}
