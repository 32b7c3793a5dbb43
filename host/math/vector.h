#pragma once

#include <cmath>

#include "host/math/resolutions.h"

/// A displacement in model space.
class NOXvector {
 public:
  constexpr NOXvector() = default;
  constexpr NOXvector(double x, double y, double z) : components_{x, y, z} {}

  constexpr double x() const { return components_[0]; }
  constexpr double y() const { return components_[1]; }
  constexpr double z() const { return components_[2]; }
  constexpr double operator[](int axis) const { return components_[axis]; }

  constexpr double len_sq() const { return x() * x() + y() * y() + z() * z(); }
  double len() const { return std::sqrt(len_sq()); }
  constexpr bool is_zero(double tolerance = NOXresabs) const { return len_sq() <= tolerance * tolerance; }
  bool is_finite() const { return std::isfinite(len_sq()); }

 private:
  double components_[3] = {};
};

constexpr NOXvector operator+(const NOXvector& a, const NOXvector& b) {
  return {a.x() + b.x(), a.y() + b.y(), a.z() + b.z()};
}
constexpr NOXvector operator-(const NOXvector& a, const NOXvector& b) {
  return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z()};
}
constexpr NOXvector operator-(const NOXvector& v) { return {-v.x(), -v.y(), -v.z()}; }
constexpr NOXvector operator*(double k, const NOXvector& v) { return {k * v.x(), k * v.y(), k * v.z()}; }
constexpr NOXvector operator*(const NOXvector& v, double k) { return k * v; }
constexpr NOXvector operator/(const NOXvector& v, double k) { return {v.x() / k, v.y() / k, v.z() / k}; }
constexpr NOXvector& operator+=(NOXvector& a, const NOXvector& b) { return a = a + b; }
constexpr NOXvector& operator-=(NOXvector& a, const NOXvector& b) { return a = a - b; }

constexpr double dot(const NOXvector& a, const NOXvector& b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }
constexpr NOXvector cross(const NOXvector& a, const NOXvector& b) {
  return {a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x()};
}

/// A direction: a vector of length 1, or the zero vector where there is no direction.
class NOXunit_vector : public NOXvector {
 public:
  constexpr NOXunit_vector() = default;
  NOXunit_vector(double x, double y, double z) : NOXunit_vector(NOXvector(x, y, z)) {}
  /// Normalises. A vector that is already of unit length keeps its bits, so a saved direction is restored exactly.
  explicit NOXunit_vector(const NOXvector& v) : NOXvector(v) {
    constexpr double kRounding = 1e-15;
    const double squared = v.len_sq();
    if (squared > 0 && std::abs(squared - 1) > kRounding) static_cast<NOXvector&>(*this) = v / std::sqrt(squared);
  }

  NOXunit_vector operator-() const { return NOXunit_vector(-x(), -y(), -z()); }
};

inline NOXunit_vector normalise(const NOXvector& v) { return NOXunit_vector(v); }

inline bool same_vector(const NOXvector& a, const NOXvector& b, double tolerance = NOXresabs) {
  return (a - b).is_zero(tolerance);
}
inline bool perpendicular(const NOXunit_vector& a, const NOXunit_vector& b, double tolerance = NOXresnor) {
  return std::abs(dot(a, b)) <= tolerance;
}

/// `v` without its component along `axis`. A vector that is already perpendicular keeps its bits, and so does the
/// answer when it is taken again.
inline NOXvector perpendicular_part(const NOXvector& v, const NOXunit_vector& axis) {
  constexpr double kRounding = 1e-14;
  // A vector nearly along the axis loses most of its digits to the first pass, which leaves more of the axis than
  // rounding would: the second takes that off.
  NOXvector part = v;
  for (int pass = 0; pass < 2; ++pass) {
    const double along = dot(part, axis);
    if (std::abs(along) <= kRounding * part.len()) break;
    part = part - along * axis;
  }
  return part;
}

/// A point in model space.
class NOXposition {
 public:
  constexpr NOXposition() = default;
  constexpr NOXposition(double x, double y, double z) : fromOrigin_(x, y, z) {}
  constexpr explicit NOXposition(const NOXvector& fromOrigin) : fromOrigin_(fromOrigin) {}

  constexpr double x() const { return fromOrigin_.x(); }
  constexpr double y() const { return fromOrigin_.y(); }
  constexpr double z() const { return fromOrigin_.z(); }
  constexpr double operator[](int axis) const { return fromOrigin_[axis]; }
  constexpr const NOXvector& from_origin() const { return fromOrigin_; }
  bool is_finite() const { return fromOrigin_.is_finite(); }

 private:
  NOXvector fromOrigin_;
};

constexpr NOXvector operator-(const NOXposition& a, const NOXposition& b) { return a.from_origin() - b.from_origin(); }
constexpr NOXposition operator+(const NOXposition& p, const NOXvector& v) { return NOXposition(p.from_origin() + v); }
constexpr NOXposition operator-(const NOXposition& p, const NOXvector& v) { return NOXposition(p.from_origin() - v); }
constexpr NOXposition& operator+=(NOXposition& p, const NOXvector& v) { return p = p + v; }

inline double distance(const NOXposition& a, const NOXposition& b) { return (a - b).len(); }
constexpr bool same_point(const NOXposition& a, const NOXposition& b, double tolerance = NOXresabs) {
  return (a - b).is_zero(tolerance);
}
/// `a` at fraction 0, `b` at fraction 1.
constexpr NOXposition interpolate(double fraction, const NOXposition& a, const NOXposition& b) {
  return a + fraction * (b - a);
}
