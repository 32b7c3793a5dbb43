#pragma once

#include "math/geometry/boxes/aligned_box.h"
#include "math/geometry/vectors/vector.h"
#include "system/core/internal_error.h"

class NOXMABMathLine;
class NOXMABMathPlane;

/// An axis-aligned box in space. Reading the limits of an empty one raises the internal error.
class NOXMABMathBox : public AlignedBox<NOXMABMathPoint, 3> {
 public:
  using AlignedBox::AlignedBox;
  constexpr NOXMABMathBox() = default;
  constexpr NOXMABMathBox(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax)
      : AlignedBox({xmin, ymin, zmin}, {xmax, ymax, zmax}, false) {}
  /// The copy of an empty box has all limits 0.
  constexpr NOXMABMathBox(const NOXMABMathBox& other) : AlignedBox(other.empty_ ? AlignedBox() : AlignedBox(other)) {}
  constexpr NOXMABMathBox& operator=(const NOXMABMathBox&) = default;

  void Set(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
    SetCorners({xmin, ymin, zmin}, {xmax, ymax, zmax});
  }

  const NOXMABMathPoint& LowCorner() const {
    Require(!empty_);
    return low_;
  }
  const NOXMABMathPoint& HighCorner() const {
    Require(!empty_);
    return high_;
  }
  void GetLow(NOXMABMathPoint& low) const { low = LowCorner(); }
  void GetHigh(NOXMABMathPoint& high) const { high = HighCorner(); }
  void GetLimits(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin, double& zmax) const {
    LowCorner().GetCoord(xmin, ymin, zmin);
    HighCorner().GetCoord(xmax, ymax, zmax);
  }
  /// Corner 0 to 7: bits 0, 1 and 2 of `index` choose the high x, y and z.
  NOXMABMathPoint Corner(int index) const {
    Require(!empty_);
    return {index & 1 ? high_.x : low_.x, index & 2 ? high_.y : low_.y, index & 4 ? high_.z : low_.z};
  }
  static constexpr int kCornerCount = 8;

  ResultCode TryGetLow(NOXMABMathPoint& low) const;
  ResultCode TryGetHigh(NOXMABMathPoint& high) const;
  ResultCode TryGetLimits(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin, double& zmax) const;

  /// About the centre. A factor that is not positive empties the box.
  void Scale(double factor);

  /// Whether the rectangles that bound the two boxes, seen along `direction`, intersect.
  bool IntersectsInProjection(const NOXMABMathBox& other, const NOXMABMathVector& direction, double tolerance) const;
  /// The line and the plane are unbounded. Both raise the internal error on an empty box.
  bool IntersectsLine(const NOXMABMathLine& line) const;
  bool IntersectsPlane(const NOXMABMathPlane& plane) const;

  using AlignedBox::Outcode;
  unsigned Outcode(double x, double y, double z) const { return Outcode({x, y, z}); }

  double Volume() const;

  /// 0 inside. Meaningless for an empty box.
  double SquareDistance(const NOXMABMathPoint& p) const { return SquareGapTo(p, p); }
  double Distance(const NOXMABMathPoint& p) const { return std::sqrt(SquareDistance(p)); }
  /// Raises the internal error when either box is empty.
  double SquareDistance(const NOXMABMathBox& other) const;

 private:
  double SquareGapTo(const NOXMABMathPoint& low, const NOXMABMathPoint& high) const;
};
