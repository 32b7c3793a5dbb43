#pragma once

/// A parameter value on one piece of a curve (an arc) or of one direction of a surface (a patch).
/// Local parameters are ordered by piece first, then by value, and all comparisons are exact.
struct NOXMABLocalParam {
  double value = 0;
  int index = 0;  ///< Number of the arc or patch; 1 where there is only one.

  friend constexpr bool operator==(const NOXMABLocalParam&, const NOXMABLocalParam&) = default;
  friend constexpr bool operator<(const NOXMABLocalParam& a, const NOXMABLocalParam& b) {
    return a.index != b.index ? a.index < b.index : a.value < b.value;
  }
  friend constexpr bool operator<=(const NOXMABLocalParam& a, const NOXMABLocalParam& b) {
    return a.index != b.index ? a.index < b.index : a.value <= b.value;
  }
  friend constexpr bool operator>(const NOXMABLocalParam& a, const NOXMABLocalParam& b) { return b < a; }
  friend constexpr bool operator>=(const NOXMABLocalParam& a, const NOXMABLocalParam& b) { return b <= a; }
};

/// The value at fraction `t` from `from` to `to`.
constexpr double ValueAtRatio(double t, double from, double to) { return (1 - t) * from + t * to; }
