#pragma once

#include <optional>
#include <span>

#include "hlr/framework/geometry/arc_reference.h"
#include "hlr/framework/geometry/hermite.h"
#include "hlr/framework/geometry/pcurve.h"

/// A pcurve through given points. Its first and last arcs are straight; an inner arc is the cubic that leaves along the
/// chord before it and arrives along the chord after it, so the direction jumps at the points.
class NOXMABHLRPCurveDisc : public NOXMABHLRPCurve {
 public:
  /// Borrows `uv`: the global u and v of the first point, then of the second, and so on. Evaluating needs two points,
  /// and `EvalPoint` a surface.
  NOXMABHLRPCurveDisc(int id, std::span<const double> uv, NOXMABHLRContainer* container,
                      const NOXMABHLRSurface* surface);

  const NOXMABCrvParamReference* GetParamRef() const override { return &reference_; }
  NOXMABCrvLimits GetLimits() const override { return reference_.GetAllArcs(); }
  /// Whether every point is within 0.001 of the first in that coordinate. The first answer is kept.
  bool IsUConstant() const override;
  bool IsVConstant() const override;
  NOXMABSurParam EvalPoint(const NOXMABCrvParam& t) const override;
  NOXMABMath2DVector EvalFirstDerivative(const NOXMABCrvParam& t) const override;

  int GetPointCount() const { return static_cast<int>(uv_.size() / 2); }

 private:
  NOXMABMath2DPoint Point(int index) const { return {uv_[2 * index], uv_[2 * index + 1]}; }
  NOXMABMath2DVector Chord(int arc) const { return Point(arc + 1) - Point(arc); }
  HermiteArc<NOXMABMath2DPoint, NOXMABMath2DVector> Cubic(int innerArc) const {
    return {Point(innerArc), Point(innerArc + 1), Chord(innerArc - 1), Chord(innerArc + 1)};
  }
  bool IsInnerArc(int arc) const { return arc > 0 && arc < reference_.GetLastArc(); }
  bool IsConstant(int coordinate) const;

  NOXMABHLRCrvParamRef reference_;
  std::span<const double> uv_;
  const NOXMABSurParamReference* surfaceReference_;
  mutable std::optional<bool> isConstant_[2];
};
