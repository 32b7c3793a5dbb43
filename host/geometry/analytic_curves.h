#pragma once

#include "host/geometry/curve.h"

/// root + t direction. The direction may have any length but 0.
class straight final : public curve {
 public:
  straight(const NOXposition& root, const NOXvector& direction, const NOXinterval& range = NOXinterval::infinite());

  curve_type type() const override { return curve_type::kStraight; }
  curve_point eval(double t, int order) const override;
  NOXinterval param_range() const override { return range; }
  /// The part of the range over which the line is inside `box`.
  NOXinterval param_range(const NOXbox& box) const;
  double param(const NOXposition& point) const override;
  NOXbox bound(const NOXinterval& over) const override;
  curve_ptr transformed(const NOXtransf& placement) const override;

  const NOXposition root;
  const NOXvector direction;
  const NOXinterval range;
};

/// centre + cos t majorAxis + sin t minorAxis, with base range [-pi, pi].
class ellipse final : public curve {
 public:
  /// The major axis is made perpendicular to the normal.
  ellipse(const NOXposition& centre, const NOXunit_vector& normal, const NOXvector& majorAxis, double radiusRatio = 1);

  curve_type type() const override { return curve_type::kEllipse; }
  curve_point eval(double t, int order) const override;
  NOXposition eval_position(double t) const override;
  NOXinterval param_range() const override;
  double param_period() const override;
  double param(const NOXposition& point) const override;
  NOXbox bound(const NOXinterval& range) const override;
  curve_ptr transformed(const NOXtransf& placement) const override;

  const NOXposition centre;
  const NOXunit_vector normal;
  const NOXvector majorAxis;
  const double radiusRatio;
  const NOXvector minorAxis;  ///< radiusRatio (normal x majorAxis).
};

/// A circular helix that starts, at t = 0, from root + start. The parameter is the angle turned, in radians.
class helix final : public curve {
 public:
  /// `start` is made perpendicular to the axis. `pitch` is the advance along the axis in one turn.
  helix(const NOXposition& root, const NOXunit_vector& axis, const NOXvector& start, double pitch,
        const NOXinterval& range, bool rightHanded = true);

  curve_type type() const override { return curve_type::kHelix; }
  curve_point eval(double t, int order) const override;
  NOXinterval param_range() const override { return range; }
  double param(const NOXposition& point) const override;
  double param_near(const NOXposition& point, double guess) const override;
  NOXbox bound(const NOXinterval& over) const override;
  curve_ptr transformed(const NOXtransf& placement) const override;

  double turns() const;

  const NOXposition root;
  const NOXunit_vector axis;
  const NOXvector start;
  const double pitch;
  const NOXinterval range;
  const bool rightHanded;

 private:
  const NOXvector quarterTurn_;
};

/// The curve of an edge that is a single point, such as the tip of a cone.
class degenerate_curve final : public curve {
 public:
  explicit degenerate_curve(const NOXposition& point);

  curve_type type() const override { return curve_type::kDegenerate; }
  curve_point eval(double, int) const override { return {point, {}, {}}; }
  NOXinterval param_range() const override { return NOXinterval(0); }
  double param(const NOXposition&) const override { return 0; }
  NOXbox bound(const NOXinterval&) const override { return NOXbox(point); }
  curve_ptr transformed(const NOXtransf& placement) const override;

  const NOXposition point;
};
