#pragma once

#include <memory>
#include <vector>

#include "host/math/parameters.h"

/// A point of a pcurve, with the derivative there.
struct pcurve_point {
  double t = 0;
  NOXpar_pos position;
  NOXpar_vec derivative;
};

/// The part of a pcurve that is not linear in its parameter.
class pcurve_shape {
 public:
  virtual ~pcurve_shape() = default;

  virtual NOXpar_pos position(double t) const = 0;
  virtual pcurve_point eval(double t) const = 0;
  /// Points over `range`, its ends included, so close that a cubic between two neighbours follows the shape well.
  virtual std::vector<pcurve_point> sketch(const NOXinterval& range) const = 0;
};

/// The track of a coedge in the parameter plane of its face's surface, as a function of the coedge's parameter:
/// origin + t slope + shape(t). It is continuous: it runs on past the end of a period. Copies share the shape.
class pcurve {
 public:
  /// Has an empty range.
  pcurve() = default;
  /// Runs evenly from `start` to `end`; with a shape, that much is added to it.
  pcurve(const NOXinterval& range, const NOXpar_pos& start, const NOXpar_pos& end,
         std::shared_ptr<const pcurve_shape> shape = nullptr);

  NOXpar_pos eval_position(double t) const {
    const NOXpar_vec linear = origin_ + t * slope_;
    return (shape_ ? shape_->position(t) : NOXpar_pos()) + linear;
  }
  NOXpar_vec eval_deriv(double t) const { return shape_ ? shape_->eval(t).derivative + slope_ : slope_; }

  const NOXinterval& param_range() const { return range_; }
  NOXpar_pos start() const { return eval_position(range_.start_pt()); }
  NOXpar_pos end() const { return eval_position(range_.end_pt()); }
  bool is_linear() const { return shape_ == nullptr; }

  /// The same track, moved in the parameter plane.
  pcurve shifted(const NOXpar_vec& shift) const;
  /// The same track over a part of its range.
  pcurve restricted(const NOXinterval& range) const;

  /// The smallest box round the track.
  NOXpar_box bound() const;
  /// The parameters inside the range, ascending, at which a coordinate turns back.
  std::vector<double> turning_params(par_axis axis) const;
  /// Where in `span`, over which the coordinate is monotonic, it takes `value`.
  double param_at(par_axis axis, double value, const NOXinterval& span) const;
  /// The area that the line from `centre` to the track sweeps, positive when anticlockwise. Good to about 1e-4.
  double swept_area(const NOXpar_pos& centre) const;

 private:
  std::vector<pcurve_point> sketch() const;

  NOXinterval range_;
  NOXpar_vec slope_;
  NOXpar_vec origin_;
  std::shared_ptr<const pcurve_shape> shape_;
};
