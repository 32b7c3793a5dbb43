#include "math/geometry/shapes/line.h"

#include <utility>

#include "math/geometry/boxes/box.h"

namespace {

/// How far along two lines, which are not parallel, their closest points lie. `offset` leads from the second origin to
/// the first.
std::pair<double, double> LengthsToClosestPoints(const NOXMABMathVector& first, const NOXMABMathVector& second,
                                                 const NOXMABMathVector& offset) {
  const double cosine = Dot(first, second);
  const double squareSine = 1 - cosine * cosine;
  const double alongFirst = Dot(first, offset);
  const double alongSecond = Dot(second, offset);
  return {(cosine * alongSecond - alongFirst) / squareSine, (alongSecond - cosine * alongFirst) / squareSine};
}

}  // namespace

const char* NOXMABMathLine::GetClassName() const { return "NOXMABMathLine"; }

bool NOXMABMathLine::SetScale(double scale) {
  Require(SetSignedScale(scale));
  return true;
}

ResultCode NOXMABMathLine::TrySetDirection(const NOXMABMathVector& v) {
  return RunTrapped([&] { SetDirection(v); });
}

ResultCode NOXMABMathLine::TrySetScale(double scale) {
  return RunTrapped([&] { SetScale(scale); });
}

void NOXMABMathLine::Reverse() {
  origin_ = Evaluate(1);
  direction_ = -direction_;
}

bool NOXMABMathLine::ProjectInRange(const NOXMABMathPoint& p, double& t, double tolerance, double low,
                                    double high) const {
  t = ClampToRange(GetParameter(p), low, high);
  return Evaluate(t).SquareDistanceTo(p) < Square(tolerance);
}

double NOXMABMathLine::GetDistance(const NOXMABMathLine& other, double& t, double& otherT, Incidence& incidence) const {
  if (std::abs(std::abs(Dot(direction_, other.direction_)) - 1) < kMathEpsilon) {
    const double distance = other.Distance(origin_);
    t = otherT = 0;
    incidence = distance < kMathEpsilon ? Incidence::kCoincident : Incidence::kParallel;
    return distance;
  }
  const NOXMABMathVector offset = origin_ - other.origin_;
  const auto [length, otherLength] = LengthsToClosestPoints(direction_, other.direction_, offset);
  t = length / scale_;
  otherT = otherLength / other.scale_;
  incidence = Incidence::kTransverse;
  const NOXMABMathVector normal = Cross(other.direction_, direction_);
  return std::abs(Dot(normal, offset)) / normal.Norm();
}

bool NOXMABMathLine::Intersect(const NOXMABMathLine& other, double otherLow, double otherHigh, double low, double high,
                               double tolerance, double& otherT, double& t) const {
  if (std::abs(Square(Dot(direction_, other.direction_)) - 1) <= kMathSquareTolerance) return false;
  const auto [length, otherLength] = LengthsToClosestPoints(direction_, other.direction_, origin_ - other.origin_);
  const double closest = ClampToRange(length / scale_, low, high);
  const double otherClosest = ClampToRange(otherLength / other.scale_, otherLow, otherHigh);
  if (!(Evaluate(closest).SquareDistanceTo(other.Evaluate(otherClosest)) < Square(tolerance))) return false;
  t = closest;
  otherT = otherClosest;
  return true;
}

bool NOXMABMathLine::IntersectsBox(const NOXMABMathBox& box) const { return box.IntersectsLine(*this); }
