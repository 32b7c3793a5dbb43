/*
 * Finds real roots by closed formulas, the case chosen by which terms are near zero. A tiny
 * leading or constant term leaves a quadratic to solve; any other cubic is made monic and shifted
 * to lose its square term. The sizes and signs of q, r and q^3 + r^2 then pick the formula, and
 * one Newton step on the unshifted cubic refines the first root, except for a triple one.
 */
#include "math/linear/solver/cubic_equation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kTolerance = 1e-12;
constexpr double kRounding = 1e-15;
constexpr double kThird = 1.0 / 3;

struct Roots {
  int count = 0;
  std::array<double, 3> values{};
};

// A negative base with a fractional exponent makes pow return NaN, so the sign is set aside and
// put back.
double CubeRoot(double x) { return std::copysign(std::pow(std::abs(x), kThird), x); }

/// a x^2 + b x + c = 0
Roots SolveQuadratic(double a, double b, double c) {
  if (a == 0) return b == 0 ? Roots{} : Roots{1, {-c / b}};
  const double discriminant = b * b - 4 * a * c;
  if (discriminant < 0) return {};
  const double scale = 1 / (2 * a);
  const double middle = -b * scale;
  const double spread = scale * std::sqrt(discriminant);
  return {2, {middle + spread, middle - spread}};
}

/// x (x^2 + p x + q) = 0
Roots SolveWithZeroRoot(double p, double q) {
  double discriminant = p * p - 4 * q;
  // Rounding can push the discriminant of a double root just below zero, which would lose both
  // roots. With p = -2 and q = 1 the result is 0, 1, 1.
  if (std::abs(discriminant) < (std::abs(q) + p * p + 1) * kTolerance) discriminant = 0;
  if (discriminant < 0) return {1, {0}};
  const double spread = std::sqrt(discriminant) / 2;
  return {3, {0, -p / 2 - spread, -p / 2 + spread}};
}

/// x^3 + p2 x^2 + p1 x + p0 = 0, which for y = x + shift reads y^3 + 3 q y - 2 r = 0.
class MonicCubic {
 public:
  MonicCubic(double p2, double p1, double p0)
      : p2_(p2),
        p1_(p1),
        p0_(p0),
        shift_(p2 * kThird),
        q_((3 * p1 - p2 * p2) * (1.0 / 9)),
        r_(((9 * p1 - 2 * p2 * p2) * p2 - 27 * p0) * (1.0 / 54)) {}

  Roots Solve() const {
    const bool noLinearTerm = std::abs(q_) < kTolerance;
    const bool noConstantTerm = std::abs(r_) < kTolerance;
    if (noLinearTerm && noConstantTerm) return {3, {-shift_, -shift_, -shift_}};
    if (noLinearTerm) return {1, {PolishedRoot(CubeRoot(2 * r_))}};
    // Leaving out r moves the roots by about r / q, which for close roots can exceed their distance.
    if (noConstantTerm && std::abs(r_) < kTolerance * std::abs(q_)) return SymmetricRoots();

    const double discriminant = q_ * q_ * q_ + r_ * r_;
    if (std::abs(discriminant) < DiscriminantTolerance()) return SimpleAndDoubleRoot();
    if (discriminant < 0) return ThreeDistinctRoots();
    const double root = std::sqrt(discriminant);
    return {1, {PolishedRoot(CubeRoot(r_ + root) + CubeRoot(r_ - root))}};
  }

 private:
  /// The x of the root `y`, after one Newton step.
  double PolishedRoot(double y) const {
    const double x = y - shift_;
    const double slope = (3 * x + 2 * p2_) * x + p1_;
    return slope == 0 ? x : x - (((x + p2_) * x + p1_) * x + p0_) / slope;
  }

  /// q and r come from cancelling terms, whose rounding can far exceed a tolerance relative to r^2.
  double DiscriminantTolerance() const {
    const double termsOfQ = (3 * std::abs(p1_) + p2_ * p2_) / 3;
    const double termsOfR = (9 * std::abs(p1_ * p2_) + 2 * std::abs(p2_ * p2_ * p2_) + 27 * std::abs(p0_)) / 27;
    // To first order the error is 3 q^2 dq + 2 |r| dr, so the divisors 9 and 54 of q and r become
    // 3 and 27.
    return r_ * r_ * kTolerance + kRounding * (q_ * q_ * termsOfQ + std::abs(r_) * termsOfR);
  }

  Roots SymmetricRoots() const {
    // For x^3 - 6 x^2 + 11 x - 6, q = -1/3 and r = 0: middle 2, spread 1, roots 2, 1, 3.
    const double middle = PolishedRoot(0);
    if (q_ > 0) return {1, {middle}};
    const double spread = std::sqrt(-3 * q_);
    return {3, {middle, middle - spread, middle + spread}};
  }

  Roots SimpleAndDoubleRoot() const {
    const double simple = PolishedRoot(2 * CubeRoot(r_));
    // The three roots add up to -p2. For x^3 - 6 x^2 + 9 x - 4, q = -1 and r = 1: simple is 4,
    // twice is 1.
    const double twice = -(p2_ + simple) / 2;
    return {3, {simple, twice, twice}};
  }

  Roots ThreeDistinctRoots() const {
    const double radius = std::sqrt(-q_);
    // A negative discriminant implies q < 0 and |r| < radius^3, which keeps the argument of acos
    // within [-1, 1].
    const double largest = PolishedRoot(2 * radius * std::cos(std::acos(r_ / (-q_ * radius)) / 3));
    const double sum = -p2_ - largest;
    // The other two roots multiply to -p0 / largest. With p2 = -7, p0 = -8 and largest 4, sum is 3
    // and gap 1, giving 1 and 2.
    const double gap = std::sqrt(std::max(sum * sum + 4 * p0_ / largest, 0.0));
    return {3, {largest, (sum - gap) / 2, (sum + gap) / 2}};
  }

  double p2_, p1_, p0_;
  double shift_, q_, r_;
};

Roots SolveCubic(double a, double b, double c, double d) {
  if (std::abs(a) < kTolerance) return SolveQuadratic(b, c, d);
  if (std::abs(d) < kTolerance) return SolveWithZeroRoot(b / a, c / a);
  return MonicCubic(b / a, c / a, d / a).Solve();
}

}  // namespace

void NOXMABMathSolveCubic(double a, double b, double c, double d, int& count, double roots[3]) {
  const Roots found = SolveCubic(a, b, c, d);
  count = found.count;
  std::copy_n(found.values.begin(), count, roots);
}
