/*
 * Clips a segment against a box over the first `axes` coordinates, in the manner of Cohen and
 * Sutherland. OutCode gives the sides beyond which an end lies, and Meets moves its own copy of
 * one end from side to side until the codes decide.
 */
#include "hlr/motor/records/box.h"

#include <bit>

namespace {

constexpr unsigned Below(int axis) { return 1U << (2 * axis); }
constexpr unsigned Above(int axis) { return 2U << (2 * axis); }

bool RunsStraightAcross(unsigned sides) {
  return sides == (Below(0) | Above(0)) || sides == (Below(1) | Above(1)) || sides == (Below(2) | Above(2));
}

}  // namespace

unsigned NOXMABMathBoxf::OutCode(const NOXMABMathPoint& point, int axes) const {
  unsigned code = 0;
  for (int axis = 0; axis < axes; ++axis) {
    code |= point[axis] < low[axis] ? Below(axis) : point[axis] > high[axis] ? Above(axis) : 0;
  }
  return code;
}

bool NOXMABMathBoxf::Meets(NOXMABMathPoint a, const NOXMABMathPoint& b, int axes) const {
  if (IsEmpty()) return false;
  const unsigned codeB = OutCode(b, axes);
  // One move for each axis is enough. Any more are rounding at a corner, which the segment then touches.
  for (int moves = 0; moves <= axes; ++moves) {
    const unsigned codeA = OutCode(a, axes);
    if ((codeA & codeB) != 0) return false;
    if (codeA == 0 || codeB == 0 || RunsStraightAcross(codeA | codeB)) return true;

    const int axis = std::countr_zero(codeA) / 2;
    const double side = (codeA & Below(axis)) != 0 ? low[axis] : high[axis];
    // The codes share no bit, so `b` is not beyond this side and the divisor cannot be zero. From
    // x = -2 to 6 with a low side of 0, `a` moves 2/8 of the way.
    a += (side - a[axis]) / (b[axis] - a[axis]) * (b - a);
    a[axis] = side;
  }
  return true;
}
