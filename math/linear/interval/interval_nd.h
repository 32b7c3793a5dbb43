#pragma once

#include "math/linear/interval/interval.h"
#include "system/core/virtual_root.h"
#include "system/memory/small_array.h"

/// A closed box with one range for each of n axes. Points are arrays of n doubles, and axis numbers are not checked.
/// Up to six axes it allocates nothing.
class NOXMABMathIntervalND : public NOXMABVYXVirtual {
 public:
  NOXMABMathIntervalND() = default;
  /// The bounds are undefined.
  explicit NOXMABMathIntervalND(int dimension) : bounds_(2 * dimension) {}
  /// `bounds` holds the minimum and the maximum of the first axis, then those of the second, and so on.
  NOXMABMathIntervalND(int dimension, const double* bounds) : bounds_(bounds, 2 * dimension) {}

  int GetDimension() const { return static_cast<int>(bounds_.size() / 2); }
  double GetMin(int axis) const { return bounds_[2 * axis]; }
  double GetMax(int axis) const { return bounds_[2 * axis + 1]; }
  void SetMin(int axis, double min) { bounds_[2 * axis] = min; }
  void SetMax(int axis, double max) { bounds_[2 * axis + 1] = max; }
  NOXMABMathInterval GetInterval(int axis) const { return {GetMin(axis), GetMax(axis)}; }
  void SetInterval(int axis, const NOXMABMathInterval& range);
  double* GetBounds() { return bounds_.data(); }
  const double* GetBounds() const { return bounds_.data(); }
  void SetBounds(const double* bounds);

  void GetCenter(double* center) const;
  double GetSumOfWidths() const;

  /// Whether some axis has its minimum above its maximum.
  virtual bool IsEmpty() const;
  /// A coordinate that is not a number counts as inside.
  virtual bool ContainsWithTolerance(const double* point, double tolerance) const;
  virtual bool Contains(const double* point) const;
  /// Writes the nearest point of the box, which may replace `point`, and answers the squared distance.
  virtual double Project(const double* point, double* nearest) const;
  /// Whether the segment from `start`, inside the box, to `end` leaves it. If so, `fraction` says where, and `face`
  /// through which side: 2 i for the minimum of axis i and 2 i + 1 for its maximum, the first axis at a tie.
  virtual bool GetExit(const double* start, const double* end, double& fraction, int& face) const;

 private:
  static constexpr std::size_t kInlineAxes = 6;

  SmallArray<double, 2 * kInlineAxes> bounds_;
};
