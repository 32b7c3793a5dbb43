#pragma once

#include "host/pcurves/coedge_path.h"
#include "host/pcurves/face_chart.h"

/// The parameters of the foot of `point`, in the period nearest to `guess`. Unlike `surface::param_near` it may step
/// a little over the border of a spline, as an edge with a gap does.
NOXpar_pos find_foot(const surface& shape, const NOXposition& point, const NOXpar_pos& guess);

/// The poles at which a path starts and ends, or null.
struct PathPoles {
  const Pole* start;
  const Pole* end;
};

/// The exact track of a path on any surface: each evaluation inverts the surface. A table of points along the track
/// says in which period the answer lies, and where to search for it.
class InvertedShape final : public pcurve_shape {
 public:
  /// `seed` is any point of the track well inside its range. Raises `kBadGeometry` for a path that cannot be followed.
  InvertedShape(const FaceChart& chart, CoedgePath path, const PathPoles& poles, const pcurve_point& seed);

  NOXpar_pos position(double t) const override;
  pcurve_point eval(double t) const override;
  std::vector<pcurve_point> sketch(const NOXinterval& range) const override;

 private:
  void follow(const FaceChart& chart, double end, const Pole* pole);
  void advance_to(const FaceChart& chart, double t);
  pcurve_point guide_at(double t) const;
  NOXpar_pos foot_from_guide(const NOXposition& point, const NOXpar_pos& guess) const;

  surface_ptr surface_;
  CoedgePath path_;
  /// Beyond this many the track is not followed: it winds through the parameter plane far beyond what its path needs.
  std::size_t mostGuidePoints_;
  std::vector<pcurve_point> guide_;
  /// Outside this the path is too near a pole for the surface to be inverted, and the guide is the answer.
  NOXinterval invertible_ = NOXinterval::infinite();
};
