#pragma once

#include "math/geometry/boxes/aligned_box.h"
#include "math/geometry/vectors/vector_2d.h"

/// An axis-aligned box in a parameter or view plane. Unlike the box of space it never raises.
class NOXMABMath2DBox : public AlignedBox<NOXMABMath2DPoint, 2> {
 public:
  using AlignedBox::AlignedBox;
  constexpr NOXMABMath2DBox() = default;
  constexpr NOXMABMath2DBox(double umin, double umax, double vmin, double vmax)
      : AlignedBox({umin, vmin}, {umax, vmax}, false) {}

  void Set(double umin, double umax, double vmin, double vmax) { SetCorners({umin, vmin}, {umax, vmax}); }

  const NOXMABMath2DPoint& GetLow() const { return low_; }
  const NOXMABMath2DPoint& GetHigh() const { return high_; }
  void GetLow(NOXMABMath2DPoint& low) const { low = low_; }
  void GetHigh(NOXMABMath2DPoint& high) const { high = high_; }

  using AlignedBox::Outcode;
  unsigned Outcode(double u, double v) const { return Outcode({u, v}); }

  /// Moves `p` to the nearest point of the box. False when it was inside already, or the box is empty.
  bool ClampPoint(NOXMABMath2DPoint& p) const {
    if (empty_ || Outcode(p) == 0) return false;
    for (int k = 0; k < 2; ++k) p[k] = low_[k] > p[k] ? low_[k] : std::min(p[k], high_[k]);
    return true;
  }
};
