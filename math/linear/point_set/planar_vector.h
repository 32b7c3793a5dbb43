#pragma once

/// A vector of the plane.
class NOXMABMathPlanarVector {
 public:
  constexpr NOXMABMathPlanarVector() = default;
  constexpr NOXMABMathPlanarVector(double x, double y) : x_(x), y_(y) {}
  /// The first two coordinates of a point.
  static constexpr NOXMABMathPlanarVector Of(const double* point) { return {point[0], point[1]}; }

  constexpr double GetX() const { return x_; }
  constexpr double GetY() const { return y_; }
  /// Coordinate 0 or 1.
  constexpr double operator[](int axis) const { return axis == 0 ? x_ : y_; }

  constexpr NOXMABMathPlanarVector operator+(const NOXMABMathPlanarVector& other) const {
    return {x_ + other.x_, y_ + other.y_};
  }
  constexpr NOXMABMathPlanarVector operator-(const NOXMABMathPlanarVector& other) const {
    return {x_ - other.x_, y_ - other.y_};
  }
  constexpr NOXMABMathPlanarVector operator*(double factor) const { return {x_ * factor, y_ * factor}; }
  constexpr bool operator==(const NOXMABMathPlanarVector&) const = default;

  constexpr double Dot(const NOXMABMathPlanarVector& other) const { return x_ * other.x_ + y_ * other.y_; }
  /// x1 y2 - y1 x2: positive when `other` turns to the left of this one.
  constexpr double Cross(const NOXMABMathPlanarVector& other) const { return x_ * other.y_ - y_ * other.x_; }

 private:
  double x_ = 0;
  double y_ = 0;
};

/// |a|, negated when b < 0; a zero b of either sign gives |a|.
constexpr double NOXMABMathCopySign(double a, double b) { return b < 0 ? -(a < 0 ? -a : a) : (a < 0 ? -a : a); }
/// -a when b < 0, else a.
constexpr double NOXMABMathApplySign(double a, double b) { return b < 0 ? -a : a; }
constexpr double NOXMABMathMax(double a, double b) { return b > a ? b : a; }
constexpr double NOXMABMathMax3(double a, double b, double c) { return NOXMABMathMax(NOXMABMathMax(a, b), c); }
constexpr double NOXMABMathMin(double a, double b) { return a > b ? b : a; }
constexpr double NOXMABMathSquare(double a) { return a * a; }
