#pragma once

#include <cmath>

#include "math/geometry/vectors/constants.h"

// Points, vectors and directions in a parameter or view plane. Each is two consecutive doubles and nothing else.

/// What points and vectors share.
struct Coordinates2D {
  double x = 0;
  double y = 0;

  constexpr Coordinates2D() = default;
  constexpr Coordinates2D(double x, double y) : x(x), y(y) {}
  /// A null array gives (0, 0).
  constexpr explicit Coordinates2D(const double* xy) : x(xy ? xy[0] : 0), y(xy ? xy[1] : 0) {}

  /// `axis` is 0 or 1.
  constexpr double operator[](int axis) const { return axis == 0 ? x : y; }
  constexpr double& operator[](int axis) { return axis == 0 ? x : y; }

  constexpr double GetX() const { return x; }
  constexpr double GetY() const { return y; }
  constexpr void GetCoord(double& outX, double& outY) const {
    outX = x;
    outY = y;
  }
  constexpr void GetCoord(double* xy) const { GetCoord(xy[0], xy[1]); }
  constexpr void SetCoord(double newX, double newY) { *this = {newX, newY}; }
  constexpr void SetCoord(const double* xy) { *this = Coordinates2D(xy); }
};

struct NOXMABMath2DVector : Coordinates2D {
  using Coordinates2D::Coordinates2D;

  constexpr NOXMABMath2DVector& operator+=(const NOXMABMath2DVector& v) { return *this = {x + v.x, y + v.y}; }
  constexpr NOXMABMath2DVector& operator-=(const NOXMABMath2DVector& v) { return *this = {x - v.x, y - v.y}; }
  constexpr NOXMABMath2DVector& operator*=(double factor) { return *this = {x * factor, y * factor}; }

  constexpr double SquareNorm() const { return x * x + y * y; }
  double Norm() const { return std::sqrt(SquareNorm()); }

  /// A null vector stays null, and one that is unit to within rounding stays as it is.
  void Normalize() {
    const double square = SquareNorm();
    if (std::abs(square - 1) >= kMathEpsilon && square != 0) *this *= 1 / std::sqrt(square);
  }
  [[nodiscard]] NOXMABMath2DVector Normalized() const {
    NOXMABMath2DVector unit = *this;
    unit.Normalize();
    return unit;
  }

  /// This vector after a counter-clockwise quarter turn.
  constexpr NOXMABMath2DVector Perpendicular() const { return {-y, x}; }

  /// From this vector to `other`, counter-clockwise, in (-pi, pi]; 0 when either is null.
  double GetSignedAngle(const NOXMABMath2DVector& other) const;
  double GetSignedAngleInDegrees(const NOXMABMath2DVector& other) const {
    return GetSignedAngle(other) * kDegreesPerRadian;
  }

  /// Allows about 2.5e-4 radians, far more than in space. Holds for a null vector.
  bool IsParallel(const NOXMABMath2DVector& other) const;
  /// Allows about 3e-8 radians. Holds when one vector is null or negligible beside the other.
  bool IsOrthogonal(const NOXMABMath2DVector& other) const;
};

/// A unit vector, usable wherever a vector is read. Made from a null vector it is (1, 0).
/// Change it only by assignment or through its setters, which normalise again.
struct NOXMABMath2DDirection : NOXMABMath2DVector {
  constexpr NOXMABMath2DDirection() : NOXMABMath2DVector(1, 0) {}
  constexpr NOXMABMath2DDirection(double x, double y) : NOXMABMath2DVector(x, y) {
    const double square = SquareNorm();
    if (square == 0) {
      Coordinates2D::SetCoord(1, 0);
    } else if (square != 1) {
      const double length = std::sqrt(square);
      Coordinates2D::SetCoord(x / length, y / length);
    }
  }
  constexpr explicit NOXMABMath2DDirection(const NOXMABMath2DVector& v) : NOXMABMath2DDirection(v.x, v.y) {}

  constexpr void SetCoord(double newX, double newY) { *this = {newX, newY}; }
  constexpr void SetCoord(const double* xy) { SetCoord(xy[0], xy[1]); }
  constexpr void SetX(double newX) { SetCoord(newX, y); }
  constexpr void SetY(double newY) { SetCoord(x, newY); }

  void operator+=(const NOXMABMath2DVector&) = delete;
  void operator-=(const NOXMABMath2DVector&) = delete;
  void operator*=(double) = delete;
};

struct NOXMABMath2DPoint : Coordinates2D {
  using Coordinates2D::Coordinates2D;

  constexpr NOXMABMath2DPoint& operator+=(const NOXMABMath2DVector& v) { return *this = {x + v.x, y + v.y}; }
  constexpr NOXMABMath2DPoint& operator-=(const NOXMABMath2DVector& v) { return *this = {x - v.x, y - v.y}; }

  constexpr double SquareDistanceTo(const NOXMABMath2DPoint& other) const {
    return Square(x - other.x) + Square(y - other.y);
  }
  double DistanceTo(const NOXMABMath2DPoint& other) const { return std::sqrt(SquareDistanceTo(other)); }
};

constexpr NOXMABMath2DVector operator+(NOXMABMath2DVector a, const NOXMABMath2DVector& b) { return a += b; }
constexpr NOXMABMath2DVector operator-(NOXMABMath2DVector a, const NOXMABMath2DVector& b) { return a -= b; }
constexpr NOXMABMath2DVector operator-(const NOXMABMath2DVector& v) { return {-v.x, -v.y}; }
constexpr NOXMABMath2DVector operator*(double factor, NOXMABMath2DVector v) { return v *= factor; }
constexpr NOXMABMath2DVector operator*(NOXMABMath2DVector v, double factor) { return v *= factor; }
constexpr NOXMABMath2DVector operator/(const NOXMABMath2DVector& v, double divisor) {
  return {v.x / divisor, v.y / divisor};
}
constexpr NOXMABMath2DPoint operator+(NOXMABMath2DPoint p, const NOXMABMath2DVector& v) { return p += v; }
constexpr NOXMABMath2DPoint operator-(NOXMABMath2DPoint p, const NOXMABMath2DVector& v) { return p -= v; }
constexpr NOXMABMath2DVector operator-(const NOXMABMath2DPoint& a, const NOXMABMath2DPoint& b) {
  return {a.x - b.x, a.y - b.y};
}

/// Exact comparison.
constexpr bool operator==(const Coordinates2D& a, const Coordinates2D& b) { return a.x == b.x && a.y == b.y; }

constexpr double Dot(const NOXMABMath2DVector& a, const NOXMABMath2DVector& b) { return a.x * b.x + a.y * b.y; }
/// Positive when `b` points to the left of `a`.
constexpr double Cross(const NOXMABMath2DVector& a, const NOXMABMath2DVector& b) { return a.x * b.y - a.y * b.x; }

/// A point's position vector, and back.
constexpr NOXMABMath2DVector AsVector(const NOXMABMath2DPoint& p) { return {p.x, p.y}; }
constexpr NOXMABMath2DPoint AsPoint(const NOXMABMath2DVector& v) { return {v.x, v.y}; }

inline constexpr NOXMABMath2DPoint NOXMABMath2DO;
inline constexpr NOXMABMath2DDirection NOXMABMath2DI(1, 0);
inline constexpr NOXMABMath2DDirection NOXMABMath2DJ(0, 1);
