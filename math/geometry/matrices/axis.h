#pragma once

#include "math/geometry/vectors/vector.h"
#include "system/core/internal_error.h"

/// A frame in space: an origin and three orthonormal directions. It may be left-handed.
class NOXMABMathAxis {
 public:
  /// The canonical frame.
  constexpr NOXMABMathAxis() = default;

  /// As `Orthonormalize`, but raises the internal error where that fails; three null vectors give I, J and K.
  explicit NOXMABMathAxis(const NOXMABMathPoint& origin, const NOXMABMathVector& d1 = NOXMABMathI,
                          const NOXMABMathVector& d2 = NOXMABMathJ, const NOXMABMathVector& d3 = NOXMABMathK);

  /// Mutually orthogonal vectors are only normalised; a null one counts as orthogonal, and stays null.
  /// Otherwise the first direction follows `d1`, the second lies in the plane of `d1` and `d2`, and the third is on
  /// the side of `d3`. False, with nothing changed, when the vectors do not span space.
  bool Orthonormalize(const NOXMABMathVector& d1, const NOXMABMathVector& d2, const NOXMABMathVector& d3);

  ResultCode SetDirections(const NOXMABMathVector& d1, const NOXMABMathVector& d2, const NOXMABMathVector& d3) {
    return Orthonormalize(d1, d2, d3) ? kSucceeded : kFailed;
  }
  /// Stores the origin even when it fails.
  ResultCode Set(const NOXMABMathPoint& origin, const NOXMABMathVector& d1, const NOXMABMathVector& d2,
                 const NOXMABMathVector& d3) {
    origin_ = origin;
    return SetDirections(d1, d2, d3);
  }

  void GetDirections(NOXMABMathVector& d1, NOXMABMathVector& d2, NOXMABMathVector& d3) const {
    d1 = directions_[0];
    d2 = directions_[1];
    d3 = directions_[2];
  }
  /// `index` is 0, 1 or 2.
  const NOXMABMathVector& GetVector(int index) const { return directions_[index]; }
  const NOXMABMathVector& GetFirstVector() const { return directions_[0]; }
  const NOXMABMathVector& GetSecondVector() const { return directions_[1]; }
  const NOXMABMathVector& GetThirdVector() const { return directions_[2]; }
  NOXMABMathDirection GetFirstDirection() const { return NOXMABMathDirection(directions_[0]); }
  NOXMABMathDirection GetSecondDirection() const { return NOXMABMathDirection(directions_[1]); }
  NOXMABMathDirection GetThirdDirection() const { return NOXMABMathDirection(directions_[2]); }

  const NOXMABMathPoint& GetOrigin() const { return origin_; }
  void GetOrigin(NOXMABMathPoint& origin) const { origin = origin_; }
  void SetOrigin(const NOXMABMathPoint& origin) { origin_ = origin; }

 private:
  NOXMABMathVector directions_[3] = {NOXMABMathI, NOXMABMathJ, NOXMABMathK};
  NOXMABMathPoint origin_;
};

inline constexpr NOXMABMathAxis NOXMABMathOIJK;
