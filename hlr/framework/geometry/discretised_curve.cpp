#include "hlr/framework/geometry/discretised_curve.h"

#include "hlr/framework/debug/switches.h"
#include "hlr/framework/geometry/nearest_point.h"

namespace {

/// An arc whose ends are less than this many radians apart is a full circle.
constexpr double kClosingAngle = 1e-3;

NOXMABMathVector Chord(const NOXMABHLRLineSpec& line) { return line.GetPoints().second - line.GetPoints().first; }

/// A degenerate line locates everything at its start.
double LocateOnLine(const NOXMABHLRLineSpec& line, const NOXMABMathPoint& point) {
  double t = 0;
  TrapErrors([&] { t = NOXMABMathLine(line.GetPoints().first, line.GetPoints().second).GetParameter(point); });
  return t;
}

}  // namespace

/// The circle of a curve with a circle spec, in the body's own frame. Angles count from the first point.
class NOXMABHLRCurveDisc::Circle {
 public:
  explicit Circle(const NOXMABHLRCurveDisc& curve) : lastPoint_(curve.points_.back()) {
    const NOXMABHLRCircleSpec& spec = *curve.GetSpecAs<NOXMABHLRCircleSpec>();
    const NOXMABHLRTransformation* placement = curve.GetTransformation();
    const double scale = placement != nullptr && placement->IsSimilarity() ? placement->GetScale() : 1;
    centre_ = InverseMapPoint(placement, spec.GetCentre());
    normal_ = InverseMapVector(placement, spec.GetNormal());
    radius_ = spec.GetRadius() / scale;
    x_ = NOXMABMathDirection(curve.points_.front() - centre_);
    y_ = NOXMABMathDirection(Cross(normal_, x_));
  }

  NOXMABMathVector Spoke(double angle) const { return radius_ * (std::cos(angle) * x_ + std::sin(angle) * y_); }
  NOXMABMathVector Tangent(double angle) const { return radius_ * (std::cos(angle) * y_ - std::sin(angle) * x_); }
  NOXMABMathPoint Point(double angle) const { return centre_ + Spoke(angle); }

  double AngleOf(const NOXMABMathPoint& point) const { return x_.GetSignedAngle(point - centre_, normal_); }
  double EndAngle() const {
    const double angle = AngleOf(lastPoint_);
    return angle < kClosingAngle ? kTwoPi : angle;
  }

 private:
  NOXMABMathPoint lastPoint_;
  NOXMABMathPoint centre_;
  NOXMABMathVector normal_;
  NOXMABMathDirection x_;
  NOXMABMathDirection y_;
  double radius_;
};

NOXMABHLRCurveDisc::NOXMABHLRCurveDisc(int id, std::span<const NOXMABMathPoint> points,
                                       std::span<const NOXMABMathVector> tangents, NOXMABHLRContainer* container,
                                       const NOXMABHLRTransformation* transformation, const MABHLRCurveSpec* spec)
    : NOXMABHLRCurve(id, container, transformation, spec),
      reference_(static_cast<int>(points.size())),
      points_(points),
      tangents_(tangents) {}

bool NOXMABHLRCurveDisc::IsEvaluatedByAngle() const {
  return GetSpecType() == CurveSpecType::kCircle && EvaluatesCirclesByAngle();
}

NOXMABMathPoint NOXMABHLRCurveDisc::EvalPoint(const NOXMABCrvParam& t) const {
  const double global = reference_.GetParam(t.GetLocal());
  if (const auto* line = GetSpecAs<NOXMABHLRLineSpec>()) {
    return AsPoint((1 - global) * AsVector(line->GetPoints().first) + global * AsVector(line->GetPoints().second));
  }
  if (IsEvaluatedByAngle()) return Placed(Circle(*this).Point(global));
  const auto [value, arc] = reference_.OnExistingArc(t.GetLocal());
  return Placed(Cubic(arc).Evaluate(value));
}

NOXMABMathVector NOXMABHLRCurveDisc::EvalFirstDerivative(const NOXMABCrvParam& t) const {
  if (const auto* line = GetSpecAs<NOXMABHLRLineSpec>()) return Chord(*line);
  if (IsEvaluatedByAngle()) return Placed(Circle(*this).Tangent(reference_.GetParam(t.GetLocal())));
  const auto [value, arc] = reference_.OnExistingArc(t.GetLocal());
  return Placed(parameterScale_ * Cubic(arc).FirstDerivative(value));
}

NOXMABMathVector NOXMABHLRCurveDisc::EvalSecondDerivative(const NOXMABCrvParam& t) const {
  if (GetSpecType() == CurveSpecType::kLine) return {};
  if (IsEvaluatedByAngle()) return Placed(-Circle(*this).Spoke(reference_.GetParam(t.GetLocal())));
  const auto [value, arc] = reference_.OnExistingArc(t.GetLocal());
  return Placed(Square(parameterScale_) * Cubic(arc).SecondDerivative(value));
}

NOXMABCrvLimits NOXMABHLRCurveDisc::GetLimits() const {
  if (GetSpecType() != CurveSpecType::kLine && !IsEvaluatedByAngle()) return reference_.GetAllArcs();
  const double end = IsEvaluatedByAngle() ? Circle(*this).EndAngle() : 1;
  return {NOXMABLocalParam{0, 0}, NOXMABLocalParam{end, 0}, &reference_, false};
}

bool NOXMABHLRCurveDisc::LocatePoint(const NOXMABMathPoint& point, NOXMABCrvParam& t, const NOXMABCrvLimits*) const {
  if (const auto* line = GetSpecAs<NOXMABHLRLineSpec>()) {
    t = {&reference_, 0, LocateOnLine(*line, point)};
    return true;
  }
  const NOXMABMathPoint bodyPoint = InverseMapPoint(GetTransformation(), point);
  t = {GetSpecType() == CurveSpecType::kCircle ? LocateOnCircle(bodyPoint) : LocateNearPoints(bodyPoint), &reference_};
  return true;
}

NOXMABLocalParam NOXMABHLRCurveDisc::LocateOnCircle(const NOXMABMathPoint& bodyPoint) const {
  const Circle circle(*this);
  const double endAngle = circle.EndAngle();
  double angle = circle.AngleOf(bodyPoint);
  const bool isJustBeforeOpenArc = kTwoPi - angle < kClosingAngle && kTwoPi - endAngle > kClosingAngle;
  if (isJustBeforeOpenArc) angle = 0;
  if (IsEvaluatedByAngle()) return {angle, 0};
  return reference_.ToLocal((GetDiscretisationCount() - 1) * angle / endAngle);
}

NOXMABLocalParam NOXMABHLRCurveDisc::LocateNearPoints(const NOXMABMathPoint& bodyPoint) const {
  const int nearest = IndexOfNearest(points_, bodyPoint);
  const int arc = std::max(nearest - 1, 0);
  const NOXMABMathPoint middle = points_[arc] + 0.5 * (points_[arc + 1] - points_[arc]);
  if (bodyPoint.SquareDistanceTo(middle) < bodyPoint.SquareDistanceTo(points_[nearest])) return {0.5, arc};
  return {nearest == 0 ? 0.0 : 1.0, arc};
}
