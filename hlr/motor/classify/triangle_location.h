#pragma once

#include <array>
#include <optional>

#include "hlr/motor/classify/sample_grid.h"
#include "hlr/motor/classify/view_record.h"

/// A corner of a sample triangle: a parameter of the surface and where it lies in the view.
struct SurfaceSample {
  NOXMABSurParam uv;
  NOXMABMath2DPoint inView;
};
using SampleTriangle = std::array<SurfaceSample, 3>;

/// Where the line of sight through `point` meets the region's surface, to within `Tol10` across the view: Newton's
/// iteration from `start`, kept within the region's parameter box. A kernel error that the surface raises, and an
/// interruption that is pending, are raised again once the error frame is closed.
std::optional<NOXMABSurParam> ShootAlongSight(const NOXcSface& region, const NOXMABMathPoint& point,
                                              const NOXMABSurParam& start);

/// Finds the surface point in front of or behind one point by locating it in the sample triangles of a grid. It
/// remembers, over all triangles, the nearest miss.
class TriangleLocator {
 public:
  struct Location {
    NOXMABSurParam uv;
    double depth;  ///< Of the surface point, by the perturbed projection; grows towards the eye.
  };
  struct Answer {
    std::optional<Location> accepted;  ///< A surface point whose projection lies within `Tol10` of the point's.
    bool found = false;                ///< The point lies in the triangle, whether or not it was accepted.
  };

  /// The nearest miss starts at the middle of the region's parameter box, a very long way off.
  TriangleLocator(const SampleGrid& grid, const ViewRecord& point);

  /// Subdivides the triangle about the point until a surface point is accepted, or the triangles grow too small for
  /// the depths at hand, or eight levels are reached. A point on a side lies in the triangle.
  Answer Locate(const SampleTriangle& triangle);

  /// The parameter of the miss that lies nearest to its triangle, and how far beyond it, as the sum of the
  /// miss's two barycentric coordinates.
  const NOXMABSurParam& NearestMiss() const { return nearestMiss_; }
  double NearestMissDistance() const { return nearestMissDistance_; }

 private:
  std::optional<Location> LocateRecursively(const SampleTriangle& triangle, int level, bool& found);
  std::optional<Location> Shoot(const NOXMABSurParam& start, double miss);
  std::optional<Location> Subdivide(const SampleTriangle& triangle, double twiceArea, double miss, double depthGap,
                                    int level);
  void NoteMiss(const SampleTriangle& triangle, double s, double t);

  NOXMABMathPoint InView(const NOXMABSurParam& uv) const;
  double MissOf(const NOXMABMathPoint& inView) const { return Flat(inView).DistanceTo(Flat(point_.inView)); }

  const SampleGrid& grid_;
  const ViewRecord& point_;
  NOXMABSurParam nearestMiss_;
  double nearestMissDistance_;
};
