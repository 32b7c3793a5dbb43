#pragma once

#include <optional>

#include "hlr/motor/records/records.h"

/// A range of a trace's parameter. On a circle it may lie in any turn.
/// It starts empty, with its ends beyond any place, so that the first `Add` sets both.
struct TraceRange {
  static constexpr double kBeyondAnyPlace = 1e12;

  double low = kBeyondAnyPlace;
  double high = -kBeyondAnyPlace;

  void Add(double place) { *this = {std::min(low, place), std::max(high, place)}; }
};

/// The line or the circle onto which a face that is seen edge-on projects.
/// Its parameter is the distance along the line, or the angle about the circle's centre.
class NOXcViewTrace {
 public:
  /// Nothing unless the face is a plane that holds the line of sight, or a cylinder that is seen along its axis.
  static std::optional<NOXcViewTrace> Of(const NOXcHface& face);

  TraceRange RangeOf(const NOXcSedge& stretch) const;
  TraceRange RangeOf(const NOXcSface& region) const;

  /// Whether the region, whose face has the trace `other`, projects onto this same line or circle.
  bool Carries(const NOXcViewTrace& other, const NOXcSface& region) const;

  /// Splits the stretch, which must project onto this trace, and hides its parts within the range.
  void HideWithin(NOXcSedge& stretch, const TraceRange& range) const;

  /// The same for the parts that lie behind another stretch of the face.
  void HideBehind(NOXcSedge& stretch, const NOXcSedge& front) const;

 private:
  class SpanFinder;

  NOXcViewTrace(const NOXMABMath2DPoint& origin, const NOXMABMath2DVector& direction, double radius)
      : origin_(origin), direction_(direction), radius_(radius) {}

  bool IsCircle() const { return radius_ > 0; }
  /// `Tol10` as a step of the parameter.
  double Tolerance() const { return IsCircle() ? Tol10() / radius_ : Tol10(); }

  /// On a circle, these take the turn that is nearest to `near`.
  double InTurnOf(double place, double near) const;
  double PlaceOf(const NOXMABMathPoint& inView, double near) const;

  /// The depth of the stretch's nearest layer at a place of the trace, if it has one there.
  std::optional<double> DepthAt(const NOXcSedge& stretch, double place) const;

  NOXMABMath2DPoint origin_;
  NOXMABMath2DVector direction_;
  double radius_;
};
