/*
 * Supplies a helix evaluated in closed form and a vertex fixed at a given point. The curve's point
 * and derivatives share one angle in radians, so they stay consistent with each other.
 */
#pragma once

#include <cmath>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/geometry/specs.h"
#include "hlr/framework/topology/vertex.h"
#include "math/geometry/vectors/constants.h"

/// Turns about z from the x axis at radius `radius`, rising `pitch` a turn; its parameter is the angle.
class HelixCurve : public NOXMABHLRCurve {
 public:
  // With pitch 2 and 3 turns, rise_ is about 0.318 per radian and end_ about 18.85, so the curve
  // ends at height 6. Evaluation uses these arguments and reads nothing from the spec.
  HelixCurve(const NOXMABHLRHelixSpec& spec, double radius, double pitch, double turns)
      : NOXMABHLRCurve(0, nullptr, nullptr, &spec), radius_(radius), rise_(pitch / kTwoPi), end_(kTwoPi * turns) {}

  NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const override {
    const double angle = t.GetParam();
    return {radius_ * std::cos(angle), radius_ * std::sin(angle), rise_ * angle};
  }
  NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam& t) const override {
    const double angle = t.GetParam();
    return {-radius_ * std::sin(angle), radius_ * std::cos(angle), rise_};
  }
  // Height is linear in the angle, so z vanishes and the vector points straight at the axis.
  NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam& t) const override {
    const double angle = t.GetParam();
    return {-radius_ * std::cos(angle), -radius_ * std::sin(angle), 0};
  }
  NOXMABCrvLimits GetLimits() const override { return {0.0, end_, GetParamRef()}; }
  const NOXMABCrvParamReference* GetParamRef() const override { return &NOXMABCrvParamMonoArcReference; }
  // Always reports failure and leaves the parameter unwritten.
  bool LocatePoint(const NOXMABMathPoint&, NOXMABCrvParam&, const NOXMABCrvLimits*) const override { return false; }
  int GetDiscretisationCount() const override { return 48; }

 private:
  double radius_;
  double rise_;
  double end_;
};

struct PointVertex : NOXMABHLRVertex {
  explicit PointVertex(const NOXMABMathPoint& point) : point(point) {}
  NOXMABMathPoint GetPoint() const override { return point; }
  NOXMABMathPoint point;
};
