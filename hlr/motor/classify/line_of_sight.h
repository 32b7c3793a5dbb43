#pragma once

#include <array>
#include <optional>
#include <vector>

#include "hlr/motor/classify/sample_grid.h"

/// Finds where the line of sight through one point meets the surface of a sample grid.
class LineOfSight {
 public:
  struct Hit {
    NOXMABSurParam uv;
    double lead;  ///< How much nearer to the eye than the point.
  };

  LineOfSight(const SampleGrid& grid, const NOXMABMathPoint& point);

  /// The point lies on the surface at `uv`, where the surface rises from the line of sight with at most this slope.
  /// The layer through it is then no hit.
  void SetOwnLayer(const NOXMABSurParam& uv, double slope);

  /// One hit for each layer that is turned the way the grid's region is, whether or not it lies within that region.
  /// Layers more than `reachBehind` behind the point may be left out.
  std::vector<Hit> FindHits(double reachBehind);

 private:
  using Triangle = std::array<SurfaceSample, 3>;

  void SearchFlatCell(const SampleGrid::Cell& cell);
  void SearchFoldedCell(const SampleGrid::Cell& cell);
  std::optional<NOXMABSurParam> Interpolate(const Triangle& triangle, double slack) const;
  std::optional<Hit> LocateRecursively(const Triangle& triangle, int level) const;
  std::optional<Hit> Shoot(const NOXMABSurParam& start) const;
  void Keep(const Hit& hit);
  bool IsSameLayer(const Hit& a, const Hit& b) const;

  NOXMABMathPoint InView(const NOXMABSurParam& uv) const;
  double MissOf(const NOXMABMathPoint& inView) const { return Flat(inView).DistanceTo(Flat(inView_)); }

  const SampleGrid& grid_;
  const NOXcSface& region_;
  NOXMABMathPoint point_;
  NOXMABMathPoint inView_;
  double grazingSlope_;
  std::optional<Hit> own_;
  std::vector<Hit> hits_;
  std::vector<std::pair<int, int>> triedCorners_;
};
