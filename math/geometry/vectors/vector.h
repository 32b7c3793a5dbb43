#pragma once

#include <cmath>

#include "math/geometry/vectors/constants.h"

// Points, vectors and directions in space. Each is three consecutive doubles and nothing else.
// Angles are in radians: the azimuth runs from x towards y, the elevation rises from the xy plane.

/// What points and vectors share.
struct Coordinates3D {
  double x = 0;
  double y = 0;
  double z = 0;

  constexpr Coordinates3D() = default;
  constexpr Coordinates3D(double x, double y, double z) : x(x), y(y), z(z) {}
  constexpr explicit Coordinates3D(const double* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {}

  /// `axis` is 0, 1 or 2.
  constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

  constexpr double GetX() const { return x; }
  constexpr double GetY() const { return y; }
  constexpr double GetZ() const { return z; }
  constexpr void GetCoord(double& outX, double& outY, double& outZ) const {
    outX = x;
    outY = y;
    outZ = z;
  }
  constexpr void GetCoord(double* xyz) const { GetCoord(xyz[0], xyz[1], xyz[2]); }
  constexpr void SetCoord(double newX, double newY, double newZ) { *this = {newX, newY, newZ}; }
  constexpr void SetCoord(const double* xyz) { *this = Coordinates3D(xyz); }

  void SetSphericalCoord(double radius, double azimuth, double elevation);
  void SetCylindricalCoord(double radius, double azimuth, double height);
  void GetSphericalCoord(double& radius, double& azimuth, double& elevation) const;
  void GetCylindricalCoord(double& radius, double& azimuth, double& height) const;
};

struct NOXMABMathVector : Coordinates3D {
  using Coordinates3D::Coordinates3D;

  constexpr NOXMABMathVector& operator+=(const NOXMABMathVector& v) { return *this = {x + v.x, y + v.y, z + v.z}; }
  constexpr NOXMABMathVector& operator-=(const NOXMABMathVector& v) { return *this = {x - v.x, y - v.y, z - v.z}; }
  constexpr NOXMABMathVector& operator*=(double factor) { return *this = {x * factor, y * factor, z * factor}; }

  constexpr double SquareNorm() const { return x * x + y * y + z * z; }
  double Norm() const { return std::sqrt(SquareNorm()); }

  /// A null vector stays null, and one that is unit to within rounding stays as it is.
  constexpr void Normalize() {
    const double square = SquareNorm();
    const bool isUnit = square - 1 < kMathEpsilon && 1 - square < kMathEpsilon;
    if (!isUnit && square != 0) *this *= 1 / std::sqrt(square);
  }
  [[nodiscard]] constexpr NOXMABMathVector Normalized() const {
    NOXMABMathVector unit = *this;
    unit.Normalize();
    return unit;
  }

  /// Splits this vector into its parts along `direction` and across it.
  void Decompose(const NOXMABMathVector& direction, NOXMABMathVector& parallel, NOXMABMathVector& perpendicular) const;

  /// In [0, pi]; 0 when either vector is null.
  double GetAngle(const NOXMABMathVector& other) const;
  double GetAngleInDegrees(const NOXMABMathVector& other) const { return GetAngle(other) * kDegreesPerRadian; }

  /// From this vector to `other`, counter-clockwise seen from the tip of `reference`; in [0, 2 pi).
  double GetSignedAngle(const NOXMABMathVector& other, const NOXMABMathVector& reference) const;
  double GetSignedAngleInDegrees(const NOXMABMathVector& other, const NOXMABMathVector& reference) const {
    return GetSignedAngle(other, reference) * kDegreesPerRadian;
  }

  /// Both allow about 4e-8 radians, and both hold when one vector is null or negligible beside the other.
  bool IsParallel(const NOXMABMathVector& other) const;
  bool IsOrthogonal(const NOXMABMathVector& other) const;
};

/// A unit vector, usable wherever a vector is read. Made from a null vector it is (1, 0, 0).
/// Change it only by assignment or through its setters.
struct NOXMABMathDirection : NOXMABMathVector {
  constexpr NOXMABMathDirection() : NOXMABMathVector(1, 0, 0) {}
  constexpr NOXMABMathDirection(double x, double y, double z) : NOXMABMathVector(x, y, z) {
    const double square = NOXMABMathVector::SquareNorm();
    if (square == 0) {
      Coordinates3D::SetCoord(1, 0, 0);
    } else if (square != 1) {
      NOXMABMathVector::operator*=(1 / std::sqrt(square));
    }
  }
  constexpr explicit NOXMABMathDirection(const NOXMABMathVector& v) : NOXMABMathDirection(v.x, v.y, v.z) {}

  constexpr void SetCoord(double newX, double newY, double newZ) { *this = {newX, newY, newZ}; }
  constexpr void SetCoord(const double* xyz) { SetCoord(xyz[0], xyz[1], xyz[2]); }
  /// The radius is ignored.
  void SetSphericalCoord(double radius, double azimuth, double elevation);
  /// With no radius and no height, the horizontal direction of that azimuth.
  void SetCylindricalCoord(double radius, double azimuth, double height);

  constexpr double SquareNorm() const { return 1; }
  constexpr double Norm() const { return 1; }

  void operator+=(const NOXMABMathVector&) = delete;
  void operator-=(const NOXMABMathVector&) = delete;
  void operator*=(double) = delete;
};

struct NOXMABMathPoint : Coordinates3D {
  using Coordinates3D::Coordinates3D;

  constexpr NOXMABMathPoint& operator+=(const NOXMABMathVector& v) { return *this = {x + v.x, y + v.y, z + v.z}; }
  constexpr NOXMABMathPoint& operator-=(const NOXMABMathVector& v) { return *this = {x - v.x, y - v.y, z - v.z}; }

  constexpr double SquareDistanceTo(const NOXMABMathPoint& other) const {
    return Square(x - other.x) + Square(y - other.y) + Square(z - other.z);
  }
  double DistanceTo(const NOXMABMathPoint& other) const { return std::sqrt(SquareDistanceTo(other)); }

  /// To the nearest of `count` >= 1 points, given as consecutive triples; `index` is the first that is so near.
  double SquareDistanceToNearest(const double* points, int count, int& index) const;
  double DistanceToNearest(const double* points, int count, int& index) const {
    return std::sqrt(SquareDistanceToNearest(points, count, index));
  }

  /// An angle that the point leaves undetermined is 0, whatever the signs of its zeros.
  void GetSphericalCoord(double& radius, double& azimuth, double& elevation) const;
  void GetCylindricalCoord(double& radius, double& azimuth, double& height) const;
};

constexpr NOXMABMathVector operator+(NOXMABMathVector a, const NOXMABMathVector& b) { return a += b; }
constexpr NOXMABMathVector operator-(NOXMABMathVector a, const NOXMABMathVector& b) { return a -= b; }
constexpr NOXMABMathVector operator-(const NOXMABMathVector& v) { return {-v.x, -v.y, -v.z}; }
constexpr NOXMABMathVector operator*(double factor, NOXMABMathVector v) { return v *= factor; }
constexpr NOXMABMathVector operator*(NOXMABMathVector v, double factor) { return v *= factor; }
constexpr NOXMABMathVector operator/(const NOXMABMathVector& v, double divisor) {
  return {v.x / divisor, v.y / divisor, v.z / divisor};
}
constexpr NOXMABMathPoint operator+(NOXMABMathPoint p, const NOXMABMathVector& v) { return p += v; }
constexpr NOXMABMathPoint operator-(NOXMABMathPoint p, const NOXMABMathVector& v) { return p -= v; }
constexpr NOXMABMathVector operator-(const NOXMABMathPoint& a, const NOXMABMathPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// Exact comparison.
constexpr bool operator==(const Coordinates3D& a, const Coordinates3D& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

constexpr double Dot(const NOXMABMathVector& a, const NOXMABMathVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr NOXMABMathVector Cross(const NOXMABMathVector& a, const NOXMABMathVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// A point's position vector, and back.
constexpr NOXMABMathVector AsVector(const NOXMABMathPoint& p) { return {p.x, p.y, p.z}; }
constexpr NOXMABMathPoint AsPoint(const NOXMABMathVector& v) { return {v.x, v.y, v.z}; }

inline constexpr NOXMABMathPoint NOXMABMathO;
inline constexpr NOXMABMathDirection NOXMABMathI(1, 0, 0);
inline constexpr NOXMABMathDirection NOXMABMathJ(0, 1, 0);
inline constexpr NOXMABMathDirection NOXMABMathK(0, 0, 1);
