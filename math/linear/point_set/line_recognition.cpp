/*
 * Decides collinearity by comparing the distance of each inner point from a line through the first
 * point with the tolerance. Both sides stay squared and multiplied by the squared length of the
 * direction, so no root or division is needed.
 */
#include <numeric>

#include "math/linear/point_set/point_set.h"
#include "system/memory/small_array.h"

namespace {

constexpr double kShortestSquareChord = 1e-12;
constexpr double kSquareSineOfRounding = 1e-18;

using Chord = SmallArray<double, 4>;

double SquareLength(const Chord& chord) { return std::inner_product(chord.begin(), chord.end(), chord.begin(), 0.0); }

/// Of the parallelogram on two chords.
double SquareArea(const Chord& a, const Chord& b) {
  // Sums the squared 2 by 2 determinants, which works in any dimension. For (4, 0) and (1, 2) that
  // is 64; over the squared length 16 of the first chord it gives 4, the squared distance of (1,
  // 2) from the line.
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = i + 1; j < a.size(); ++j) sum += Square(a[i] * b[j] - a[j] * b[i]);
  }
  return sum;
}

}  // namespace

bool NOXMABMathSetOfPointsND::IsLine(std::span<const int> coordinates, double tolerance) const {
  const int last = GetNumberOfPoints() - 1;
  if (closed_) return false;
  if (last < 2) return true;
  const auto setToChord = [&](Chord& chord, int end) {
    for (std::size_t k = 0; k < chord.size(); ++k) chord[k] = Point(end)[coordinates[k]] - Point(0)[coordinates[k]];
    return SquareLength(chord);
  };

  Chord direction(coordinates.size());
  // Steps back over trailing points that coincide with the first, since their chord has no usable
  // direction.
  int end = last;
  while (end > 0 && setToChord(direction, end) < kShortestSquareChord) --end;
  if (end == 0) return false;

  Chord chord(coordinates.size());
  for (int i = 1; i < last; ++i) {
    const double squareLength = setToChord(chord, i);
    // With tolerance 0 the allowance grows with the chord: the sine of its angle to the direction
    // may reach 1e-9.
    const double squareTolerance = tolerance != 0 ? Square(tolerance) : squareLength * kSquareSineOfRounding;
    if (SquareArea(direction, chord) > squareTolerance * SquareLength(direction)) return false;
  }
  return true;
}
