#pragma once

#include <algorithm>
#include <bit>
#include <utility>

/// What the boxes of space and of the plane share. A box is closed: a point on a side is inside it, and boxes that
/// touch intersect. It starts empty, and the limits of an empty box mean nothing.
template <class Point, int N>
class AlignedBox {
 public:
  constexpr AlignedBox() = default;
  /// Without `sort` the corners are stored as given, even when `low` lies above `high`.
  constexpr AlignedBox(const Point& low, const Point& high, bool sort) : low_(low), high_(high), empty_(false) {
    for (int k = 0; sort && k < N; ++k) {
      if (low_[k] > high_[k]) std::swap(low_[k], high_[k]);
    }
  }

  constexpr bool IsEmpty() const { return empty_; }

  /// On an empty box these set both corners.
  void SetLow(const Point& low) { SetCorners(low, empty_ ? low : high_); }
  void SetHigh(const Point& high) { SetCorners(empty_ ? high : low_, high); }

  void AddPoint(const Point& p) { Include(p, p); }
  void Union(const AlignedBox& other) {
    if (!other.empty_) Include(other.low_, other.high_);
  }
  void SetToUnion(AlignedBox a, const AlignedBox& b) {
    a.Union(b);
    *this = a;
  }

  /// Boxes that are apart by no more than `tolerance` give a box whose low lies above its high.
  void SetToIntersection(const AlignedBox& a, const AlignedBox& b, double tolerance = 0) {
    empty_ = !a.Intersects(b, tolerance);
    for (int k = 0; !empty_ && k < N; ++k) {
      low_[k] = std::max(a.low_[k], b.low_[k]);
      high_[k] = std::min(a.high_[k], b.high_[k]);
    }
  }

  /// Moves every side outwards.
  void Enlarge(double offset) {
    for (int k = 0; !empty_ && k < N; ++k) {
      low_[k] -= offset;
      high_[k] += offset;
    }
  }

  bool Contains(const Point& p, double tolerance = 0) const {
    bool inside = !empty_;
    for (int k = 0; k < N; ++k) inside = inside && low_[k] - tolerance <= p[k] && p[k] <= high_[k] + tolerance;
    return inside;
  }

  /// Every box but an empty one contains an empty box.
  bool ContainsBox(const AlignedBox& other) const {
    if (empty_ || other.empty_) return !empty_;
    for (int k = 0; k < N; ++k) {
      if (other.low_[k] < low_[k] || other.high_[k] > high_[k]) return false;
    }
    return true;
  }

  bool Intersects(const AlignedBox& other, double tolerance = 0) const {
    if (empty_ || other.empty_) return false;
    for (int k = 0; k < N; ++k) {
      if (low_[k] > other.high_[k] + tolerance || other.low_[k] > high_[k] + tolerance) return false;
    }
    return true;
  }

  /// Cohen-Sutherland clipping of `start` towards `end`.
  bool IntersectsSegment(Point start, const Point& end) const {
    if (empty_) return false;
    const unsigned endSides = Outcode(end);
    unsigned startSides = Outcode(start);
    if (endSides == 0 || CrossesOneSlabOnly(startSides, endSides)) return true;
    while (startSides != 0 && (startSides & endSides) == 0) {
      MoveOntoSide(start, end, std::countr_zero(startSides));
      startSides = Outcode(start);
    }
    return startSides == 0;
  }

  /// The sides beyond which `p` lies: bit 2k for below the low of axis k, bit 2k + 1 for above its high.
  unsigned Outcode(const Point& p) const {
    unsigned sides = 0;
    for (int k = 0; k < N; ++k) sides |= (low_[k] > p[k] ? kBelow : p[k] > high_[k] ? kAbove : 0) << (2 * k);
    return sides;
  }

 protected:
  void SetCorners(Point low, Point high) { *this = AlignedBox(low, high, false); }

  Point low_;
  Point high_;
  bool empty_ = true;

 private:
  static constexpr unsigned kBelow = 1;
  static constexpr unsigned kAbove = 2;

  void Include(const Point& low, const Point& high) {
    if (empty_) return SetCorners(low, high);
    for (int k = 0; k < N; ++k) {
      low_[k] = std::min(low_[k], low[k]);
      high_[k] = std::max(high_[k], high[k]);
    }
  }

  static bool CrossesOneSlabOnly(unsigned startSides, unsigned endSides) {
    for (int k = 0; k < N; ++k) {
      if ((startSides | endSides) == (kBelow | kAbove) << (2 * k)) return true;
    }
    return false;
  }

  /// `side` is the number of a bit of the outcode. `p` lies beyond that side and `target` does not.
  void MoveOntoSide(Point& p, const Point& target, int side) const {
    const int axis = side / 2;
    const double limit = side % 2 == 0 ? low_[axis] : high_[axis];
    p += (limit - p[axis]) / (target[axis] - p[axis]) * (target - p);
    p[axis] = limit;
  }
};
