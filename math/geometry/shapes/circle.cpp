/*
 * Converts between points and parameters on a circle, locates points on an arc, and intersects an
 * arc with a line or another arc. A parameter t stands for the angle `scale_` * t + `offset_`,
 * measured from `u_` towards `v_`. Intersections run in two stages: free functions propose at most
 * two points without regard to the ranges, then the methods clamp the parameters to those ranges.
 * A pair is kept only if its two points lie within tolerance, so a candidate need not be a true
 * intersection.
 */
#include "math/geometry/shapes/circle.h"

#include <algorithm>
#include <array>

#include "math/geometry/shapes/line.h"

namespace {

using Point = NOXMABMathPoint;
using Vector = NOXMABMathVector;

/// A point that lies further than this into an arc has a parameter of its own, however near it is to the arc's end.
constexpr double kEndSnapLimit = 100 * kMathTolerance;

/// The points, at most two, at which a circle may meet another curve.
class Candidates {
 public:
  Candidates() = default;
  explicit Candidates(const Point& only) : points_{only}, count_(1) {}
  Candidates(const Point& middle, const Vector& halfChord)
      : points_{middle + halfChord, middle - halfChord}, count_(2) {}

  const Point* begin() const { return points_.data(); }
  const Point* end() const { return points_.data() + count_; }

 private:
  std::array<Point, 2> points_;
  int count_ = 0;
};

Candidates CandidatesOnLine(const NOXMABMathCircle& circle, const NOXMABMathLine& line) {
  const Vector normal = circle.GetNormal();
  const Vector direction = line.GetDirection();
  const Point foot = line.Project(circle.GetCenter());
  if (Cross(direction, normal).SquareNorm() < kMathSquareTolerance) return Candidates(foot);

  const Vector toCenter = circle.GetCenter() - foot;
  const double height = Dot(toCenter, normal);
  const double slope = Dot(direction, normal);
  const bool piercesPlane = std::abs(slope) >= (toCenter.Norm() + 1) * kMathTolerance;
  // With the center 2 above the foot and a slope of 0.5, the plane is 4 along the line.
  if (piercesPlane) return Candidates(foot + (height / slope) * direction);

  // For a line in the plane, radius 5 and a center 3 away leave 16, a half chord of 4. A line that
  // just misses still offers its foot, which may be within tolerance.
  const double squareHalfChord = Square(height) - toCenter.SquareNorm() + Square(circle.GetRadius());
  return squareHalfChord > 0 ? Candidates(foot, std::sqrt(squareHalfChord) * direction) : Candidates(foot);
}

/// The ends of the common chord.
Candidates CandidatesInParallelPlanes(const NOXMABMathCircle& circle, const NOXMABMathCircle& other, double tolerance) {
  const Vector offset = circle.GetCenter() - other.GetCenter();
  const double distance = offset.Norm();
  // Concentric circles, equal ones included, yield no candidates; the divisions below need a
  // distance above 0.
  if (distance <= kMathTolerance) return {};
  const double radius = circle.GetRadius();
  const double otherRadius = other.GetRadius();
  const bool touchOutside = std::abs(distance - (radius + otherRadius)) < tolerance;
  if (touchOutside) return Candidates(other.GetCenter() + (otherRadius / distance) * offset);

  // The share of `offset` from the other center to the chord: with radius 3, other radius 4 and
  // distance 5 it is 0.64, so the chord is 3.2 away and its half is 2.4.
  const double ratio = ((Square(otherRadius) - Square(radius)) / Square(distance) + 1) / 2;
  const Point middle = other.GetCenter() + ratio * offset;
  const double squareHalfChord = Square(otherRadius) - Square(ratio * distance);
  const bool touchInside = std::abs(distance - std::abs(radius - otherRadius)) < tolerance;
  // Also catches negative values, from circles that do not reach each other, before the root is
  // taken.
  if (touchInside || squareHalfChord < kMathTolerance) return Candidates(middle);
  return {middle, (std::sqrt(squareHalfChord) / distance) * Cross(other.GetNormal(), offset)};
}

/// Where `other` pierces the plane of `circle`. If it falls short, where it comes nearest: it may touch the plane.
Candidates CandidatesInCrossingPlanes(const NOXMABMathCircle& circle, const NOXMABMathCircle& other) {
  // The length of this vector is the sine of the angle between the planes, which the divisions
  // below take out again.
  const Vector commonLine = Cross(other.GetNormal(), circle.GetNormal());
  const double squareSine = commonLine.SquareNorm();
  const double height = Dot(circle.GetCenter() - other.GetCenter(), circle.GetNormal());
  const Point middle = other.GetCenter() - (height / squareSine) * Cross(other.GetNormal(), commonLine);
  // With sine 0.5, other radius 5 and height 2, the common line passes 4 from the other center;
  // the half chord 3 becomes the factor 6 for a vector of length 0.5.
  const double squareReach = (Square(other.GetRadius()) - Square(height) / squareSine) / squareSine;
  if (squareReach < kMathSquareTolerance) return Candidates(middle);
  return {middle, std::sqrt(squareReach) * commonLine};
}

Candidates CandidatesOnCircle(const NOXMABMathCircle& circle, const NOXMABMathCircle& other, double tolerance) {
  // Opposite normals count as parallel too. Past this test the squared sine is large enough to
  // divide by.
  const bool planesAreParallel = Cross(other.GetNormal(), circle.GetNormal()).SquareNorm() < kMathTolerance;
  return planesAreParallel ? CandidatesInParallelPlanes(circle, other, tolerance)
                           : CandidatesInCrossingPlanes(circle, other);
}

/// Collects pairs of parameters in the caller's two arrays.
class Hits {
 public:
  Hits(double* first, double* second) : first_(first), second_(second) {}

  /// Both candidates may have been clamped to the same end of a range: that is one hit.
  void Add(double first, double second) {
    if (count_ > 0 && first_[0] == first && second_[0] == second) return;
    first_[count_] = first;
    second_[count_] = second;
    ++count_;
  }
  unsigned Count() const { return count_; }

 private:
  double* first_;
  double* second_;
  unsigned count_ = 0;
};

bool AreWithin(double tolerance, const Point& a, const Point& b) { return a.SquareDistanceTo(b) < Square(tolerance); }

}  // namespace

NOXMABMathCircle::NOXMABMathCircle(const Point& center, const Vector& u, const Vector& v, double radius, double scale,
                                   double offset)
    : u_(u.Normalized()), v_(v.Normalized()), center_(center), radius_(radius), scale_(scale), offset_(offset) {
  if (u_.SquareNorm() == 0 || v_.SquareNorm() == 0 || !u_.IsOrthogonal(v_)) {
    // With zero axes both dot products in `IsOnAxis` are 0, so `GetParameter` and `Project` return
    // false for such a circle.
    u_ = v_ = Vector();
    center_ = NOXMABMathO;
  }
}

const char* NOXMABMathCircle::GetClassName() const { return "NOXMABMathCircle"; }

bool NOXMABMathCircle::IsOnAxis(const Point& p, double tolerance) const {
  return std::abs(Dot(p - center_, u_)) <= tolerance && std::abs(Dot(p - center_, v_)) <= tolerance;
}

double NOXMABMathCircle::AngleOf(const Point& p) const {
  // Height above the plane and distance from the axis do not matter; the result lies from -pi to
  // pi.
  return std::atan2(Dot(p - center_, v_), Dot(p - center_, u_));
}

/// The parameter of `p` that lies at most a period after `start`.
double NOXMABMathCircle::ParameterInTurnFrom(double start, const Point& p) const {
  const double t = (AngleOf(p) - offset_) / scale_;
  const double period = Period();
  // With start 10, period 4 and t = 1 this adds 3 periods and gives 13. The maximum guards against
  // rounding below `start`.
  if (t < start) return std::max(start, t + std::ceil((start - t) / period) * period);
  if (t > start + period) return t - std::ceil((t - start - period) / period) * period;
  return t;
}

double NOXMABMathCircle::NearestParameterOnArc(const Point& p, double start, double end) const {
  const double t = ParameterInTurnFrom(start, p);
  if (t <= end) return t;
  // In the gap after the arc the nearer end wins: for the range 0 to 1, period 6 and t = 5,
  // `start` is 1 away and `end` is 4 away.
  return start + Period() - t < t - end ? start : end;
}

/// Positive when `p` lies ahead of the point at `t`, along the tangent there.
double NOXMABMathCircle::LeadOver(double t, const Point& p) const {
  const Point at = Evaluate(t);
  return scale_ * Dot(Cross(at - center_, p - at), GetNormal());
}

bool NOXMABMathCircle::GetParameter(const Point& p, double& t) const {
  if (IsOnAxis(p, 0)) return false;
  const double angle = AngleOf(p);
  // A negative angle gains a full turn before the offset is taken: with scale 2 and offset 0,
  // -pi/2 becomes 3pi/2 and t is 3pi/4.
  t = ((angle < 0 ? angle + kTwoPi : angle) - offset_) / scale_;
  return true;
}

bool NOXMABMathCircle::Project(const Point& p, Point& nearest) const {
  if (IsOnAxis(p, kMathEpsilon * p.DistanceTo(center_))) return false;
  nearest = PointAtAngle(AngleOf(p));
  return true;
}

int NOXMABMathCircle::LocatePointOnArc(const Point& p, double parameters[2], double tolerance, double start,
                                       double end) const {
  const double snap = std::min(tolerance, kEndSnapLimit);
  int count = 0;
  // A nearby point counts as an end if it lies outside the arc or barely inside. On a full turn
  // both ends can match, which gives two parameters.
  if (AreWithin(tolerance, p, Evaluate(start)) && LeadOver(start, p) <= snap) parameters[count++] = start;
  if (AreWithin(tolerance, p, Evaluate(end)) && LeadOver(end, p) >= -snap) parameters[count++] = end;
  if (count > 0 || IsOnAxis(p, kMathTolerance)) return count;

  const double t = ParameterInTurnFrom(start, p);
  if (t > end) return 0;
  parameters[0] = t;
  // `parameters[0]` has been written even when the answer is 0.
  return AreWithin(tolerance, p, Evaluate(t)) ? 1 : 0;
}

unsigned NOXMABMathCircle::IntersectLine(const NOXMABMathLine& line, double lineLow, double lineHigh, double start,
                                         double end, double tolerance, double lineParameters[2],
                                         double parameters[2]) const {
  Hits hits(lineParameters, parameters);
  for (const Point& candidate : CandidatesOnLine(*this, line)) {
    const double lineT = ClampToRange(line.GetParameter(candidate), lineLow, lineHigh);
    // The arc is searched from the clamped point, so a candidate just past the line's range can
    // still hit at the end of that range.
    const Point onLine = line.Evaluate(lineT);
    const double t = NearestParameterOnArc(onLine, start, end);
    if (AreWithin(tolerance, onLine, Evaluate(t))) hits.Add(lineT, t);
  }
  return hits.Count();
}

unsigned NOXMABMathCircle::IntersectCircle(const NOXMABMathCircle& other, double otherStart, double otherEnd,
                                           double start, double end, double tolerance, double otherParameters[2],
                                           double parameters[2]) const {
  Hits hits(otherParameters, parameters);
  for (const Point& candidate : CandidatesOnCircle(*this, other, tolerance)) {
    // Each arc clamps the same candidate on its own; the hit depends on how near the two results
    // are to each other.
    const double otherT = other.NearestParameterOnArc(candidate, otherStart, otherEnd);
    const double t = NearestParameterOnArc(candidate, start, end);
    if (AreWithin(tolerance, other.Evaluate(otherT), Evaluate(t))) hits.Add(otherT, t);
  }
  return hits.Count();
}
