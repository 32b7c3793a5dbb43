#pragma once

#include <optional>
#include <vector>

#include "host/topology/face.h"

/// A side of the parameter range all of which is one point: a pole of a sphere, the apex of a cone.
struct Pole {
  par_axis axis;  ///< The parameter that is constant along the side.
  double value;
  bool atHighEnd;
  NOXposition point;
};

/// The parameter plane of one face: its periods, its poles, and how closely things in it can be told apart.
class FaceChart {
 public:
  /// No face's tolerance is less or more than these.
  static constexpr double kLeastTolerance = 10 * NOXresabs;
  static constexpr double kMostTolerance = 10 * NOXresfit;

  /// The face has a surface, and outlives the chart.
  explicit FaceChart(const FACE& face);

  const surface_ptr& shape() const { return shape_; }
  /// +1 when the face lies to the left of its loops in the (u, v) plane, -1 when to the right.
  int orientation() const { return sign_of(face_.sense()); }

  const NOXinterval& range(par_axis axis) const { return range_[axis]; }
  double period(par_axis axis) const { return periods_[axis]; }
  bool is_periodic() const { return periods_.du != 0 || periods_.dv != 0; }
  /// The length of the range, or 1 where it has no end: what tolerances of a parameter are fractions of.
  double scale(par_axis axis) const { return range(axis).finite() ? range(axis).length() : 1; }
  /// The whole periods that bring `from` nearest to `to`.
  NOXpar_vec periods_between(const NOXpar_pos& from, const NOXpar_pos& to) const;

  const std::vector<Pole>& poles() const { return poles_; }
  /// Each is null where there is no pole.
  const Pole* pole_at(const NOXpar_pos& uv) const;
  const Pole* pole_at(const NOXposition& point) const;
  /// +1 when a loop that skirts the pole does so towards higher values of the free parameter, else -1.
  int direction_along(const Pole& pole) const;

  /// Whether a length in model space is lost in the gaps between the face, its edges and its vertices.
  bool is_negligible(double length) const;
  /// The same for a change of one parameter at a point.
  bool is_negligible(par_axis axis, double change, const NOXpar_pos& at) const;

 private:
  void add_pole_if_singular(par_axis axis, bool atHighEnd);
  double tolerance() const;

  const FACE& face_;
  surface_ptr shape_;
  NOXpar_box range_;
  NOXpar_vec periods_;
  std::vector<Pole> poles_;
  mutable std::optional<double> tolerance_;  ///< Measured when first needed, which for most faces is never.
};
