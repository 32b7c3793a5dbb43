#pragma once

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

/// A few roundings of a number near 1: smaller lengths, determinants and sines count as zero.
inline constexpr double kMathEpsilon = 1e-15;
inline constexpr double kMathSquareEpsilon = 1e-30;
inline constexpr double NOXMABMathSqrtEpsilon = 3.162277660168379e-08;

/// The margin with which computed values are recognised: a matrix as orthogonal, two planes as the same.
inline constexpr double kMathTolerance = 1e-12;
inline constexpr double kMathSquareTolerance = 1e-24;

constexpr double Square(double value) { return value * value; }
