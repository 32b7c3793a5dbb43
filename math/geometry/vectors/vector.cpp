/*
 * Holds the longer operations on coordinates: conversions to and from spherical and cylindrical
 * form, angles, parallel and orthogonal tests, and the nearest-point search. The general
 * conversions sit in Coordinates3D; directions wrap the setters to stay unit, and points wrap the
 * getters to settle undetermined angles. The angle functions return radians, and the tests compare
 * squares, so they need no roots.
 */
#include "math/geometry/vectors/vector.h"

#include "math/geometry/vectors/vector_2d.h"

// Extra fields or a virtual function would stop the build here. NOXMABMathVector is covered
// through NOXMABMathDirection, which derives from it.
static_assert(sizeof(NOXMABMathPoint) == 3 * sizeof(double) && sizeof(NOXMABMathDirection) == 3 * sizeof(double));
static_assert(sizeof(NOXMABMath2DPoint) == 2 * sizeof(double) && sizeof(NOXMABMath2DDirection) == 2 * sizeof(double));

namespace {

/// Whether two vectors of these squared lengths make no angle worth measuring.
bool IsDegeneratePair(double squareA, double squareB) {
  // The limits are on squares, so they stand for a length of 1e-15 and a length ratio of 1e-15.
  // The two length tests come first and keep zero out of the divisions.
  return squareA <= kMathSquareEpsilon || squareB <= kMathSquareEpsilon || squareA / squareB < kMathSquareEpsilon ||
         squareB / squareA < kMathSquareEpsilon;
}

// Accepts a cosine up to about 3.2e-8 either way. Against (0, 1, 0), the vector (1, 1e-8, 0)
// passes with 1e-16 <= 1e-15, while (1, 1e-7, 0) fails with 1e-14.
template <class Vector>
bool AreOrthogonal(const Vector& a, const Vector& b) {
  const double squareA = a.SquareNorm();
  const double squareB = b.SquareNorm();
  return IsDegeneratePair(squareA, squareB) || Square(Dot(a, b)) <= kMathEpsilon * squareA * squareB;
}

}  // namespace

void Coordinates3D::SetSphericalCoord(double radius, double azimuth, double elevation) {
  SetCylindricalCoord(radius * std::cos(elevation), azimuth, radius * std::sin(elevation));
}

void Coordinates3D::SetCylindricalCoord(double radius, double azimuth, double height) {
  SetCoord(radius * std::cos(azimuth), radius * std::sin(azimuth), height);
}

void Coordinates3D::GetSphericalCoord(double& radius, double& azimuth, double& elevation) const {
  radius = std::sqrt(x * x + y * y + z * z);
  // On the z axis the result depends on the signs of the zeros: atan2(0, -0) is pi.
  // NOXMABMathPoint overrides this with 0.
  azimuth = std::atan2(y, x);
  elevation = std::atan2(z, std::sqrt(x * x + y * y));
}

void Coordinates3D::GetCylindricalCoord(double& radius, double& azimuth, double& height) const {
  radius = std::sqrt(x * x + y * y);
  azimuth = std::atan2(y, x);
  height = z;
}

void NOXMABMathVector::Decompose(const NOXMABMathVector& direction, NOXMABMathVector& parallel,
                                 NOXMABMathVector& perpendicular) const {
  // Both inputs are copied before any output is written, so an output may be this vector or
  // `direction` itself. A null direction leaves everything in `perpendicular`.
  const NOXMABMathVector whole = *this;
  const NOXMABMathVector unit = direction.Normalized();
  parallel = Dot(whole, unit) * unit;
  perpendicular = whole - parallel;
}

double NOXMABMathVector::GetAngle(const NOXMABMathVector& other) const {
  if (SquareNorm() == 0 || other.SquareNorm() == 0) return 0;
  // The sine and cosine share the factor of both lengths, so no normalising is needed, and small
  // angles stay accurate where an arc cosine would lose digits.
  return std::atan2(Cross(*this, other).Norm(), Dot(*this, other));
}

double NOXMABMathVector::GetSignedAngle(const NOXMABMathVector& other, const NOXMABMathVector& reference) const {
  const double angle = GetAngle(other);
  // From x to -y, seen from the tip of z, the cross product points along -z, so pi / 2 becomes 3
  // pi / 2.
  return Dot(Cross(*this, other), reference) < 0 ? kTwoPi - angle : angle;
}

bool NOXMABMathVector::IsParallel(const NOXMABMathVector& other) const {
  const double square = SquareNorm();
  const double otherSquare = other.SquareNorm();
  return IsDegeneratePair(square, otherSquare) ||
         Square(Dot(*this, other)) >= (1 - 2 * kMathEpsilon) * square * otherSquare;
}

bool NOXMABMathVector::IsOrthogonal(const NOXMABMathVector& other) const { return AreOrthogonal(*this, other); }

void NOXMABMathDirection::SetSphericalCoord(double /*radius*/, double azimuth, double elevation) {
  // The qualified name reaches the base setter; unqualified, this would call itself.
  Coordinates3D::SetSphericalCoord(1, azimuth, elevation);
}

void NOXMABMathDirection::SetCylindricalCoord(double radius, double azimuth, double height) {
  const double length = std::sqrt(radius * radius + height * height);
  if (length < kMathEpsilon) {
    Coordinates3D::SetCylindricalCoord(1, azimuth, 0);
  } else {
    // Dividing both by the same length keeps the slope: radius 3 and height 4 become 0.6 and 0.8.
    Coordinates3D::SetCylindricalCoord(radius / length, azimuth, height / length);
  }
}

double NOXMABMathPoint::SquareDistanceToNearest(const double* points, int count, int& index) const {
  index = 0;
  double nearest = SquareDistanceTo(NOXMABMathPoint(points));
  for (int i = 1; i < count; ++i) {
    const double square = SquareDistanceTo(NOXMABMathPoint(points + 3 * i));
    // The strict comparison keeps the earliest of equally near points.
    if (square < nearest) {
      nearest = square;
      index = i;
    }
  }
  return nearest;
}

void NOXMABMathPoint::GetSphericalCoord(double& radius, double& azimuth, double& elevation) const {
  Coordinates3D::GetSphericalCoord(radius, azimuth, elevation);
  // The comparison also matches -0, for which atan2 could have given pi or -pi.
  if (x == 0 && y == 0) azimuth = 0;
  if (radius == 0) elevation = 0;
}

void NOXMABMathPoint::GetCylindricalCoord(double& radius, double& azimuth, double& height) const {
  Coordinates3D::GetCylindricalCoord(radius, azimuth, height);
  if (x == 0 && y == 0) azimuth = 0;
}

double NOXMABMath2DVector::GetSignedAngle(const NOXMABMath2DVector& other) const {
  if (SquareNorm() == 0 || other.SquareNorm() == 0) return 0;
  // Adding 0 turns a cross product of -0 into +0, so that a half turn is always +pi.
  return std::atan2(Cross(*this, other) + 0.0, Dot(*this, other));
}

bool NOXMABMath2DVector::IsParallel(const NOXMABMath2DVector& other) const {
  // A wider margin than in space: sines up to about 2.5e-4 pass. A null vector passes as 0 >= 0.
  return Square(Dot(*this, other)) >= SquareNorm() * other.SquareNorm() * (1 - 2 * NOXMABMathSqrtEpsilon);
}

bool NOXMABMath2DVector::IsOrthogonal(const NOXMABMath2DVector& other) const { return AreOrthogonal(*this, other); }
