#pragma once

#include <cmath>
#include <limits>

// A search for a zero of a function of one variable between two places where its signs differ, kept apart from its
// users so that it can join the other bracketed searches of the motor.

/// A bracket of ratios, with the function's values at its ends.
struct ZeroBracket {
  /// Moves to `ratio` the end at which the function has the sign of `value`.
  void Narrow(double ratio, double value) {
    if ((value < 0) == (atLow < 0)) {
      low = ratio;
      atLow = value;
    } else {
      high = ratio;
      atHigh = value;
    }
  }

  double low;
  double high;
  double atLow;
  double atHigh;
};

/// A zero of `f` on the ratios [0, 1], at whose ends it has the values `atStart` and `atEnd`, of opposite signs.
/// False position while |f| keeps falling; once it stops falling, bisection from the whole bracket. Each takes at most
/// `kMostSteps` steps, and stops once |f| is below `tolerance`. Answers the last ratio tried.
template <class Function>
double ZeroInBracket(Function f, double atStart, double atEnd, double tolerance) {
  constexpr int kMostSteps = 30;
  const ZeroBracket whole{0, 1, atStart, atEnd};
  ZeroBracket bracket = whole;
  double ratio = 0;
  double lastMiss = std::numeric_limits<double>::infinity();
  bool isFalling = true;
  for (int step = 0; step < kMostSteps && isFalling; ++step) {
    ratio = bracket.low + (bracket.high - bracket.low) * bracket.atLow / (bracket.atLow - bracket.atHigh);
    const double value = f(ratio);
    if (std::abs(value) < tolerance) return ratio;
    isFalling = std::abs(value) < lastMiss;
    lastMiss = std::abs(value);
    bracket.Narrow(ratio, value);
  }
  if (isFalling) return ratio;
  bracket = whole;
  for (int step = 0; step < kMostSteps; ++step) {
    ratio = (bracket.low + bracket.high) / 2;
    const double value = f(ratio);
    if (std::abs(value) < tolerance) return ratio;
    bracket.Narrow(ratio, value);
  }
  return ratio;
}
