/*
 * Represents an axis-aligned box as three independent closed intervals, and does nearly all its
 * work axis by axis through them. Emptiness therefore comes from the intervals: one empty axis
 * makes the whole box empty. Bounds are usually gathered by starting from a default box and
 * uniting points or boxes into it, which works because an empty interval adds nothing to a union.
 */
#pragma once

#include "host/math/interval.h"
#include "host/math/vector.h"

/// A box with sides along the axes. It starts empty.
class NOXbox {
 public:
  constexpr NOXbox() = default;
  constexpr NOXbox(const NOXinterval& x, const NOXinterval& y, const NOXinterval& z) : ranges_{x, y, z} {}
  // A single point gives intervals of length 0, which are not empty.
  constexpr explicit NOXbox(const NOXposition& point) : NOXbox(point, point) {}
  /// From any two opposite corners.
  constexpr NOXbox(const NOXposition& a, const NOXposition& b)
      : ranges_{{a.x(), b.x()}, {a.y(), b.y()}, {a.z(), b.z()}} {}

  constexpr const NOXinterval& x_range() const { return ranges_[0]; }
  constexpr const NOXinterval& y_range() const { return ranges_[1]; }
  constexpr const NOXinterval& z_range() const { return ranges_[2]; }
  constexpr const NOXinterval& operator[](int axis) const { return ranges_[axis]; }

  constexpr bool empty() const { return x_range().empty() || y_range().empty() || z_range().empty(); }
  // Meaningful for a non-empty box only: a default box has low (1, 1, 1) and high (0, 0, 0).
  constexpr NOXposition low() const { return {x_range().start_pt(), y_range().start_pt(), z_range().start_pt()}; }
  constexpr NOXposition high() const { return {x_range().end_pt(), y_range().end_pt(), z_range().end_pt()}; }
  constexpr NOXposition mid() const { return interpolate(0.5, low(), high()); }
  constexpr NOXvector diagonal() const { return {x_range().length(), y_range().length(), z_range().length()}; }

  /// The values that (p - origin) . direction takes over the points p of the box.
  NOXinterval extent_along(const NOXvector& direction, const NOXposition& origin = {}) const {
    // Without this test a default box would yield the single value at its midpoint instead of an
    // empty interval.
    if (empty()) return {};
    const NOXvector reach(std::abs(direction.x()), std::abs(direction.y()), std::abs(direction.z()));
    // Centre plus or minus half the reach avoids visiting eight corners. A box from (0, 0, 0) to
    // (2, 4, 0) along (1, -1, 0) has centre value -1 and half reach 3, so the result is -4 to 2.
    return NOXinterval(dot(mid() - origin, direction)).enlarged(0.5 * dot(diagonal(), reach));
  }
  /// The point of a non-empty box that is nearest to `point`.
  constexpr NOXposition clamp(const NOXposition& point) const {
    return {x_range().clamp(point.x()), y_range().clamp(point.y()), z_range().clamp(point.z())};
  }

  constexpr bool contains(const NOXposition& point, double tolerance = 0) const {
    return x_range().contains(point.x(), tolerance) && y_range().contains(point.y(), tolerance) &&
           z_range().contains(point.z(), tolerance);
  }
  /// Whether this box holds all of `other`.
  constexpr bool operator>>(const NOXbox& other) const {
    // Two opposite corners suffice because the sides follow the axes. An empty box lies in every
    // box, even an empty one.
    return other.empty() || (contains(other.low()) && contains(other.high()));
  }
  constexpr bool overlaps(const NOXbox& other) const {
    // The intervals are closed, so boxes that merely touch overlap: 0 to 1 and 1 to 2 share the
    // value 1.
    return x_range().overlaps(other.x_range()) && y_range().overlaps(other.y_range()) &&
           z_range().overlaps(other.z_range());
  }

  constexpr NOXbox enlarged(double margin) const {
    return {x_range().enlarged(margin), y_range().enlarged(margin), z_range().enlarged(margin)};
  }
  /// The smallest box that holds both.
  constexpr NOXbox operator|(const NOXbox& other) const {
    // Each axis is united separately, so a box with just one empty axis still contributes its
    // other two ranges.
    return {x_range() | other.x_range(), y_range() | other.y_range(), z_range() | other.z_range()};
  }
  constexpr NOXbox& operator|=(const NOXbox& other) { return *this = *this | other; }
  constexpr NOXbox& operator|=(const NOXposition& point) { return *this |= NOXbox(point); }

 private:
  NOXinterval ranges_[3];
};
