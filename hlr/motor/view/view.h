#pragma once

#include <cstdint>
#include <memory>

#include "hlr/framework/view/projection.h"
#include "hlr/motor/records/forward.h"
#include "hlr/motor/records/vector_math.h"
#include "math/geometry/parameters/surface_param.h"

/// Two unit vectors across a line of sight.
struct ViewFrame {
  NOXMABMathVector first;
  NOXMABMathVector second;
};

/// The view of one run. Directions point towards the eye, and depth grows towards it.
///
/// Directions come from the eye itself. Positions in a parallel view come from an eye that is moved by a hair (option
/// "tavik_perturb_view"), so that a view along an axis does not put whole edges exactly onto one another.
class NOXcView {
 public:
  explicit NOXcView(const NOXMABHLRCamera& camera);

  bool IsPerspective() const { return perspective_; }

  /// From the target to the eye.
  const NOXMABMathVector& Direction() const { return direction_; }

  /// From a point to the eye. In a parallel view none of these evaluates anything.
  NOXMABMathVector DirectionAt(const NOXMABMathPoint& point) const {
    return perspective_ ? UnitVector(eye_ - point) : direction_;
  }
  NOXMABMathVector DirectionOnEdge(const NOXcHedge& edge, const NOXMABCrvParam& param) const;
  NOXMABMathVector DirectionOnFace(const NOXcHface& face, const NOXMABSurParam& uv) const;

  /// How much larger a length appears at `point` than at `reference`, on about the same line of sight.
  double Magnification(const NOXMABMathPoint& point, const NOXMABMathPoint& reference) const {
    return perspective_ ? reference.DistanceTo(eye_) / point.DistanceTo(eye_) : 1;
  }

  ViewFrame FrameAt(const NOXMABMathPoint& point) const;

  /// View x, view y and depth of any point.
  NOXMABMathPoint Project(const NOXMABMathPoint& point) const { return perturbed_->ProjectPoint(point); }
  NOXMABMathPoint ProjectExactly(const NOXMABMathPoint& point) const { return exact_->ProjectPoint(point); }

  /// `Project` for a point of an edge or a silhouette, which must lie in front of a perspective eye.
  NOXMABMathPoint ProjectModelPoint(const NOXMABMathPoint& point) const { return perturbed_->ProjectModelPoint(point); }

  double EyeDepth() const { return eyeDepth_; }

  /// Whether the option "tavik_perturb_view" was on when the view was made, whatever the kind of the view.
  bool PerturbationIsOn() const { return perturbationIsOn_; }

  /// Bytes held by the motor's large work arrays, which add what they take and subtract what they free. Nothing in a
  /// run reads it, and runs do not reset it. It wraps round as an unsigned count would.
  static void AddToCounter(std::uint32_t bytes) { byteCounter_ = static_cast<std::int32_t>(CounterBits() + bytes); }
  static void SubtractFromCounter(std::uint32_t bytes) {
    byteCounter_ = static_cast<std::int32_t>(CounterBits() - bytes);
  }
  static std::int32_t GetCounter() { return byteCounter_; }

  /// Projects the pieces of every stretch and boxes the stretches.
  void PrepareEdges() const;
  /// Boxes every region. The edges must be prepared.
  void PrepareFaces() const;

 private:
  static std::uint32_t CounterBits() { return static_cast<std::uint32_t>(byteCounter_); }

  static constinit inline std::int32_t byteCounter_ = 0;

  NOXMABMathPoint eye_;
  NOXMABMathVector direction_;
  ViewFrame frame_;
  bool perspective_;
  bool perturbationIsOn_;
  std::unique_ptr<NOXMABHLRProjection> exact_;
  std::unique_ptr<NOXMABHLRProjection> perturbed_;
  double eyeDepth_;
};
