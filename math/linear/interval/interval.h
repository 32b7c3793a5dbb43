#pragma once

/// A closed range of numbers, empty when its minimum lies above its maximum. Nothing puts the bounds in order.
class NOXMABMathInterval {
 public:
  /// Bounds of this size stand for infinity.
  static constexpr double kInfinite = 1e12;

  constexpr NOXMABMathInterval() = default;
  constexpr NOXMABMathInterval(double min, double max) : min_(min), max_(max) {}

  constexpr double GetMin() const { return min_; }
  constexpr double GetMax() const { return max_; }
  void SetMin(double min) { min_ = min; }
  void SetMax(double max) { max_ = max; }

  bool operator==(const NOXMABMathInterval&) const = default;
  NOXMABMathInterval operator+(double shift) const { return {min_ + shift, max_ + shift}; }
  /// The ranges of the sums, differences and products of a value of each range.
  NOXMABMathInterval operator+(const NOXMABMathInterval& other) const { return {min_ + other.min_, max_ + other.max_}; }
  NOXMABMathInterval operator-(const NOXMABMathInterval& other) const { return {min_ - other.max_, max_ - other.min_}; }
  NOXMABMathInterval operator*(const NOXMABMathInterval& other) const;

  /// 0 when the range holds 0, else the sign of its values; 1 when it is empty.
  int Sign() const;
  double MaxAbs() const;
  /// Whether this range lies in `other`; never when that is empty.
  bool IsInside(const NOXMABMathInterval& other) const { return IsInsideWithTolerance(other, 0); }
  bool IsInsideWithTolerance(const NOXMABMathInterval& other, double tolerance) const;
  /// How far `x` lies outside.
  double Distance(double x) const;

  /// Moves `x` into this range by the fewest multiples of its width, which must be positive. An infinite range leaves
  /// it.
  void ReduceToPeriod(double& x) const;
  /// Whether some multiple of `period` + `excess` moves `x` into this range.
  bool IsInsideModulo(double x, double period, double excess) const;
  /// Replaces `x` by the end that is nearer modulo `period`, the minimum at a tie, and answers the distance. A range
  /// that covers a period leaves `x` and answers 0.
  double NearestEndModulo(double& x, double period) const;

  /// Ranges that enclose the function's values over this one.
  NOXMABMathInterval Sqrt() const;
  NOXMABMathInterval Square() const;
  NOXMABMathInterval Abs() const;
  NOXMABMathInterval Sin() const;
  NOXMABMathInterval Cos() const;
  NOXMABMathInterval Atan() const;
  NOXMABMathInterval Sinh() const;
  /// Starts at 0, not at 1, when 0 lies strictly inside this range.
  NOXMABMathInterval Cosh() const;
  NOXMABMathInterval Tanh() const;
  NOXMABMathInterval Exp() const;
  NOXMABMathInterval Log() const;
  static NOXMABMathInterval Atan2(const NOXMABMathInterval& y, const NOXMABMathInterval& x);
  /// Infinite when the divisor holds 0.
  static NOXMABMathInterval Divide(double dividend, const NOXMABMathInterval& divisor);

 private:
  bool IsEmpty() const { return min_ > max_; }
  /// Whether the range holds `angle` plus some whole number of turns.
  bool HoldsAngle(double angle) const;

  double min_ = 0;
  double max_ = 0;
};
