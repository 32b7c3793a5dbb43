/*
 * Fits a conic to two chosen coordinates of a set's points and tests whether the points lie on it.
 * The points are projected, moved into a centred and scaled frame and fitted there by linear least
 * squares, and the equation is then carried back to the original coordinates. For recognition that
 * equation is classified, and each point is measured against the resulting shape rather than
 * against the equation.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/services/math_functions.h"
#include "math/geometry/boxes/box_2d.h"
#include "math/linear/matrix/square_matrix.h"
#include "math/linear/point_set/point_set.h"

namespace {

/// A conic has five degrees of freedom.
constexpr int kUnknowns = 5;
constexpr double kVertexTolerance = 1e-9;

using PlanePoints = std::vector<NOXMABMath2DPoint>;

PlanePoints Project(const NOXMABMathSetOfPointsND& set, int xCoordinate, int yCoordinate) {
  PlanePoints points;
  const double* point = set.GetData();
  for (int i = 0; i < set.GetNumberOfPoints(); ++i, point += set.GetDimension()) {
    points.emplace_back(point[xCoordinate], point[yCoordinate]);
  }
  return points;
}

/// Coordinates in which the points are centred and of unit extent, so that the fit is well conditioned.
class UnitFrame {
 public:
  explicit UnitFrame(const PlanePoints& points) {
    NOXMABMath2DBox box;
    for (const NOXMABMath2DPoint& p : points) {
      mean_ += AsVector(p);
      box.AddPoint(p);
    }
    mean_ = mean_ / static_cast<double>(points.size());
    scale_ = box.GetLow().DistanceTo(box.GetHigh());
  }

  NOXMABMath2DVector Enter(const NOXMABMath2DPoint& p) const { return (AsVector(p) - mean_) / scale_; }

  ConicEquation Leave(const ConicEquation& inside) const {
    const auto [a, b, c, d, e, f] = inside;
    // Substituting (p - mean) / scale into the inner equation gives the outer one. With mean (4,
    // 0), scale 2 and an inner a = c = -4, f = 1, x is 2 and the result is a = c = -1, d = 4, f =
    // -15, the circle of radius 1 around (4, 0).
    const auto [x, y] = mean_ / scale_;
    const double area = Square(scale_);
    return {a / area,
            b / area,
            c / area,
            (d - (a * x + b * y)) / scale_,
            (e - (b * x + c * y)) / scale_,
            a * x * x + 2 * b * x * y + c * y * y - 2 * (d * x + e * y) + f};
  }

 private:
  NOXMABMath2DVector mean_;
  double scale_;
};

/// Least squares of the equation's left side, with its constant term held at 1.
std::optional<ConicEquation> FitIn(const UnitFrame& frame, const PlanePoints& points) {
  constexpr double kMultiplicity[kUnknowns] = {1, 2, 1, 2, 2};
  constexpr int kQuadraticTerms = 3;  // The sums of the linear ones vanish around the mean.
  double normalMatrix[kUnknowns * kUnknowns] = {};
  double rightSide[kUnknowns] = {};
  for (const NOXMABMath2DPoint& p : points) {
    const auto [x, y] = frame.Enter(p);
    const double terms[kUnknowns] = {x * x, x * y, y * y, x, y};
    for (int i = 0; i < kUnknowns; ++i) {
      // The row's own multiplicity is left out here and on the right side. That keeps the solution
      // but makes the matrix unsymmetric, so a solver that relies on symmetry would not do.
      for (int j = 0; j < kUnknowns; ++j) normalMatrix[i * kUnknowns + j] += terms[i] * kMultiplicity[j] * terms[j];
      if (i < kQuadraticTerms) rightSide[i] -= terms[i];
    }
  }
  // The solver replaces the right side with the five unknowns, which are read from it below.
  if (NOXMABMathNxNFullMatrix(kUnknowns, normalMatrix).Solve(rightSide, 1) != SolverStatus::kSuccess)
    return std::nullopt;
  const auto [a, b, c, d, e] = rightSide;
  return ConicEquation{a, b, c, d, e, 1};
}

/// 1 on the conic.
double NormalEquationAt(const FittedConic& conic, const NOXMABMath2DPoint& p) {
  const NOXMABMath2DVector axis(tolm_cos(conic.angle), tolm_sin(conic.angle));
  const NOXMABMath2DVector fromCenter = p - conic.center;
  const double along = Dot(axis, fromCenter);
  const double across = Cross(axis, fromCenter);
  if (conic.kind == ConicKind::kParabola) {
    // At the vertex the quotient is one rounding error over another.
    return fromCenter.Norm() <= kVertexTolerance * conic.a ? 1 : Square(across) / along / conic.a;
  }
  const double sign = conic.kind == ConicKind::kEllipse ? 1 : -1;
  return Square(along / conic.a) + sign * Square(across / conic.b);
}

}  // namespace

bool NOXMABMathSetOfPointsND::FitConic(int xCoordinate, int yCoordinate, ConicEquation& equation) const {
  if (GetNumberOfPoints() < kUnknowns) return false;
  const PlanePoints points = Project(*this, xCoordinate, yCoordinate);
  const UnitFrame frame(points);
  const std::optional<ConicEquation> fitted = FitIn(frame, points);
  if (!fitted) return false;

  const ConicEquation unscaled = frame.Leave(*fitted);
  const double largest = std::max(
      {unscaled.LargestQuadraticCoefficient(), std::abs(unscaled.d), std::abs(unscaled.e), std::abs(unscaled.f)});
  if (largest < kMathTolerance) return false;
  equation = unscaled / largest;
  // Turns rounding noise into exact zeros. This has to follow the division by the largest
  // coefficient, which gives the tolerance its meaning.
  for (double* coefficient : {&equation.a, &equation.b, &equation.c, &equation.d, &equation.e, &equation.f}) {
    if (std::abs(*coefficient) < kMathTolerance) *coefficient = 0;
  }
  return true;
}

bool NOXMABMathSetOfPointsND::IsConic(int xCoordinate, int yCoordinate, FittedConic& conic, double tolerance) const {
  // A failed fit returns before ClassifyConic can reset the result, so the kind is cleared here.
  conic.kind = ConicKind::kNone;
  ConicEquation equation;
  if (!FitConic(xCoordinate, yCoordinate, equation) || !ClassifyConic(equation, conic)) return false;
  const PlanePoints points = Project(*this, xCoordinate, yCoordinate);
  return std::all_of(points.begin(), points.end(), [&](const NOXMABMath2DPoint& p) {
    // The root makes this stricter than it looks, and `tolerance` is not a length. On an ellipse
    // with a = 2, a point at 2.02 on the focal axis gives 1.0201, hence about 0.14, and fails a
    // tolerance of 0.1. When a point fails, `conic` keeps the fitted shape.
    return tolm_sqrt(std::abs(NormalEquationAt(conic, p) - 1)) <= tolerance;
  });
}
