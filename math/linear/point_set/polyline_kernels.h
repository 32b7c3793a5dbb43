#pragma once

/// Kernels on points of n coordinates.

/// (b - a).(d - c).
double NOXMABMathDotOfDifferences(int n, const double* a, const double* b, const double* c, const double* d);
/// |a - b|^2.
double NOXMABMathSquaredDistanceND(int n, const double* a, const double* b);
/// The foot of p on the line through a and b, which need not lie between them; whether it does, within 1e-15 of the
/// length. Points a and b that coincide give a, and true.
bool NOXMABMathProjectOnLine(int n, const double* p, const double* a, const double* b, double* foot);
