#pragma once

#include "host/geometry/surface.h"

/// root + u xDirection + v yDirection.
class plane final : public surface {
 public:
  /// `xDirection` is made perpendicular to the normal.
  plane(const NOXposition& root, const NOXunit_vector& normal, const NOXvector& xDirection);

  surface_type type() const override { return surface_type::kPlane; }
  const char* type_name() const override { return "plane"; }
  surface_point eval(const NOXpar_pos& uv, int order) const override;
  NOXunit_vector eval_normal(const NOXpar_pos&) const override { return normal; }
  NOXpar_box param_range() const override { return {NOXinterval::infinite(), NOXinterval::infinite()}; }
  NOXpar_box param_range_within(const NOXbox& box) const override;
  NOXpar_pos param(const NOXposition& point) const override;
  NOXpar_pos param_near(const NOXposition& point, const NOXpar_pos&) const override { return param(point); }
  NOXbox bound(const NOXpar_box& range) const override;
  curve_ptr u_param_line(double v, const NOXinterval& range) const override;
  curve_ptr v_param_line(double u, const NOXinterval& range) const override;
  surface_ptr transformed(const NOXtransf& placement) const override;

  const NOXposition root;
  const NOXunit_vector normal;
  const NOXunit_vector xDirection;
  const NOXunit_vector yDirection;  ///< normal x xDirection.
};

/// A surface whose v is the angle round an axis, with base range [-pi, pi]. The angle runs clockwise, so that the
/// normal points outward: the direction away from the axis is e(v) = cos v xDirection - sin v yDirection.
class axial_surface : public surface {
 public:
  double param_period_v() const final;

  const NOXposition centre;
  const NOXunit_vector axis;
  const NOXunit_vector xDirection;
  const NOXunit_vector yDirection;  ///< axis x xDirection.

 protected:
  /// `xDirection` is made perpendicular to the axis.
  axial_surface(const NOXposition& centre, const NOXunit_vector& axis, const NOXvector& xDirection);

  /// The components of `point - centre` along xDirection, e(pi / 2) and the axis.
  NOXvector local(const NOXposition& point) const;
  /// The line of constant u at this height above the centre.
  curve_ptr parallel(double height, double radius, double radiusRatio = 1) const;
};

/// centre + r (1 + u sine) e(v) + r u cosine axis, where r is the base radius and the y part of e is multiplied by the
/// radius ratio. A cylinder has sine 0. The range of u ends at the apex.
class cone final : public axial_surface {
 public:
  /// `angle` is the half-angle, in (-pi / 2, pi / 2): positive when the cone widens along its axis.
  cone(const NOXposition& centre, const NOXunit_vector& axis, const NOXvector& majorAxis, double radiusRatio = 1,
       double angle = 0);

  surface_type type() const override { return surface_type::kCone; }
  const char* type_name() const override { return "cone"; }
  surface_point eval(const NOXpar_pos& uv, int order) const override;
  NOXunit_vector eval_normal(const NOXpar_pos& uv) const override;
  NOXunit_vector normal_from(const NOXpar_pos& uv, const surface_point& at) const override;
  surface_point_normal eval_with_normal(const NOXpar_pos& uv) const override;
  void eval_grid_with_normals(std::span<const double> us, std::span<const double> vs,
                              std::span<surface_point_normal> nodes) const override;
  NOXpar_box param_range() const override;
  NOXpar_box param_range_within(const NOXbox& box) const override;
  bool singular_u(double u) const override;
  NOXpar_pos param(const NOXposition& point) const override;
  NOXbox bound(const NOXpar_box& range) const override;
  curve_ptr u_param_line(double v, const NOXinterval& range) const override;
  curve_ptr v_param_line(double u, const NOXinterval& range) const override;
  surface_ptr transformed(const NOXtransf& placement) const override;

  bool cylinder() const { return sine == 0; }
  bool circular() const { return radiusRatio == 1; }

  const NOXvector majorAxis;  ///< Of the base ellipse.
  const double radiusRatio;
  const double angle;
  const double radius;  ///< The length of the major axis.
  const double sine;
  const double cosine;
};

/// centre + radius (cos u e(v) + sin u axis), with the latitude u in [-pi / 2, pi / 2].
class sphere final : public axial_surface {
 public:
  sphere(const NOXposition& centre, const NOXunit_vector& pole, const NOXvector& xDirection, double radius);

  surface_type type() const override { return surface_type::kSphere; }
  const char* type_name() const override { return "sphere"; }
  surface_point eval(const NOXpar_pos& uv, int order) const override;
  NOXunit_vector eval_normal(const NOXpar_pos& uv) const override;
  surface_point_normal eval_with_normal(const NOXpar_pos& uv) const override;
  void eval_grid_with_normals(std::span<const double> us, std::span<const double> vs,
                              std::span<surface_point_normal> nodes) const override;
  NOXpar_box param_range() const override;
  bool singular_u(double u) const override;
  NOXpar_pos param(const NOXposition& point) const override;
  NOXbox bound(const NOXpar_box& range) const override;
  curve_ptr u_param_line(double v, const NOXinterval& range) const override;
  curve_ptr v_param_line(double u, const NOXinterval& range) const override;
  surface_ptr transformed(const NOXtransf& placement) const override;

  const double radius;
};

/// centre + (majorRadius + minorRadius cos u) e(v) + minorRadius sin u axis; u has the base range [-pi, pi] too.
class torus final : public axial_surface {
 public:
  /// The minor radius is the smaller.
  torus(const NOXposition& centre, const NOXunit_vector& axis, const NOXvector& xDirection, double majorRadius,
        double minorRadius);

  surface_type type() const override { return surface_type::kTorus; }
  const char* type_name() const override { return "torus"; }
  surface_point eval(const NOXpar_pos& uv, int order) const override;
  NOXunit_vector eval_normal(const NOXpar_pos& uv) const override;
  NOXunit_vector normal_from(const NOXpar_pos& uv, const surface_point& at) const override;
  NOXpar_box param_range() const override;
  double param_period_u() const override;
  NOXpar_pos param(const NOXposition& point) const override;
  NOXbox bound(const NOXpar_box& range) const override;
  curve_ptr u_param_line(double v, const NOXinterval& range) const override;
  curve_ptr v_param_line(double u, const NOXinterval& range) const override;
  surface_ptr transformed(const NOXtransf& placement) const override;

  const double majorRadius;
  const double minorRadius;
};
