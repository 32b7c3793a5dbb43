#pragma once

#include <memory>

#include "host/math/box.h"
#include "host/math/transf.h"

enum class curve_type { kStraight = 1, kEllipse = 2, kHelix = 4, kSpline = 11, kDegenerate = 12, kComposite = 13 };

/// A point of a curve with the derivatives that were asked for; the others are zero.
struct curve_point {
  NOXposition point;
  NOXvector first;
  NOXvector second;
};

class curve;
using curve_ptr = std::shared_ptr<const curve>;

/// A parametric curve. Curves are immutable, and so freely shared; each kind shows its defining data.
/// A constructor raises `kInvalidGeometry` for data that define no curve.
class curve {
 public:
  virtual ~curve() = default;

  virtual curve_type type() const = 0;

  /// The point and its derivatives up to `order` (0, 1 or 2). A periodic curve takes any parameter; another continues
  /// smoothly a little beyond its range.
  virtual curve_point eval(double t, int order) const = 0;
  /// The point alone: the same bits as `eval(t, 0).point`, which a kind may reach with less work.
  virtual NOXposition eval_position(double t) const { return eval(t, 0).point; }
  NOXvector eval_deriv(double t) const { return eval(t, 1).first; }

  /// For a periodic curve, its base period.
  virtual NOXinterval param_range() const = 0;
  /// 0 unless the curve is closed; every closed curve is periodic.
  virtual double param_period() const { return 0; }
  bool periodic() const { return param_period() != 0; }

  /// The parameter of the curve's point nearest to `point`. A straight curve counts as endless here.
  virtual double param(const NOXposition& point) const = 0;
  /// The same, searched from `guess`, and in the period nearest to it.
  virtual double param_near(const NOXposition& point, double guess) const {
    return nearest_equivalent(param(point), guess, param_period());
  }

  /// A box that holds the curve over a finite `range`.
  virtual NOXbox bound(const NOXinterval& range) const = 0;

  /// The image under a placement without shear. Every point keeps its parameter, also under a scale or a mirror.
  virtual curve_ptr transformed(const NOXtransf& placement) const = 0;
};
