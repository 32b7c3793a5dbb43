#pragma once

#include <memory>
#include <span>

#include "host/geometry/curve.h"
#include "host/math/parameters.h"

enum class surface_type { kPlane = 1, kCone = 2, kSphere = 3, kTorus = 4, kSpline = 10 };

/// A point of a surface with the derivatives that were asked for; the others are zero.
struct surface_point {
  NOXposition point;
  NOXvector du, dv;
  NOXvector duu, duv, dvv;
};

/// A point of a surface with its normal.
struct surface_point_normal {
  NOXposition point;
  NOXunit_vector normal;
};

class surface;
using surface_ptr = std::shared_ptr<const surface>;

/// A parametric surface. Surfaces are immutable, and so freely shared; each kind shows its defining data.
/// A constructor raises `kInvalidGeometry` for data that define no surface.
class surface {
 public:
  virtual ~surface() = default;

  virtual surface_type type() const = 0;
  virtual const char* type_name() const = 0;

  /// The point and its derivatives up to `order` (0, 1 or 2). A periodic direction takes any parameter; another
  /// continues smoothly a little beyond its range.
  virtual surface_point eval(const NOXpar_pos& uv, int order) const = 0;
  NOXposition eval_position(const NOXpar_pos& uv) const { return eval(uv, 0).point; }
  /// The direction of du x dv. At a pole it is the limit of that; within `NOXresabs` of a cone's apex it is zero.
  virtual NOXunit_vector eval_normal(const NOXpar_pos& uv) const = 0;
  /// The same, for less work, where the first derivatives are already known.
  virtual NOXunit_vector normal_from(const NOXpar_pos& uv, const surface_point& /*at*/) const {
    return eval_normal(uv);
  }
  /// The point and the normal there, as `eval` and `normal_from` give them, for less work where a kind shares what the
  /// two have in common.
  virtual surface_point_normal eval_with_normal(const NOXpar_pos& uv) const {
    const surface_point at = eval(uv, 1);
    return {at.point, normal_from(uv, at)};
  }
  /// `eval_with_normal` at each crossing of the isolines at `us` and `vs`, into `nodes`, which holds one for each:
  /// node (i, j) is nodes[i + us.size() * j].
  virtual void eval_grid_with_normals(std::span<const double> us, std::span<const double> vs,
                                      std::span<surface_point_normal> nodes) const;

  /// In a periodic direction, the base period.
  virtual NOXpar_box param_range() const = 0;
  /// A finite part of the range that covers all of the surface inside `box`.
  virtual NOXpar_box param_range_within(const NOXbox& /*box*/) const { return param_range(); }
  /// 0 unless the surface is closed in that direction; every closed direction is periodic.
  virtual double param_period_u() const { return 0; }
  virtual double param_period_v() const { return 0; }
  double param_period(par_axis axis) const { return axis == par_axis::kU ? param_period_u() : param_period_v(); }
  bool periodic_u() const { return param_period_u() != 0; }
  bool periodic_v() const { return param_period_v() != 0; }
  bool closed_u() const { return periodic_u(); }
  bool closed_v() const { return periodic_v(); }
  /// Whether all points with this u (or v) are one point: a pole or an apex.
  virtual bool singular_u(double /*u*/) const { return false; }
  virtual bool singular_v(double /*v*/) const { return false; }
  bool singular(par_axis axis, double value) const {
    return axis == par_axis::kU ? singular_u(value) : singular_v(value);
  }

  /// The parameters, within the range, of the surface's point nearest to `point`.
  virtual NOXpar_pos param(const NOXposition& point) const = 0;
  /// The same, searched from `guess` and in the period nearest to it. At a pole the free parameter is the guess's.
  virtual NOXpar_pos param_near(const NOXposition& point, const NOXpar_pos& guess) const;

  /// A box that holds the surface over a finite `range`.
  virtual NOXbox bound(const NOXpar_box& range) const = 0;

  /// The isoparameter curve along which u runs, at the given v (or the other way round). Its parameter is the
  /// surface's own. It covers `range`, and may end there. At a pole it is degenerate.
  virtual curve_ptr u_param_line(double v, const NOXinterval& range) const = 0;
  virtual curve_ptr v_param_line(double u, const NOXinterval& range) const = 0;

  /// The image under a placement without shear. Its normal is the image of this one's, also under a mirror: a face
  /// keeps its sense, but mirrored loops must be reversed. Points need not keep their parameters.
  virtual surface_ptr transformed(const NOXtransf& placement) const = 0;
};

/// The change of parameters whose image, du at.du + dv at.dv, is nearest to `displacement`. Where a derivative
/// vanishes, its parameter does not change.
NOXpar_vec param_displacement(const surface_point& at, const NOXvector& displacement);

/// The foot of the perpendicular from `point`.
NOXposition surface_point_perp(const surface& shape, const NOXposition& point);
