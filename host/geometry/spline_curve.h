/*
 * Declares a spline curve as public constant knots and control points, plus private evaluation
 * data that the constructor derives from them and that would go stale if they could change.
 */
#pragma once

#include "host/geometry/curve.h"
#include "host/geometry/spline_basis.h"

/// A clamped rational B-spline curve. It is closed, and so periodic, when its ends coincide.
class spline_curve final : public curve {
 public:
  spline_curve(spline_basis basis, std::vector<control_point> controlPoints);
  ~spline_curve() override;

  curve_type type() const override { return curve_type::kSpline; }
  curve_point eval(double t, int order) const override;
  NOXinterval param_range() const override { return basis.range(); }
  double param_period() const override;
  double param(const NOXposition& point) const override;
  double param_near(const NOXposition& point, double guess) const override;
  NOXbox bound(const NOXinterval& range) const override;
  curve_ptr transformed(const NOXtransf& placement) const override;

  const spline_basis basis;
  const std::vector<control_point> controlPoints;

 private:
  struct evaluation_data;
  // It refers back to this object, so the curve has to stay where it was made; the unique pointer
  // also rules out copying.
  std::unique_ptr<const evaluation_data> data_;
};
