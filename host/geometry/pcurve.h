#pragma once

#include <memory>

#include "host/math/parameters.h"

class pcurve;
using pcurve_ptr = std::shared_ptr<const pcurve>;

/// The track of a coedge in the parameter plane of its face's surface, as a function of the coedge's parameter.
/// It is continuous: it runs on past the end of a period. Pcurves are immutable, and so freely shared.
class pcurve {
 public:
  virtual ~pcurve() = default;

  virtual NOXpar_pos eval_position(double t) const = 0;
  virtual NOXpar_vec eval_deriv(double t) const = 0;
  virtual NOXinterval param_range() const = 0;
  /// The box of the track over `range`.
  virtual NOXpar_box bound(const NOXinterval& range) const = 0;
  /// The same track, moved in the parameter plane.
  virtual pcurve_ptr shifted(const NOXpar_vec& shift) const = 0;
};
