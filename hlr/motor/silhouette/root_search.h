#pragma once

#include <optional>

#include "hlr/motor/records/forward.h"
#include "math/geometry/parameters/surface_limits.h"
#include "math/linear/solver/bracketed_root.h"

/// The silhouette function is a cosine, so no value of it reaches this.
inline constexpr double kBeyondEveryValue = 2;

/// A parameter with the silhouette function's value there.
struct Sample {
  NOXMABSurParam uv;
  double value;

  bool IsZero(double threshold) const { return std::abs(value) < threshold; }
};

/// Seeks zeros of one face's silhouette function on segments of the parameter plane. A search that fails answers its
/// best sample, which the caller tells by its value.
class RootSearch {
 public:
  explicit RootSearch(const NOXcHface& face) : face_(face) {}

  Sample At(const NOXMABSurParam& uv) const;

  /// Plain false position between values of opposite signs: quick, but it gives up when a step leads away from zero.
  Sample FalsePosition(Sample a, Sample b, double threshold) const;

  /// Slower, and certain to close in on a sign change. Without one it answers the end that is nearer to zero.
  Sample RootBetween(const NOXMABSurParam& a, const NOXMABSurParam& b, double threshold) const;

  /// Where two silhouettes cross within a cell on each of whose sides the sign changes.
  NOXMABSurParam SaddlePoint(const NOXMABSurLimits& cell) const;

  /// A zero on the line through `middle`, no more than 128 steps away on either side: where the function is no farther
  /// from zero than `threshold`, or else than the dot tolerance.
  std::optional<NOXMABSurParam> RootAcross(const NOXMABSurParam& middle, const NOXMABMath2DVector& step,
                                           double threshold) const;
  std::optional<NOXMABSurParam> RootAcross(const NOXMABSurParam& middle, const NOXMABMath2DVector& step) const;

 private:
  /// The last point of a bracketed search between `a` and `b`.
  Sample CloseIn(const Sample& a, const Sample& b, const BracketSteps& steps) const;

  /// A zero on a side of a cell; `facingA` and `facingB` are the corners across the cell from its ends.
  std::optional<NOXMABSurParam> RootOnSegment(const NOXMABSurParam& a, const NOXMABSurParam& b,
                                              const NOXMABSurParam& facingA, const NOXMABSurParam& facingB) const;

  const NOXcHface& face_;
};
