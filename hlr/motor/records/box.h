#pragma once

#include <algorithm>

#include "hlr/motor/records/pools.h"
#include "math/geometry/vectors/vector.h"

/// A box in the view: x, y and depth. It starts empty, and an empty box fails every test.
struct NOXMABMathBoxf : Pooled<NOXMABMathBoxf, kBoxPool> {
  static constexpr double kEmptyCoordinate = 1e13;
  static constexpr double kLargestCoordinate = 1e12;

  NOXMABMathBoxf() = default;
  NOXMABMathBoxf(const NOXMABMathPoint& a, const NOXMABMathPoint& b) : low(Lower(a, b)), high(Higher(a, b)) {}

  bool IsEmpty() const { return low.x > kLargestCoordinate; }
  void SetToEmpty() { *this = NOXMABMathBoxf(); }

  /// Answers whether the box changed.
  bool AddPoint(const NOXMABMathPoint& point) {
    const NOXMABMathBoxf before = *this;
    AddBox({point, point});
    return !(low == before.low && high == before.high);
  }

  void AddBox(const NOXMABMathBoxf& other) {
    if (other.IsEmpty()) return;
    *this = IsEmpty() ? other : NOXMABMathBoxf(Lower(low, other.low), Higher(high, other.high));
  }

  struct Extremities {
    double xmin, xmax, ymin, ymax, zmin, zmax;
  };

  /// These four raise the internal error for an empty box.
  Extremities GetExtremities() const {
    const NOXMABMathBoxf& box = Checked();
    return {box.low.x, box.high.x, box.low.y, box.high.y, box.low.z, box.high.z};
  }
  const NOXMABMathPoint& GetLow() const { return Checked().low; }
  const NOXMABMathPoint& GetHigh() const { return Checked().high; }
  NOXMABMathVector GetExtent() const { return GetHigh() - low; }

  bool IsInside2D(const NOXMABMathPoint& point, double margin) const { return Overlaps2D({point, point}, margin); }

  bool Overlaps2D(const NOXMABMathBoxf& other, double margin) const {
    return !IsEmpty() && !other.IsEmpty() && low.x - margin <= other.high.x && other.low.x <= high.x + margin &&
           low.y - margin <= other.high.y && other.low.y <= high.y + margin;
  }

  bool IsIntersectingSegment2D(const NOXMABMathPoint& a, const NOXMABMathPoint& b) const { return Meets(a, b, 2); }
  /// The same with the box widened by `margin` in view x and y.
  bool IsIntersectingSegment2D(const NOXMABMathPoint& a, const NOXMABMathPoint& b, double margin) const {
    if (IsEmpty()) return false;
    const NOXMABMathVector widen{margin, margin, 0};
    return NOXMABMathBoxf(low - widen, high + widen).Meets(a, b, 2);
  }

  NOXMABMathPoint low{kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate};
  NOXMABMathPoint high{-kEmptyCoordinate, -kEmptyCoordinate, -kEmptyCoordinate};

 private:
  static NOXMABMathPoint Lower(const NOXMABMathPoint& a, const NOXMABMathPoint& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  }
  static NOXMABMathPoint Higher(const NOXMABMathPoint& a, const NOXMABMathPoint& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  }

  const NOXMABMathBoxf& Checked() const {
    Require(!IsEmpty());
    return *this;
  }

  /// The sides beyond which a point lies: two bits for each axis, "below" and then "above".
  unsigned OutCode(const NOXMABMathPoint& point, int axes) const;
  bool Meets(NOXMABMathPoint a, const NOXMABMathPoint& b, int axes) const;
};
