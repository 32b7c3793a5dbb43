#pragma once

#include <algorithm>
#include <cmath>

#include "math/geometry/vectors/constants.h"

/// The affine map t -> scale t + offset of a curve parameter.
class NOXMABMath1DTransformation {
 public:
  /// The identity.
  constexpr NOXMABMath1DTransformation() = default;

  /// Takes `x1` to `y1` and `x2` to `y2`; `x1` and `x2` must differ.
  NOXMABMath1DTransformation(double x1, double y1, double x2, double y2) : scale_((y2 - y1) / (x2 - x1)) {
    const double numerator = y1 * x2 - x1 * y2;
    const double cancellationNoise = kMathEpsilon * std::max(std::abs(x1 * y2), std::abs(y1 * x2));
    offset_ = std::abs(numerator) < cancellationNoise ? 0 : numerator / (x2 - x1);
  }

  /// The scale, then the offset.
  void SetCoef(const double coefficients[2]) {
    scale_ = coefficients[0];
    offset_ = coefficients[1];
  }
  void GetCoef(double coefficients[2]) const {
    coefficients[0] = scale_;
    coefficients[1] = offset_;
  }
  double GetScale() const { return scale_; }
  double GetOffset() const { return offset_; }

  double Evaluate(double t) const { return scale_ * t + offset_; }

  /// Applies `first`, and then this map.
  NOXMABMath1DTransformation operator*(const NOXMABMath1DTransformation& first) const {
    NOXMABMath1DTransformation product;
    product.scale_ = scale_ * first.scale_;
    product.offset_ = Evaluate(first.offset_);
    return product;
  }

 private:
  double scale_ = 1;
  double offset_ = 0;
};
