#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

/// Which ends of an interval are bounded.
enum class interval_type { kFinite = 1, kFiniteAbove = 2, kFiniteBelow = 3, kInfinite = 4 };

/// A closed range of numbers. An unbounded end is an infinity; the interval is empty when it ends before it starts.
class NOXinterval {
 public:
  static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

  /// The empty interval, from 1 to 0.
  constexpr NOXinterval() = default;
  constexpr explicit NOXinterval(double value) : start_(value), end_(value) {}
  /// The ends may come in either order.
  constexpr NOXinterval(double a, double b) : start_(b < a ? b : a), end_(b < a ? a : b) {}
  static constexpr NOXinterval infinite() { return {-kUnbounded, kUnbounded}; }

  constexpr double start_pt() const { return start_; }
  constexpr double end_pt() const { return end_; }
  constexpr double mid_pt() const { return 0.5 * (start_ + end_); }
  constexpr double length() const { return empty() ? 0 : end_ - start_; }
  /// The start at fraction 0, the end at fraction 1.
  constexpr double interpolate(double fraction) const { return (1 - fraction) * start_ + fraction * end_; }

  constexpr bool empty() const { return start_ > end_; }
  constexpr bool bounded_below() const { return start_ > -kUnbounded; }
  constexpr bool bounded_above() const { return end_ < kUnbounded; }
  constexpr bool finite() const { return bounded_below() && bounded_above(); }
  constexpr interval_type type() const {
    if (bounded_below()) return bounded_above() ? interval_type::kFinite : interval_type::kFiniteBelow;
    return bounded_above() ? interval_type::kFiniteAbove : interval_type::kInfinite;
  }

  constexpr bool contains(double value, double tolerance = 0) const {
    return !empty() && value >= start_ - tolerance && value <= end_ + tolerance;
  }
  constexpr bool contains(const NOXinterval& other, double tolerance = 0) const {
    return other.empty() || (contains(other.start_, tolerance) && contains(other.end_, tolerance));
  }
  constexpr bool overlaps(const NOXinterval& other) const { return !(*this & other).empty(); }
  /// The nearest value of a non-empty interval.
  constexpr double clamp(double value) const { return std::min(std::max(value, start_), end_); }

  constexpr NOXinterval enlarged(double margin) const {
    return empty() ? *this : NOXinterval(start_ - margin, end_ + margin);
  }
  constexpr NOXinterval operator-() const { return empty() ? *this : NOXinterval(-end_, -start_); }
  constexpr NOXinterval operator+(double shift) const {
    return empty() ? *this : NOXinterval(start_ + shift, end_ + shift);
  }

  /// The smallest interval that holds both.
  constexpr NOXinterval operator|(const NOXinterval& other) const {
    if (empty() || other.empty()) return empty() ? other : *this;
    return {std::min(start_, other.start_), std::max(end_, other.end_)};
  }
  constexpr NOXinterval& operator|=(const NOXinterval& other) { return *this = *this | other; }
  constexpr NOXinterval& operator|=(double value) { return *this |= NOXinterval(value); }
  /// The common part.
  constexpr NOXinterval operator&(const NOXinterval& other) const {
    const double start = std::max(start_, other.start_);
    const double end = std::min(end_, other.end_);
    return start > end ? NOXinterval() : NOXinterval(start, end);
  }
  constexpr bool operator==(const NOXinterval&) const = default;

 private:
  double start_ = 1;
  double end_ = 0;
};

/// `value` moved by whole periods to lie as near as it can to `target`. A period of 0 leaves it alone.
inline double nearest_equivalent(double value, double target, double period) {
  if (period == 0 || std::abs(target - value) <= 0.5 * period) return value;
  return value + period * std::round((target - value) / period);
}
