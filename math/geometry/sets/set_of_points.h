#pragma once

#include "math/geometry/sets/extendable_set.h"
#include "math/geometry/vectors/vector.h"
#include "system/core/internal_error.h"

/// A list of points in space, and what can be said of them as a cloud. Indices count from 0 and are not checked.
class NOXMABMathSetOfPoints : public NOXMABMathSetOf3DObjects {
 public:
  /// How the points spread about their centroid.
  enum class Spread { kCoincident = 0, kCollinear = 1, kUneven = 2, kSameInAllDirections = 3 };
  /// The simplest figure through the centroid that comes near all the points.
  enum class Shape { kPoint = 0, kLine = 1, kPlane = 2, kNone = 3 };

  NOXMABMathSetOfPoints() = default;
  /// From consecutive triples. Without them the points are undefined.
  explicit NOXMABMathSetOfPoints(int count, const double* coordinates = nullptr);

  NOXMABMathPoint GetPoint(int k) const { return GetItem<NOXMABMathPoint>(k); }
  void GetPoint(int k, NOXMABMathPoint& point) const { point = GetPoint(k); }
  void SetPoint(const NOXMABMathPoint& point, int k) { SetItem(k, point); }
  void SetPoint(double x, double y, double z, int k) { SetPoint({x, y, z}, k); }

  /// Point `k` is the first that is nearest to `point`. An empty set answers 0 and leaves `k`.
  double SquareDistanceToNearest(const NOXMABMathPoint& point, int& k) const;
  double DistanceToNearest(const NOXMABMathPoint& point, int& k) const;

  /// The first nearest pair. When `other` is null, or either set is empty, the squared distance is 1e12 and the
  /// indices are left.
  double SquareDistanceToNearest(const NOXMABMathSetOfPoints* other, int& k, int& otherK) const;
  double DistanceToNearest(const NOXMABMathSetOfPoints* other, int& k, int& otherK) const;

  /// Orthonormal axes from the largest spread to the smallest; they are left as they were when the points coincide.
  /// Raises the internal error for an empty set.
  void GetPrincipalAxes(NOXMABMathPoint& centroid, NOXMABMathVector& first, NOXMABMathVector& second,
                        NOXMABMathVector& third, Spread& spread) const;

  /// Whether all points are nearer than `tolerance` to the centroid, to the line along `first`, or to the plane of
  /// `first` and `second`. `deviation` is their greatest distance from that figure, 0 when there is none; it is left
  /// with the axes when the points coincide. `weights` is null, or holds one for each point; they should sum to 1.
  /// Raises the internal error for an empty set.
  void RecognizeShape(NOXMABMathPoint& centroid, NOXMABMathVector& first, NOXMABMathVector& second,
                      NOXMABMathVector& third, Shape& shape, double& deviation, double tolerance,
                      const double* weights) const;
  ResultCode TryRecognizeShape(NOXMABMathPoint& centroid, NOXMABMathVector& first, NOXMABMathVector& second,
                               NOXMABMathVector& third, Shape& shape, double& deviation, double tolerance,
                               const double* weights) const;
};
