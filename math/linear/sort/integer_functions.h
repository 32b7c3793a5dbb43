#pragma once

constexpr int NOXMABMathIntAbs(int a) { return a < 0 ? -a : a; }

/// How far `a` exceeds `b`, or 0.
constexpr int NOXMABMathIntPositiveDifference(int a, int b) { return b < a ? a - b : 0; }

/// The size of `a` with the sign of `b`; 0 counts as positive.
constexpr int NOXMABMathIntCopySign(int a, int b) { return b < 0 ? -NOXMABMathIntAbs(a) : NOXMABMathIntAbs(a); }
