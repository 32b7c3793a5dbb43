/*
 * Turns a conic equation into its kind, centre, half axes, eccentricity and angle. The equation is
 * first divided by its largest quadratic coefficient, so that the fixed tolerances do not depend
 * on the scale it came in. The determinant then picks the central or the parabolic branch, and
 * both work in rotated axes that have no mixed term. Degenerate conics leave with nothing but a
 * kind.
 */
#include <cmath>

#include "host/services/math_functions.h"
#include "math/linear/point_set/point_set.h"

namespace {

/// With the largest quadratic coefficient scaled to 1, a smaller determinant means a parabola or parallel lines.
constexpr double kSmallestCentralDeterminant = 1e-3;

/// Along `direction` the equation has the terms `quadratic` t^2 + 2 `linear` t.
struct PrincipalAxis {
  NOXMABMath2DVector direction;
  double quadratic;
  double linear;

  double Angle() const { return tolm_atan2(direction.y, direction.x); }
};

/// An equation in the two orthogonal axes in which it has no mixed term.
struct PrincipalForm {
  PrincipalAxis first;
  PrincipalAxis second;
  double constant;
};

double Determinant(const ConicEquation& equation) { return equation.a * equation.c - Square(equation.b); }

PrincipalForm Diagonalize(const ConicEquation& equation) {
  const auto [a, b, c, d, e, f] = equation;
  const auto axis = [&equation](const NOXMABMath2DVector& direction, double eigenvalue) {
    return PrincipalAxis{direction, eigenvalue, Dot(direction, {equation.d, equation.e})};
  };
  if (std::abs(b) < kMathTolerance) return {axis({1, 0}, a), axis({0, 1}, c), f};

  const double gap = tolm_sqrt(4 * b * b + Square(a - c));
  // Giving the root the sign of a + c avoids cancellation, and the other eigenvalue follows from
  // the determinant. For a = c = 1 and b = 0.5 the gap is 1, the dominant eigenvalue 1.5 and the
  // other 0.75 / 1.5 = 0.5.
  const double dominant = (a + c + (a + c < 0 ? -gap : gap)) / 2;
  const bool nearerToX = std::abs(a - dominant) < std::abs(c - dominant);
  // Both pairs lie along the same eigenvector. The one with the larger difference is used, because
  // the other can nearly vanish when b is small.
  const NOXMABMath2DDirection direction(nearerToX ? dominant - c : b, nearerToX ? b : dominant - a);
  return {axis(direction, dominant), axis(direction.Perpendicular(), Determinant(equation) / dominant), f};
}

FittedConic KindAlone(ConicKind kind) {
  FittedConic conic;
  conic.kind = kind;
  return conic;
}

/// An ellipse or a hyperbola, or what they degenerate to.
FittedConic ClassifyCentral(const ConicEquation& equation) {
  const auto [first, second, constant] = Diagonalize(equation);
  const double determinant = Determinant(equation);
  const bool isClosed = determinant > 0;
  // Completing both squares leaves the two quadratic terms equal to `level`. For 0.25 x^2 + y^2 -
  // 1 = 0 it is 1, the focal axis is x, the half axes are 2 and 1, and the eccentricity is the
  // root of 0.75.
  const double level = Square(second.linear) / second.quadratic + Square(first.linear) / first.quadratic - constant;
  if (std::abs(level) <= kMathTolerance) return KindAlone(isClosed ? ConicKind::kPoint : ConicKind::kCrossingLines);

  const bool firstIsFocal =
      isClosed ? std::abs(first.quadratic) <= std::abs(second.quadratic) : first.quadratic * level > 0;
  const PrincipalAxis& focal = firstIsFocal ? first : second;
  const PrincipalAxis& other = firstIsFocal ? second : first;
  // The focal axis of a hyperbola has the sign of `level`, so only an ellipse without real points
  // ends here, as kNone.
  if (level / focal.quadratic < 0) return {};

  const auto [a, b, c, d, e, f] = equation;
  return {.kind = isClosed ? ConicKind::kEllipse : ConicKind::kHyperbola,
          .center = {(e * b - d * c) / determinant, (d * b - e * a) / determinant},
          .eccentricity = tolm_sqrt(std::abs((other.quadratic - focal.quadratic) / other.quadratic)),
          .a = tolm_sqrt(level / focal.quadratic),
          .b = tolm_sqrt(std::abs(level / other.quadratic)),
          .angle = first.quadratic == second.quadratic ? 0 : focal.Angle()};
}

ConicKind KindOfParallelLines(double excess) {
  if (excess > kMathTolerance) return ConicKind::kImaginaryParallelLines;
  return excess < -kMathTolerance ? ConicKind::kParallelLines : ConicKind::kDoubleLine;
}

/// A parabola, or the parallel lines that it degenerates to.
FittedConic ClassifyParabolic(const ConicEquation& equation) {
  const auto [first, second, constant] = Diagonalize(equation);
  const bool firstIsFocal = std::abs(second.quadratic) >= std::abs(first.quadratic);
  const PrincipalAxis& focal = firstIsFocal ? first : second;
  const PrincipalAxis& other = firstIsFocal ? second : first;
  const double excess = other.quadratic * constant - Square(other.linear);
  if (std::abs(focal.linear) <= kMathTolerance) return KindAlone(KindOfParallelLines(excess));

  // The focal quadratic term is taken as zero. For y^2 - 4x + 4 = 0 the focal linear term is -2
  // and the excess 4, so the opening is 4 and the vertex lies at x = 1.
  const double opening = -2 * focal.linear / other.quadratic;
  const double vertexAlong = -excess / (2 * other.quadratic * focal.linear);
  const double vertexAcross = -other.linear / other.quadratic;
  return {.kind = ConicKind::kParabola,
          .center = AsPoint(vertexAlong * focal.direction + vertexAcross * other.direction),
          .eccentricity = 1,
          .a = std::abs(opening),
          .b = 0,
          .angle = focal.Angle() + (opening < 0 ? kPi : 0)};
}

}  // namespace

bool NOXMABMathSetOfPointsND::ClassifyConic(const ConicEquation& equation, FittedConic& conic) {
  conic = {};
  const double largest = equation.LargestQuadraticCoefficient();
  if (largest < kMathTolerance) return false;
  const ConicEquation scaled = equation / largest;
  conic =
      std::abs(Determinant(scaled)) > kSmallestCentralDeterminant ? ClassifyCentral(scaled) : ClassifyParabolic(scaled);
  if (conic.angle < 0) conic.angle += kTwoPi;
  // The degenerate kinds answer false as well, but `conic.kind` still tells which one was found.
  return conic.kind == ConicKind::kEllipse || conic.kind == ConicKind::kParabola || conic.kind == ConicKind::kHyperbola;
}
