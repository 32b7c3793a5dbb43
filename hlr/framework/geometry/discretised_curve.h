#pragma once

#include <span>

#include "hlr/framework/geometry/arc_reference.h"
#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/geometry/hermite.h"

/// A curve through points with given tangents, cubic between each two. With a line spec it is that line, over [0, 1].
class NOXMABHLRCurveDisc : public NOXMABHLRCurve {
 public:
  /// Borrows at least two points, in the body's own frame, and as many tangents, per unit of an arc's local value.
  NOXMABHLRCurveDisc(int id, std::span<const NOXMABMathPoint> points, std::span<const NOXMABMathVector> tangents,
                     NOXMABHLRContainer* container, const NOXMABHLRTransformation* transformation,
                     const MABHLRCurveSpec* spec);

  NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const final;
  NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam& t) const final;
  NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam& t) const final;

  NOXMABCrvLimits GetLimits() const final;
  const NOXMABCrvParamReference* GetParamRef() const final { return &reference_; }
  /// Always succeeds and ignores `limits`. On a general curve it is only as exact as half an arc.
  bool LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t, const NOXMABCrvLimits* limits) const override;
  int GetDiscretisationCount() const final { return static_cast<int>(points_.size()); }

 private:
  class Circle;

  HermiteArc<NOXMABMathPoint, NOXMABMathVector> Cubic(int arc) const {
    return {points_[arc], points_[arc + 1], tangents_[arc], tangents_[arc + 1]};
  }
  bool IsEvaluatedByAngle() const;
  NOXMABLocalParam LocateOnCircle(const NOXMABMathPoint& bodyPoint) const;
  NOXMABLocalParam LocateNearPoints(const NOXMABMathPoint& bodyPoint) const;

  NOXMABHLRCrvParamRef reference_;
  std::span<const NOXMABMathPoint> points_;
  std::span<const NOXMABMathVector> tangents_;
};
