/*
 * Finds nearest points and describes how a cloud of points is spread and which simple figure fits
 * it. Both descriptions start alike: `Centroid` feeds `Scatter`, whose matrix `FindAxes` solves
 * for axes and moments. `GetPrincipalAxes` then judges the moments alone through `SpreadOf`, while
 * `RecognizeShape` leaves their values aside and measures the points against the axes through
 * `ShapeOf`. When no axes are found, the points count as coincident.
 */
#include "math/geometry/sets/set_of_points.h"

#include <algorithm>
#include <optional>

#include "host/services/math_functions.h"
#include "math/geometry/matrices/matrix_3x3.h"
#include "math/geometry/sets/nearest_pair.h"

namespace {

using Point = NOXMABMathPoint;
using Points = NOXMABMathSetOfPoints;
using Vector = NOXMABMathVector;

/// The sizes of the eigenvalues of a cloud's scatter matrix, scaled to a largest coefficient of 1, by their axes.
struct Moments {
  double first;
  double second;
  double third;
};

Point Centroid(const Points& points, const double* weights) {
  const int count = points.GetItemCount();
  Require(count > 0);
  Vector sum;
  for (int k = 0; k < count; ++k) sum += (weights ? weights[k] : 1) * AsVector(points.GetPoint(k));
  // A weighted sum is not divided by the total weight: weights 0.25 and 0.75 on x = 0 and x = 4
  // give 3, but doubled weights would give 6.
  return AsPoint(weights ? sum : sum / count);
}

NOXMABMath3x3Matrix Scatter(const Points& points, const Point& centroid, const double* weights) {
  Vector rows[3];
  for (int k = 0; k < points.GetItemCount(); ++k) {
    const Vector offset = points.GetPoint(k) - centroid;
    for (int i = 0; i < 3; ++i) rows[i] += (weights ? weights[k] : 1) * offset[i] * offset;
  }
  // Both halves read the upper triangle, entry (2, 0) from `rows[0][2]`, so the matrix is exactly
  // symmetric.
  return NOXMABMath3x3Matrix::Tabulate([&](int i, int j) { return rows[std::min(i, j)][std::max(i, j)]; });
}

/// Nothing, with the axes untouched, when the points coincide.
std::optional<Moments> FindAxes(const NOXMABMath3x3Matrix& scatter, Vector& first, Vector& second, Vector& third) {
  const double scale = scatter.MaxAbsCoefficient();
  // The coefficients are sums of squared lengths, so the limit applies to those and not to a
  // distance. Dividing by the scale then lets the tolerances in `SpreadOf` work alike for small
  // and large clouds.
  if (scale < kMathTolerance) return std::nullopt;
  NOXMABMath3x3Matrix scaled = scatter / scale;
  scaled.ComputeKind();

  int count = 0;
  double values[3];
  double vectors[9];
  scaled.EigenSolve(count, values, vectors);
  Require(count == 3);
  // The solver's results are read backwards, so that its last value and vector become the first
  // axis.
  first.SetCoord(vectors + 6);
  second.SetCoord(vectors + 3);
  third.SetCoord(vectors);
  // Values of -1, -0.5 and -0.1 become sizes 0.1, 0.5 and 1, which the check below rejects.
  const Moments moments{std::abs(values[2]), std::abs(values[1]), std::abs(values[0])};
  // Only negative weights can reverse the order.
  Require(!(moments.first < moments.second && moments.second < moments.third));
  return moments;
}

Points::Spread SpreadOf(const Moments& moments) {
  const auto [first, second, third] = moments;
  // Points along the x axis leave one coefficient, scaled to 1, and so the moments 1, 0 and 0.
  if (first > kMathTolerance && std::max(second, third) <= kMathTolerance) return Points::Spread::kCollinear;
  // The corners of a cube give the moments 1, 1 and 1.
  if (std::max({first - second, first - third, second - third}) < kMathTolerance) {
    return Points::Spread::kSameInAllDirections;
  }
  Require(first >= second && second >= third);
  return Points::Spread::kUneven;
}

/// Whether every point is nearer than `tolerance` to a figure; only then is `deviation` written.
template <class SquareDistance>
bool AllNear(const Points& points, double tolerance, double& deviation, SquareDistance squareDistance) {
  double largest = 0;
  for (int k = 0; k < points.GetItemCount(); ++k) {
    largest = std::max(largest, squareDistance(points.GetPoint(k)));
    // Reaching the tolerance already fails, so a tolerance of 0 accepts no figure, even for points
    // exactly on it.
    if (largest >= Square(tolerance)) return false;
  }
  deviation = tolm_sqrt(largest);
  return true;
}

Points::Shape ShapeOf(const Points& points, const Point& centroid, const Vector& first, const Vector& second,
                      double tolerance, double& deviation) {
  const Vector normal = Cross(first, second).Normalized();
  const auto toCentroid = [&](const Point& p) { return p.SquareDistanceTo(centroid); };
  // As `first` has length 1, the length of the cross product is the distance to the line: offset
  // (3, 4, 0) and the x axis give 4.
  const auto toLine = [&](const Point& p) { return Cross(p - centroid, first).SquareNorm(); };
  const auto toPlane = [&](const Point& p) { return Square(Dot(p - centroid, normal)); };
  // The order matters: points near the line are also near the plane, so testing the plane earlier
  // would hide the simpler figure.
  if (AllNear(points, tolerance, deviation, toCentroid)) return Points::Shape::kPoint;
  if (AllNear(points, tolerance, deviation, toLine)) return Points::Shape::kLine;
  if (AllNear(points, tolerance, deviation, toPlane)) return Points::Shape::kPlane;
  deviation = 0;
  return Points::Shape::kNone;
}

}  // namespace

Points::NOXMABMathSetOfPoints(int count, const double* coordinates) : NOXMABMathSetOf3DObjects(count) {
  if (coordinates) std::copy_n(coordinates, GetValueCount(), GetData());
}

double Points::SquareDistanceToNearest(const Point& point, int& k) const {
  return GetItemCount() == 0 ? 0 : point.SquareDistanceToNearest(GetData(), GetItemCount(), k);
}

double Points::DistanceToNearest(const Point& point, int& k) const {
  return tolm_sqrt(SquareDistanceToNearest(point, k));
}

double Points::SquareDistanceToNearest(const Points* other, int& k, int& otherK) const {
  const std::optional<NearestPair> pair = FindNearestPair(*this, other);
  if (!pair) return kSquareDistanceToNothing;
  k = pair->index;
  otherK = pair->otherIndex;
  return pair->squareDistance;
}

double Points::DistanceToNearest(const Points* other, int& k, int& otherK) const {
  return tolm_sqrt(SquareDistanceToNearest(other, k, otherK));
}

void Points::GetPrincipalAxes(Point& centroid, Vector& first, Vector& second, Vector& third, Spread& spread) const {
  centroid = Centroid(*this, nullptr);
  const std::optional<Moments> moments = FindAxes(Scatter(*this, centroid, nullptr), first, second, third);
  spread = moments ? SpreadOf(*moments) : Spread::kCoincident;
}

void Points::RecognizeShape(Point& centroid, Vector& first, Vector& second, Vector& third, Shape& shape,
                            double& deviation, double tolerance, const double* weights) const {
  centroid = Centroid(*this, weights);
  const bool hasAxes = FindAxes(Scatter(*this, centroid, weights), first, second, third).has_value();
  shape = hasAxes ? ShapeOf(*this, centroid, first, second, tolerance, deviation) : Shape::kPoint;
}

ResultCode Points::TryRecognizeShape(Point& centroid, Vector& first, Vector& second, Vector& third, Shape& shape,
                                     double& deviation, double tolerance, const double* weights) const {
  // If the error is raised after the centroid has been found, that output has already been
  // changed.
  return RunTrapped([&] { RecognizeShape(centroid, first, second, third, shape, deviation, tolerance, weights); });
}
