#pragma once

#include <vector>

#include "host/geometry/curve.h"
#include "host/math/resolutions.h"

/// A stretch of a curve, run along its parameter or against it.
struct curve_piece {
  curve_ptr shape;
  NOXinterval range;  ///< In the shape's own parameter; bounded and not empty.
  bool reversed = false;
};

/// Stretches of curves laid end to end: the parameter runs over each piece in turn, by the length of its range, from 0.
/// Each piece must begin within the join tolerance of where the one before it ends. The curve is closed, and periodic,
/// when the last piece ends where the first begins. Beyond its ends it continues along its first and last pieces. It is
/// not saved.
class composite_curve final : public curve {
 public:
  explicit composite_curve(std::vector<curve_piece> pieces, double joinTolerance = NOXresabs);

  curve_type type() const override { return curve_type::kComposite; }
  curve_point eval(double t, int order) const override;
  NOXinterval param_range() const override { return {0, starts_.back()}; }
  double param_period() const override { return closed_ ? starts_.back() : 0; }
  double param(const NOXposition& point) const override;
  NOXbox bound(const NOXinterval& range) const override;
  curve_ptr transformed(const NOXtransf& placement) const override;

  const std::vector<curve_piece> pieces;

 private:
  /// The piece that holds the parameter, which is in the base range.
  std::size_t piece_at(double t) const;
  /// The piece's own parameter for the composite's one.
  double local(std::size_t piece, double t) const;

  double joinTolerance_;
  std::vector<double> starts_;  ///< Where each piece begins, and at the end the total length.
  bool closed_ = false;
};

/// The composite of the pieces, which must join within the tolerance, or `kBadGeometry`.
curve_ptr sg_composite_curve(std::vector<curve_piece> pieces, double joinTolerance = NOXresabs);
