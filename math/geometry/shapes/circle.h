#pragma once

#include "math/geometry/shapes/curve.h"
#include "math/geometry/vectors/vector.h"

class NOXMABMathLine;

/// The circle centre + radius (cos(angle) U + sin(angle) V), where angle = scale t + offset. The scale must not be 0.
class NOXMABMathCircle : public NOXMABMathCurve {
 public:
  /// The unit circle of the xy plane.
  NOXMABMathCircle() = default;
  /// The axes are normalised. When one is null or they are not orthogonal, the circle collapses to the point (0, 0, 0).
  NOXMABMathCircle(const NOXMABMathPoint& center, const NOXMABMathVector& u, const NOXMABMathVector& v, double radius,
                   double scale, double offset);

  const char* GetClassName() const override;

  void GetAxes(NOXMABMathVector& u, NOXMABMathVector& v) const {
    u = u_;
    v = v_;
  }
  const NOXMABMathPoint& GetCenter() const { return center_; }
  void GetCenter(NOXMABMathPoint& center) const { center = center_; }
  double GetRadius() const { return radius_; }
  double GetScale() const { return scale_; }
  double GetOffset() const { return offset_; }
  void SetScale(double scale) { scale_ = scale; }
  void SetOffset(double offset) { offset_ = offset; }

  /// Runs the circle the other way.
  void Reverse() { v_ = -v_; }

  double GetAngle(double t) const { return scale_ * t + offset_; }
  NOXMABMathPoint Evaluate(double t) const { return PointAtAngle(GetAngle(t)); }
  void Evaluate(double t, NOXMABMathPoint& p) const { p = Evaluate(t); }

  /// The parameter whose angle, in [0, 2 pi), is that of `p`. False for a point of the circle's axis.
  bool GetParameter(const NOXMABMathPoint& p, double& t) const;
  /// The nearest point of the circle. False for a point of the circle's axis.
  bool Project(const NOXMABMathPoint& p, NOXMABMathPoint& nearest) const;

  /// How many parameters of the arc [start, end] hold `p` to within `tolerance`: 2 at the seam of a closed arc.
  int LocatePointOnArc(const NOXMABMathPoint& p, double parameters[2], double tolerance, double start,
                       double end) const;

  /// The points, at most 2, where the stretch [lineLow, lineHigh] of `line` comes nearer than `tolerance` to the arc
  /// [start, end]. Answers their number.
  unsigned IntersectLine(const NOXMABMathLine& line, double lineLow, double lineHigh, double start, double end,
                         double tolerance, double lineParameters[2], double parameters[2]) const;

  /// The same for an arc of another circle. Concentric circles in parallel planes have no such points.
  unsigned IntersectCircle(const NOXMABMathCircle& other, double otherStart, double otherEnd, double start, double end,
                           double tolerance, double otherParameters[2], double parameters[2]) const;

  NOXMABMathVector GetNormal() const { return Cross(u_, v_); }

 private:
  NOXMABMathPoint PointAtAngle(double angle) const {
    return center_ + radius_ * (std::cos(angle) * u_ + std::sin(angle) * v_);
  }
  double Period() const { return kTwoPi / std::abs(scale_); }
  bool IsOnAxis(const NOXMABMathPoint& p, double tolerance) const;
  double AngleOf(const NOXMABMathPoint& p) const;
  double ParameterInTurnFrom(double start, const NOXMABMathPoint& p) const;
  double NearestParameterOnArc(const NOXMABMathPoint& p, double start, double end) const;
  double LeadOver(double t, const NOXMABMathPoint& p) const;

  NOXMABMathVector u_ = NOXMABMathI;
  NOXMABMathVector v_ = NOXMABMathJ;
  NOXMABMathPoint center_;
  double radius_ = 1;
  double scale_ = 1;
  double offset_ = 0;
};
