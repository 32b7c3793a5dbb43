#pragma once

#include <span>

#include "hlr/framework/geometry/discretised_curve.h"
#include "math/geometry/shapes/circle.h"
#include "math/geometry/shapes/line.h"

/// Base of the temporary curves that have one arc. They locate a point that is within 0.001 of them.
class NOXMABHLRSingleArcTemp : public NOXMABHLRCurve {
 public:
  const NOXMABCrvParamReference* GetParamRef() const final { return &reference_; }

 protected:
  NOXMABHLRSingleArcTemp(int id, const MABHLRCurveSpec* spec) : NOXMABHLRCurve(id, nullptr, nullptr, spec) {}

 private:
  NOXMABHLRCrvParamRef reference_{2};
};

/// An arc, counter-clockwise about its normal, whose parameter is the angle from its start.
class NOXMABHLRCircleTemp final : public NOXMABHLRSingleArcTemp {
 public:
  /// Equal ends give the full circle. Raises the internal error when `end` is not on the circle.
  NOXMABHLRCircleTemp(int id, const NOXMABHLRCircleSpec& spec, const NOXMABMathPoint& start,
                      const NOXMABMathPoint& end);

  NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const override { return circle_.Evaluate(t.GetParam()); }
  NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam& t) const override {
    return Cross(circle_.GetNormal(), EvalPoint(t) - circle_.GetCenter());
  }
  NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam& t) const override {
    return circle_.GetCenter() - EvalPoint(t);
  }
  NOXMABCrvLimits GetLimits() const override { return {0.0, endAngle_, GetParamRef()}; }
  bool LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t, const NOXMABCrvLimits* limits) const override;
  int GetDiscretisationCount() const override { return 48; }

 private:
  NOXMABMathCircle circle_;
  double endAngle_;
};

/// The segment from the spec's first point, at 0, to its second, at 1.
class NOXMABHLRLineTemp final : public NOXMABHLRSingleArcTemp {
 public:
  /// Raises the internal error when the points coincide.
  NOXMABHLRLineTemp(int id, const NOXMABHLRLineSpec& spec)
      : NOXMABHLRSingleArcTemp(id, &spec), line_(spec.GetPoints().first, spec.GetPoints().second) {}

  NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const override { return line_.Evaluate(t.GetParam()); }
  NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam&) const override {
    return line_.GetScale() * line_.GetDirection();
  }
  NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam&) const override { return {}; }
  NOXMABCrvLimits GetLimits() const override { return {0.0, 1.0, GetParamRef()}; }
  bool LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t, const NOXMABCrvLimits* limits) const override;
  int GetDiscretisationCount() const override { return 2; }

 private:
  NOXMABMathLine line_;
};

/// Straight from corner to corner; beyond its ends it stays at them.
class NOXMABHLRPolyLineTemp final : public NOXMABHLRSingleArcTemp {
 public:
  /// Borrows at least two corners and their strictly ascending parameter values.
  NOXMABHLRPolyLineTemp(int id, std::span<const NOXMABMathPoint> corners, std::span<const double> values);

  NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const override;
  NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam& t) const override { return Slope(SideAt(t.GetParam())); }
  NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam&) const override { return {}; }
  NOXMABCrvLimits GetLimits() const override { return {values_.front(), values_.back(), GetParamRef()}; }
  /// Finds only corners, and ignores `limits`.
  bool LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t, const NOXMABCrvLimits* limits) const override;
  int GetDiscretisationCount() const override { return static_cast<int>(corners_.size()); }
  std::span<const double> GetParameters() const override { return values_; }

 private:
  std::size_t SideAt(double value) const;
  NOXMABMathVector Slope(std::size_t side) const;

  std::span<const NOXMABMathPoint> corners_;
  std::span<const double> values_;
};

/// The image of a discretised curve, with the same parameters.
class NOXMABHLRTransformedCurveTemp final : public NOXMABHLRCurve {
 public:
  /// Borrows all three; `spec` is that of the image.
  NOXMABHLRTransformedCurveTemp(int id, const NOXMABHLRCurveDisc& original,
                                const NOXMABHLRTransformation* transformation, const MABHLRCurveSpec* spec)
      : NOXMABHLRCurve(id, nullptr, transformation, spec), original_(original) {}

  NOXMABMathPoint EvalPoint(const NOXMABCrvParam& t) const override { return Placed(original_.EvalPoint(t)); }
  NOXMABMathVector EvalFirstDerivative(const NOXMABCrvParam& t) const override {
    return Placed(original_.EvalFirstDerivative(t));
  }
  NOXMABMathVector EvalSecondDerivative(const NOXMABCrvParam& t) const override {
    return Placed(original_.EvalSecondDerivative(t));
  }
  NOXMABCrvLimits GetLimits() const override { return original_.GetLimits(); }
  const NOXMABCrvParamReference* GetParamRef() const override { return original_.GetParamRef(); }
  bool LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t, const NOXMABCrvLimits* limits) const override {
    return original_.LocatePoint(InverseMapPoint(GetTransformation(), point), t, limits);
  }
  int GetDiscretisationCount() const override { return original_.GetDiscretisationCount(); }

 private:
  const NOXMABHLRCurveDisc& original_;
};
