/*
 * Answers distance questions about the points, singly or as a polyline, and thins the polyline
 * out. Nearly everything rests on one kernel, the dot product of two differences, from which
 * squared distances, projections and angles follow. Comparisons are made on squares, and roots are
 * taken only for lengths that are returned or used as divisors. The searches first reject
 * candidates by single coordinates, which is cheaper than a full distance. The two thinning
 * methods change the set through `RemovePoint` and `RemovePoints`, so indices held by a caller are
 * out of date afterwards.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/services/math_functions.h"
#include "math/linear/point_set/integer_set.h"
#include "math/linear/point_set/point_set.h"
#include "math/linear/point_set/polyline_kernels.h"
#include "system/core/internal_error.h"

namespace {

constexpr double kNoPointDistance = 1e12;
// Mostly compared with squared distances, as it stands or scaled by a squared length.
constexpr double kTieTolerance = 1e-12;
// In units of the line parameter, thus a fraction of the segment's length.
constexpr double kProjectionMargin = 1e-15;

}  // namespace

double NOXMABMathDotOfDifferences(int n, const double* a, const double* b, const double* c, const double* d) {
  double sum = 0;
  for (int k = 0; k < n; ++k) sum += (b[k] - a[k]) * (d[k] - c[k]);
  return sum;
}

double NOXMABMathSquaredDistanceND(int n, const double* a, const double* b) {
  return NOXMABMathDotOfDifferences(n, a, b, a, b);
}

bool NOXMABMathProjectOnLine(int n, const double* p, const double* a, const double* b, double* foot) {
  const double length2 = NOXMABMathSquaredDistanceND(n, a, b);
  // Coinciding ends define no line and would divide by zero; the common end then serves as the
  // foot.
  if (length2 == 0) {
    std::copy_n(a, n, foot);
    return true;
  }
  const double t = NOXMABMathDotOfDifferences(n, a, p, a, b) / length2;
  // The foot is not clamped to the segment; the result reports whether it lies there. For p = (5,
  // 3), a = (0, 0) and b = (4, 0), t is 20 / 16 = 1.25, the foot is (5, 0) and the answer is
  // false.
  for (int k = 0; k < n; ++k) foot[k] = (1 - t) * a[k] + t * b[k];
  return t >= -kProjectionMargin && t <= 1 + kProjectionMargin;
}

void NOXMABMathSetOfPointsND::GetBoundingBox(double* box) const {
  Require(GetNumberOfPoints() > 0);
  const int d = dimension_;
  // Starting from the first point needs no artificial extreme values. `box` must hold twice the
  // dimension.
  std::copy_n(Point(0), d, box);
  std::copy_n(Point(0), d, box + d);
  for (int i = 1; i < GetNumberOfPoints(); ++i) {
    for (int j = 0; j < d; ++j) {
      box[j] = std::min(box[j], Point(i)[j]);
      box[d + j] = std::max(box[d + j], Point(i)[j]);
    }
  }
}

double NOXMABMathSetOfPointsND::GetLength() const {
  double length = 0;
  for (int i = 1; i < GetNumberOfPoints(); ++i)
    length += tolm_sqrt(NOXMABMathSquaredDistanceND(dimension_, Point(i - 1), Point(i)));
  return length;
}

void NOXMABMathSetOfPointsND::GetChordLengths(double* lengths) const {
  if (GetNumberOfPoints() == 0) return;
  lengths[0] = 0;
  for (int i = 1; i < GetNumberOfPoints(); ++i)
    lengths[i] = lengths[i - 1] + tolm_sqrt(NOXMABMathSquaredDistanceND(dimension_, Point(i - 1), Point(i)));
}

int NOXMABMathSetOfPointsND::GetMonotony(int coordinate) const {
  constexpr int kConstant = 0, kIncreasing = 1, kDecreasing = 2, kNone = 3;
  const int n = GetNumberOfPoints();
  if (n < 2) return kNone;
  const auto value = [&](int i) { return Point(i)[coordinate - 1]; };
  const int kind = value(0) > value(1) ? kDecreasing : value(1) > value(0) ? kIncreasing : kConstant;
  // The first pair is tested again on purpose of the loop's uniform rule: a NaN there selects the
  // constant kind but fails its equality, giving 3. The values 1, 2, 2 also give 3, as the second
  // step does not increase.
  for (int i = 1; i < n; ++i) {
    const double before = value(i - 1), after = value(i);
    const bool holds = kind == kDecreasing ? before > after : kind == kIncreasing ? after > before : after == before;
    if (!holds) return kNone;
  }
  return kind;
}

double NOXMABMathSetOfPointsND::GetNearestPoint(const double* p, int& index) const {
  const int n = GetNumberOfPoints();
  if (n == 0) return kNoPointDistance;
  const auto distance2 = [&](int i) { return NOXMABMathSquaredDistanceND(dimension_, Point(i), p); };
  int best = 0;
  double best2 = distance2(0);
  // A good early bound from the last and the middle point narrows the window, so that the scan
  // computes fewer full distances.
  for (int seed : {n - 1, n / 2}) {
    if (distance2(seed) < best2) best = seed, best2 = distance2(seed);
  }
  // Points outside the window on the first coordinate cannot be nearer.
  for (int i = 0; i < n; ++i) {
    const double offset = Point(i)[0] - p[0];
    if (offset * offset > best2) continue;
    const double d2 = distance2(i);
    // Squared distances within 1e-12 count as equal, and the later point then wins.
    if (d2 < best2 || std::abs(d2 - best2) < kTieTolerance) best = i, best2 = d2;
  }
  index = best;
  return tolm_sqrt(best2);
}

bool NOXMABMathSetOfPointsND::IsNearPoint(const double* p, double tolerance, int& index) const {
  // Strict, so tolerance 0 never succeeds. For a set with points, `index` receives the nearest one
  // even when the answer is false.
  return tolerance > GetNearestPoint(p, index);
}

void NOXMABMathSetOfPointsND::GetNearestSegment(const double* p, double* a, double* b) const {
  const int n = GetNumberOfPoints();
  const int d = dimension_;
  if (n < 2) return;
  const auto answer = [&](int first) {
    std::copy_n(Point(first), d, a);
    std::copy_n(Point(first + 1), d, b);
  };
  if (n == 2) return answer(0);
  const auto distance2 = [&](int i) { return NOXMABMathSquaredDistanceND(d, Point(i), p); };
  // The seeds set the index with the distance, so that the answer is the nearest point even when the scan takes none.
  int k = 0;
  double best2 = distance2(0);
  for (int seed : {n - 1, n / 2}) {
    if (distance2(seed) < best2) k = seed, best2 = distance2(seed);
  }
  for (int i = 0; i < n; ++i) {
    const double offset = Point(i)[0] - p[0];
    if (offset * offset > best2) continue;
    const double d2 = distance2(i);
    // The margin for a tie grows with the squared distance, unlike the fixed one in
    // `GetNearestPoint`.
    if (d2 < best2 || std::abs(d2 - best2) < (best2 + 1) * kTieTolerance) k = i, best2 = d2;
  }
  if (k == 0) return answer(0);
  if (k == n - 1) return answer(n - 2);
  const double distance = tolm_sqrt(best2);
  // Compares the angles at p between the nearest point and its two neighbours. Beside a segment, p
  // sees the ends in widely different directions, so the neighbour with the smaller cosine wins.
  // With (0, 0), (4, 0), (8, 0) and p = (5, 1) the cosines are about 0.83 and -0.45, which selects
  // the segment from (4, 0) to (8, 0).
  double before = NOXMABMathDotOfDifferences(d, p, Point(k - 1), p, Point(k));
  double after = NOXMABMathDotOfDifferences(d, p, Point(k + 1), p, Point(k));
  // With p on the nearest point the division would be by about zero, so the plain products are
  // compared.
  if (distance > kTieTolerance) {
    before /= distance * tolm_sqrt(distance2(k - 1));
    after /= distance * tolm_sqrt(distance2(k + 1));
  }
  answer(after > before ? k - 1 : k);
}

namespace {

/// The squared distance from p to the segment from a to b, measured from the nearer end.
double SquaredDistanceToSegment(int d, const double* p, const double* a, const double* b) {
  const double eap = NOXMABMathDotOfDifferences(d, a, b, p, a);
  // Here p lies behind a. Coinciding ends also leave here, with a product of 0, so the divisions
  // by `e2` below never meet zero.
  if (eap >= 0) return NOXMABMathSquaredDistanceND(d, a, p);
  const double e2 = NOXMABMathSquaredDistanceND(d, a, b);
  const double epa = -eap;
  if (!(e2 > epa)) return NOXMABMathSquaredDistanceND(d, b, p);
  const double ebp = NOXMABMathDotOfDifferences(d, a, b, p, b);
  // Pythagoras from the nearer end subtracts the smaller square and so loses less precision. For a
  // = (0, 0), b = (10, 0) and p = (2, 3) the products are 20 and 80, and 13 - 400 / 100 gives 9.
  if (ebp > epa) return NOXMABMathSquaredDistanceND(d, a, p) - eap * eap / e2;
  return NOXMABMathSquaredDistanceND(d, b, p) - ebp * ebp / e2;
}

/// Whether x lies in [low - t, high + t], the bounds in either order.
bool IsInBand(double x, double u, double v, double t) { return x >= std::min(u, v) - t && x <= std::max(u, v) + t; }

}  // namespace

bool NOXMABMathSetOfPointsND::IsNearPolyline(const double* p, double tolerance, int* segment) const {
  const int n = GetNumberOfPoints();
  const int d = dimension_;
  const double t = tolerance;
  if (n == 0) {
    if (segment != nullptr) *segment = -1;
    return false;
  }
  if (n == 1) {
    if (!IsInBand(Point(0)[0], p[0], p[0], t)) {
      if (segment != nullptr) *segment = -1;
      return false;
    }
    for (int k = 1; k < d; ++k) {
      if (!IsInBand(Point(0)[k], p[k], p[k], t)) return false;
    }
    if (segment != nullptr) *segment = 0;
    return t * t > NOXMABMathSquaredDistanceND(d, Point(0), p);
  }
  // Segments up to about 1.41 times the tolerance away are still recorded, so `segment` may be
  // written although the answer is false. It keeps its old value when no segment comes that close.
  double best2 = 2 * t * t;
  for (int i = 0; i + 1 < n; ++i) {
    const double* a = Point(i);
    const double* b = Point(i + 1);
    // Segments wholly below or above the band on the first coordinate, and then on the others.
    if ((a[0] < p[0] - t && b[0] < p[0] - t) || (a[0] > p[0] + t && b[0] > p[0] + t)) continue;
    bool outside = false;
    for (int k = 1; k < d && !outside; ++k) outside = !IsInBand(p[k], a[k], b[k], t);
    if (outside) continue;
    const double d2 = SquaredDistanceToSegment(d, p, a, b);
    if (d2 < best2) {
      best2 = d2;
      if (segment != nullptr) *segment = i;
    }
  }
  return t * t > best2;
}

bool NOXMABMathSetOfPointsND::FindPointOnSegment(int& index, const double* p, const double* q, double tolerance) const {
  const int d = dimension_;
  const double t = tolerance;
  const double length2 = NOXMABMathSquaredDistanceND(d, p, q);
  bool found = false;
  double nearest2 = 0;
  for (int i = 0; i < GetNumberOfPoints(); ++i) {
    const double* a = Point(i);
    if (!IsInBand(a[0], p[0], q[0], t)) continue;
    bool outside = false;
    for (int k = 1; k < d && !outside; ++k)
      outside = !(a[k] > std::min(p[k], q[k]) - t && a[k] < std::max(p[k], q[k]) + t);
    if (outside) continue;
    const double s = NOXMABMathDotOfDifferences(d, p, q, p, a);
    const double fromP2 = NOXMABMathSquaredDistanceND(d, p, a);
    // Skips points that coincide with p, measured against the length of the segment.
    if (kTieTolerance * length2 > std::abs(s) && kTieTolerance * length2 > fromP2) continue;
    const bool notBeyondQ = GetNumberOfPoints() == 1 || NOXMABMathDotOfDifferences(d, p, q, a, q) > -1e-6 * t;
    // The order matters: when p equals q, s is 0 and the test ends before dividing by `length2`.
    // For p = (0, 0), q = (10, 0) and a point (4, 1), s is 40 and 17 - 1600 / 100 leaves 1 as the
    // squared distance from the line.
    const bool hit = s > 0 && s <= 1.1 * length2 && notBeyondQ && fromP2 - s * s / length2 <= t * t;
    if (hit && (!found || fromP2 < nearest2)) {
      found = true;
      nearest2 = fromP2;
      index = i;
    }
  }
  return found;
}

void NOXMABMathSetOfPointsND::RemoveClosePoints(double tolerance, bool alsoPrevious) {
  for (int i = 0; i < GetNumberOfPoints(); ++i) {
    // Point i and the count are read again at every comparison, and after a removal the comparison goes on with the
    // point that moved into place j.
    for (int j = i + 1; j < GetNumberOfPoints();) {
      // Strict, so tolerance 0 keeps even duplicates. Distances are taken from the kept point, not
      // along the chain: of 0, 0.6 and 1.2 on a line, tolerance 1 removes only 0.6.
      if (!(NOXMABMathSquaredDistanceND(dimension_, Point(i), Point(j)) < tolerance * tolerance)) {
        ++j;
        continue;
      }
      RemovePoint(j);
      if (alsoPrevious) RemovePoint(j - 1);
    }
  }
}

void NOXMABMathSetOfPointsND::Simplify(double tolerance, NOXMABMathSetOfIntegers* removed) {
  NOXMABMathSetOfIntegers own;
  NOXMABMathSetOfIntegers& indices = removed != nullptr ? *removed : own;
  indices.RemoveAll();
  const int n = GetNumberOfPoints();
  const int d = dimension_;
  std::vector<double> foot(d);
  const auto addBetween = [&](int from, int to) {
    for (int m = from + 1; m < to; ++m) indices.Append(m);
  };
  // Stretches a line from the anchor as far as the points between allow, then makes the last good
  // end the new anchor. For (0, 0), (1, 0), (2, 0), (2, 1), (2, 2) and tolerance 0.1, end 3 puts
  // point 1 about 0.45 off the line, so point 2 becomes the anchor; points 1 and 3 are removed.
  int anchor = 0;
  for (int end = 2; end < n; ++end) {
    bool far = false;
    for (int m = anchor + 1; m < end && !far; ++m) {
      NOXMABMathProjectOnLine(d, Point(m), Point(anchor), Point(end), foot.data());
      // The distance is to the unbounded line, since the projection's answer is ignored; a point
      // exactly at the tolerance may go.
      far = NOXMABMathSquaredDistanceND(d, Point(m), foot.data()) > tolerance * tolerance;
    }
    if (far) {
      addBetween(anchor, end - 1);
      anchor = end - 1;
    }
  }
  addBetween(anchor, n - 1);
  // Nothing is removed until here, so the collected indices still match the set, and they increase
  // strictly as `RemovePoints` requires.
  if (indices.Size() > 0) RemovePoints(indices);
  Compact();
}
