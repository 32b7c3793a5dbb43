#pragma once

/// The real roots of a x^3 + b x^2 + c x + d = 0, in no particular order; a multiple root is given as often as it
/// counts. A leading coefficient below 1e-12 is taken for 0. Entries of `roots` beyond `count` keep their values.
void NOXMABMathSolveCubic(double a, double b, double c, double d, int& count, double roots[3]);
