/*
 * Computes with ranges of numbers: moves values into a range by whole periods, measures how far
 * they lie from it, and bounds elementary functions over it. The periodic methods share
 * ReduceToPeriod, which brings a value close before it is compared with the bounds. Functions that
 * rise throughout are applied to both bounds as they are. The others first settle where their
 * extremes lie, Square and Cosh through Abs, and Cos through Sin.
 */
#include "math/linear/interval/interval.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "math/geometry/vectors/constants.h"

namespace {

/// Up to this many periods are taken off one at a time.
constexpr double kMaxSinglePeriods = 6;

double ReducedDownTo(double x, double limit, double period) {
  // Far values come down in one step, near ones in the loop below, and both end in (limit -
  // period, limit]. With limit 10 and period 4, 35 lies above 34, so ceil(25 / 4) = 7 periods come
  // off and leave 7.
  if (x > limit + kMaxSinglePeriods * period) return x - std::ceil((x - limit) / period) * period;
  while (x > limit) x -= period;
  return x;
}

// Holds only for values at most one period apart, so NearestEndModulo reduces first. With period
// 10, 1 and 9 are 8 apart directly but 2 the other way round.
double CircularDistance(double a, double b, double period) {
  const double distance = std::abs(a - b);
  return distance > period / 2 ? period - distance : distance;
}

}  // namespace

int NOXMABMathInterval::Sign() const {
  if (IsEmpty() || min_ > 0) return 1;
  return max_ < 0 ? -1 : 0;
}

double NOXMABMathInterval::MaxAbs() const { return min_ >= 0 ? max_ : std::max(max_, -min_); }

bool NOXMABMathInterval::IsInsideWithTolerance(const NOXMABMathInterval& other, double tolerance) const {
  return !other.IsEmpty() && other.min_ - tolerance <= min_ && max_ <= other.max_ + tolerance;
}

NOXMABMathInterval NOXMABMathInterval::operator*(const NOXMABMathInterval& other) const {
  // With negative bounds the extremes can come from any pair of ends: [-2, 3] times [-4, 1] gives
  // 8, -2, -12 and 3, hence [-12, 8].
  const double products[] = {min_ * other.min_, min_ * other.max_, max_ * other.min_, max_ * other.max_};
  return {*std::min_element(std::begin(products), std::end(products)),
          *std::max_element(std::begin(products), std::end(products))};
}

double NOXMABMathInterval::Distance(double x) const {
  if (x < min_) return min_ - x;
  return x <= max_ ? 0 : x - max_;
}

void NOXMABMathInterval::ReduceToPeriod(double& x) const {
  if (std::abs(min_) >= kInfinite || std::abs(max_) >= kInfinite) return;
  if (x > max_) {
    x = ReducedDownTo(x, max_, max_ - min_);
  } else if (x < min_) {
    // Negating everything turns raising x to the minimum into lowering -x to -min_, so one helper
    // serves both sides.
    x = -ReducedDownTo(-x, -min_, max_ - min_);
  }
}

bool NOXMABMathInterval::IsInsideModulo(double x, double period, double excess) const {
  const double step = period + excess;
  if (max_ >= min_ + step) return true;
  // Here the range is narrower than a step, so a reduced value may still miss it. For [0, 1] and a
  // step of 6, 13 comes down to 1 and is inside, while 14 comes down to 2 and is not.
  if (x < max_ - step) NOXMABMathInterval(max_ - step, max_).ReduceToPeriod(x);
  if (x > min_ + step) NOXMABMathInterval(min_, min_ + step).ReduceToPeriod(x);
  return min_ <= x && x <= max_;
}

double NOXMABMathInterval::NearestEndModulo(double& x, double period) const {
  if (max_ - min_ >= period) return 0;
  NOXMABMathInterval(min_, min_ + period).ReduceToPeriod(x);
  // For [0, 90], period 360 and x = 350, the distances are 10 and 100, so x becomes 0 and the
  // answer is 10.
  const double toMin = CircularDistance(x, min_, period);
  const double toMax = CircularDistance(x, max_, period);
  x = toMin > toMax ? max_ : min_;
  return std::min(toMin, toMax);
}

NOXMABMathInterval NOXMABMathInterval::Sqrt() const {
  // Negative values are left out: [-4, 9] gives [0, 3], and a range without positive values gives
  // [0, 0].
  if (max_ <= 0) return {};
  return {min_ <= 0 ? 0 : std::sqrt(min_), std::sqrt(max_)};
}

NOXMABMathInterval NOXMABMathInterval::Square() const {
  const auto [low, high] = Abs();
  return {low * low, high * high};
}

NOXMABMathInterval NOXMABMathInterval::Abs() const {
  if (min_ >= 0) return *this;
  return max_ <= 0 ? NOXMABMathInterval(-max_, -min_) : NOXMABMathInterval(0, MaxAbs());
}

bool NOXMABMathInterval::HoldsAngle(double angle) const {
  if (min_ <= angle && angle <= max_) return true;
  const double turns = angle / kTwoPi;
  // The floor is the largest number of turns that keeps the angle at or below max_; the range
  // holds it if that also lifts it above min_. For [4, 8] and pi / 2, floor(1.27 - 0.25) = 1
  // exceeds 0.64 - 0.25.
  return std::floor(max_ / kTwoPi - turns) > min_ / kTwoPi - turns;
}

NOXMABMathInterval NOXMABMathInterval::Sin() const {
  constexpr double kCrest = kPi / 2;
  constexpr double kTrough = 3 * kPi / 2;
  if (max_ - min_ >= kTwoPi) return {-1, 1};
  const double first = std::sin(min_);
  const double last = std::sin(max_);
  // On these three stretches the sine only rises or only falls, so its values at the ends are the
  // bounds, swapped where it falls.
  if (min_ >= -kCrest && max_ <= kCrest) return {first, last};
  if (min_ >= kCrest && max_ <= kTrough) return {last, first};
  if (min_ >= kTrough && max_ <= kCrest + kTwoPi) return {first, last};
  return {HoldsAngle(kTrough) ? -1 : std::min(first, last), HoldsAngle(kCrest) ? 1 : std::max(first, last)};
}

NOXMABMathInterval NOXMABMathInterval::Cos() const { return (*this + kPi / 2).Sin(); }

NOXMABMathInterval NOXMABMathInterval::Atan() const { return {std::atan(min_), std::atan(max_)}; }

NOXMABMathInterval NOXMABMathInterval::Sinh() const { return {std::sinh(min_), std::sinh(max_)}; }

NOXMABMathInterval NOXMABMathInterval::Cosh() const {
  const auto [low, high] = Abs();
  return {min_ < 0 && max_ > 0 ? 0 : std::cosh(low), std::cosh(high)};
}

NOXMABMathInterval NOXMABMathInterval::Tanh() const { return {std::tanh(min_), std::tanh(max_)}; }

NOXMABMathInterval NOXMABMathInterval::Exp() const { return {std::exp(min_), std::exp(max_)}; }

NOXMABMathInterval NOXMABMathInterval::Log() const { return {std::log(min_), std::log(max_)}; }

NOXMABMathInterval NOXMABMathInterval::Atan2(const NOXMABMathInterval& y, const NOXMABMathInterval& x) {
  const auto [bottom, top] = y;
  const auto [left, right] = x;
  if (bottom > 0) {
    // Above the x axis the angle falls as x grows, so the right side gives the minimum. Which y
    // belongs to it depends on the sign of x: a larger y turns the angle towards pi / 2, from
    // either side.
    return {std::atan2(right <= 0 ? top : bottom, right), std::atan2(left >= 0 ? top : bottom, left)};
  }
  if (top < 0) {
    return {std::atan2(left >= 0 ? bottom : top, left), std::atan2(right <= 0 ? bottom : top, right)};
  }
  if (left >= 0 && right >= 0) return {std::atan2(bottom, left), std::atan2(top, left)};
  // The box touches or crosses the x axis and reaches negative x, where the angle jumps between pi
  // and -pi.
  return {-kPi, kPi};
}

NOXMABMathInterval NOXMABMathInterval::Divide(double dividend, const NOXMABMathInterval& divisor) {
  if (divisor.min_ * divisor.max_ <= 0) return {-kInfinite, kInfinite};
  if (dividend > 0) return {dividend / divisor.max_, dividend / divisor.min_};
  return {dividend / divisor.min_, dividend / divisor.max_};
}
