#pragma once

#include <string>

#include "host/geometry/spline_basis.h"
#include "host/geometry/surface.h"

class spline;

/// How a spline surface came to be.
struct spline_origin {
  std::string typeName = "exactsur-spline";  ///< Such as "sweepsur-spline" or "offset-spline".
  curve_ptr path = nullptr;                  ///< The curve along which v was swept, if any.
  double fitTolerance = 0;                   ///< How far the approximation may lie from the surface.
  /// A simpler spline with the same parameters, if there is one. It is not saved.
  std::shared_ptr<const spline> approximation = nullptr;
  bool isApproximationReversed = false;  ///< Whether its normal is the opposite of the surface's.

  spline_origin transformed(const NOXtransf& placement) const;
};

/// A clamped rational B-spline surface. It is closed, and so periodic, in a direction whose first and last rows of
/// control points coincide, and has a pole where a border row is a single point.
class spline final : public surface {
 public:
  /// `controlPoints` holds uBasis.size() rows of vBasis.size() points.
  spline(spline_basis uBasis, spline_basis vBasis, std::vector<control_point> controlPoints, spline_origin origin = {});
  ~spline() override;

  surface_type type() const override { return surface_type::kSpline; }
  const char* type_name() const override { return origin.typeName.c_str(); }
  surface_point eval(const NOXpar_pos& uv, int order) const override;
  NOXunit_vector eval_normal(const NOXpar_pos& uv) const override;
  NOXunit_vector normal_from(const NOXpar_pos& uv, const surface_point& at) const override;
  NOXpar_box param_range() const override { return {uBasis.range(), vBasis.range()}; }
  double param_period_u() const override;
  double param_period_v() const override;
  bool singular_u(double u) const override;
  bool singular_v(double v) const override;
  NOXpar_pos param(const NOXposition& point) const override;
  NOXpar_pos param_near(const NOXposition& point, const NOXpar_pos& guess) const override;
  NOXbox bound(const NOXpar_box& range) const override;
  curve_ptr u_param_line(double v, const NOXinterval& range) const override;
  curve_ptr v_param_line(double u, const NOXinterval& range) const override;
  /// A mirror reverses u.
  surface_ptr transformed(const NOXtransf& placement) const override;

  const spline_basis uBasis;
  const spline_basis vBasis;
  const std::vector<control_point> controlPoints;
  const spline_origin origin;

 private:
  struct evaluation_data;
  std::unique_ptr<const evaluation_data> data_;
};

inline bool spline_sur_present(const spline& shape) { return shape.origin.approximation != nullptr; }
/// The approximation, which must be present.
inline const spline& spline_sur(const spline& shape) { return *shape.origin.approximation; }
inline double spline_fitol(const spline& shape) { return shape.origin.fitTolerance; }
