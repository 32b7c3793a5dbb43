#pragma once

#include "math/geometry/parameters/curve_limits.h"

/// The parameter reference of a curve through a row of points, with one arc from each point to the next.
/// Arcs count from 0, and the global value is the arc plus the local value.
class NOXMABHLRCrvParamRef final : public NOXMABCrvParamReference {
 public:
  explicit NOXMABHLRCrvParamRef(int pointCount) : lastArc_(pointCount - 2) {}

  double GetParam(const NOXMABLocalParam& local) const override { return local.index + local.value; }
  /// A value beyond the ends lands on the first or the last arc, with a local value outside [0, 1].
  void SetParam(double global, NOXMABLocalParam& local) const override {
    const int arc = global >= lastArc_ ? lastArc_ : global > 0 ? static_cast<int>(global) : 0;
    local = {global - arc, arc};
  }
  double Difference(const NOXMABLocalParam& a, const NOXMABLocalParam& b) const override {
    return (a.index - b.index) + (a.value - b.value);
  }

  int GetLastArc() const { return lastArc_; }
  /// From the first point to the last.
  NOXMABCrvLimits GetAllArcs() const { return {NOXMABLocalParam{0, 0}, NOXMABLocalParam{1, lastArc_}, this, false}; }
  /// `local`, or the nearer end of the curve when its arc does not exist.
  NOXMABLocalParam OnExistingArc(const NOXMABLocalParam& local) const {
    if (local.index > lastArc_) return {1, lastArc_};
    return local.index < 0 ? NOXMABLocalParam{0, 0} : local;
  }

 private:
  int lastArc_;
};
