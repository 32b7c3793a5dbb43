#pragma once

#include <vector>

#include "host/topology/edge.h"

/// The curve of a coedge as a function of the coedge's parameter, bent just enough to end exactly at two given points.
/// Paths that end at one vertex have pcurves that meet, however far the edges' curves miss it.
class CoedgePath {
 public:
  /// The coedge's edge has a curve.
  CoedgePath(const COEDGE& coedge, const NOXposition& start, const NOXposition& end);

  const NOXinterval& range() const { return range_; }
  curve_type type() const { return curve_->type(); }
  /// The most by which it departs from the curve.
  double bend() const { return bend_; }

  NOXposition position(double t) const { return curve_->eval_position(sign_ * t) + (offset_ + t * drift_); }
  /// With the first derivative.
  curve_point eval(double t) const;

  /// Ascending parameters from one end of `over` to the other, between which the path bends little.
  std::vector<double> sample_params(const NOXinterval& over) const;

 private:
  curve_ptr curve_;
  int sign_;
  NOXinterval range_;
  NOXvector offset_;
  NOXvector drift_;
  double bend_;
};
