/*
 * Decides whether the points of a set lie on one circle in space, and fits that circle. The first,
 * the middle and one of the last two points span a plane, and the centre and the radius are fitted
 * by least squares in its two coordinates. The result is then tested against each point in space,
 * so a single outlier rejects the set. Each step needs the result of the one before, and the first
 * to fail ends the search.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "host/services/math_functions.h"
#include "math/linear/point_set/point_set.h"

namespace {

/// Three coordinates of a set's points, seen as points of space.
class SpacePoints {
 public:
  SpacePoints(const NOXMABMathSetOfPointsND& set, const std::array<int, 3>& coordinates)
      : data_(set.GetData()),
        dimension_(set.GetDimension()),
        count_(set.GetNumberOfPoints()),
        coordinates_(coordinates) {}

  int size() const { return count_; }
  NOXMABMathPoint operator[](int i) const {
    const double* point = data_ + i * dimension_;
    return {point[coordinates_[0]], point[coordinates_[1]], point[coordinates_[2]]};
  }

 private:
  // Points into the set's own array, so the set must stay alive and unchanged while this view is
  // in use.
  const double* data_;
  std::ptrdiff_t dimension_;
  int count_;
  std::array<int, 3> coordinates_;
};

struct PlaneFrame {
  NOXMABMathPoint origin;
  NOXMABMathVector u;
  NOXMABMathVector v;
  NOXMABMathVector normal;

  NOXMABMath2DVector InPlane(const NOXMABMathPoint& p) const { return {Dot(p - origin, u), Dot(p - origin, v)}; }
};

std::optional<PlaneFrame> FindPlane(const SpacePoints& points) {
  const NOXMABMathPoint middle = points[(points.size() - 1) / 2];
  const NOXMABMathVector toFirst = points[0] - middle;
  // On a full circle the last point repeats the first.
  for (const int last : {points.size() - 1, points.size() - 2}) {
    const NOXMABMathVector across = Cross(toFirst, points[last] - middle);
    // Parallel or very short arms span no plane. This also keeps both divisions below away from
    // zero, since a zero `toFirst` makes the product zero too.
    if (across.SquareNorm() < (toFirst.SquareNorm() + 1) * kMathSquareTolerance) continue;
    const NOXMABMathVector normal = across / across.Norm();
    const NOXMABMathVector u = toFirst / toFirst.Norm();
    return PlaneFrame{middle, u, Cross(u, normal), normal};
  }
  return std::nullopt;
}

bool InnerPointsLieIn(const PlaneFrame& plane, const SpacePoints& points, double planeTolerance) {
  const double offset = Dot(plane.normal, AsVector(plane.origin));
  // Rounding grows with the plane's distance from the coordinate origin, and so does the
  // tolerance; `planeTolerance` can only widen it.
  const double tolerance = std::max((std::abs(offset) + 1) * kMathTolerance, planeTolerance);
  for (int i = 1; i < points.size() - 2; ++i) {
    if (std::abs(Dot(plane.normal, AsVector(points[i])) - offset) > tolerance) return false;
  }
  return true;
}

/// The centre that minimises the squared errors of the squared distances.
std::optional<NOXMABMath2DVector> FitCenter(const PlaneFrame& plane, const SpacePoints& points) {
  NOXMABMath2DVector sum;
  for (int i = 0; i < points.size(); ++i) sum += plane.InPlane(points[i]);
  const NOXMABMath2DVector mean = sum / points.size();

  double xx = 0, xy = 0, yy = 0;
  NOXMABMath2DVector skew;
  for (int i = 0; i < points.size(); ++i) {
    const NOXMABMath2DVector p = plane.InPlane(points[i]) - mean;
    xx += p.x * p.x;
    xy += p.x * p.y;
    yy += p.y * p.y;
    skew += p.SquareNorm() * p;
  }
  const double determinant = xx * yy - xy * xy;
  if (determinant == 0) return std::nullopt;
  // Around the mean the linear sums vanish, which leaves two equations for Cramer's rule. For (1,
  // 0), (0, 1), (-1, 0) the mean is (0, 1/3), xx = 2, yy = 2/3, xy = 0 and skew = (0, -4/9), so
  // the shift is (0, -1/3) and the centre (0, 0).
  return mean + NOXMABMath2DVector(skew.x * yy - skew.y * xy, skew.y * xx - skew.x * xy) / (2 * determinant);
}

double FitRadius(const PlaneFrame& plane, const SpacePoints& points, const NOXMABMath2DVector& center) {
  double sum = 0;
  for (int i = 0; i < points.size(); ++i) sum += (plane.InPlane(points[i]) - center).SquareNorm();
  const double radius = tolm_sqrt(sum / points.size());
  const double whole = std::round(radius);
  return std::abs(radius - whole) < radius * kMathTolerance ? whole : radius;
}

struct CircleTest {
  double radius;
  NOXMABMathVector normal;
  double tolerance;
  bool measuresHeight;

  bool Accepts(const NOXMABMathVector& fromCenter) const {
    const double square = fromCenter.SquareNorm();
    if (tolerance == 0) return std::abs(square - Square(radius)) <= (Square(radius) + 1) * kMathTolerance;
    if (!measuresHeight) return std::abs(tolm_sqrt(square) - radius) <= tolerance;
    // The distance to the circle is at most the tolerance, squared twice. Where the point and the circle lie within
    // the tolerance of the centre together, they lie within it of each other.
    const double height = Dot(fromCenter, normal);
    // With radius 5, tolerance 1 and a point 1 above the circle, `square` is 26 and `reach` 50;
    // 2500 <= 100 * (26 - 1) just accepts it.
    const double reach = Square(radius) + square - Square(tolerance);
    return reach <= 0 || Square(reach) <= 4 * Square(radius) * (square - Square(height));
  }
};

}  // namespace

bool NOXMABMathSetOfPointsND::IsCircle(const std::array<int, 3>& coordinates, FittedCircle& circle, double tolerance,
                                       double planeTolerance) const {
  if (GetNumberOfPoints() < 3 || dimension_ < 3) return false;
  const SpacePoints points(*this, coordinates);
  const std::optional<PlaneFrame> plane = FindPlane(points);
  if (!plane || !InnerPointsLieIn(*plane, points, planeTolerance)) return false;
  const std::optional<NOXMABMath2DVector> center = FitCenter(*plane, points);
  if (!center) return false;

  // Centre and radius are written before the points are tested, so they may have changed even when
  // the answer is false; the axes are set only on success.
  circle.center = plane->origin + center->x * plane->u + center->y * plane->v;
  circle.radius = FitRadius(*plane, points, *center);
  // With a zero `planeTolerance`, a nonzero `tolerance` limits only how far the distance from the
  // centre may differ from the radius.
  const CircleTest test{circle.radius, plane->normal, tolerance, planeTolerance != 0};
  for (int i = 0; i < points.size(); ++i) {
    if (!test.Accepts(points[i] - circle.center)) return false;
  }
  circle.firstAxis = plane->u;
  circle.secondAxis = plane->v;
  return true;
}
