#pragma once

#include <limits>
#include <memory>

#include "hlr/framework/view/camera.h"
#include "math/geometry/vectors/vector.h"
#include "math/geometry/vectors/vector_2d.h"
#include "system/core/internal_error.h"

/// Maps model space to the view: x and y in the plane through the target, and z, the depth, which is 0 at the target
/// and grows towards the eye.
class NOXMABHLRProjection {
 public:
  /// `up` need be neither unit nor across the view. If it is tiny or along the view, the x or else the y axis serves.
  static std::unique_ptr<NOXMABHLRProjection> Create(const NOXMABMathPoint& eye, const NOXMABMathPoint& target,
                                                     ProjectionKind kind, const NOXMABMathVector& up);
  virtual ~NOXMABHLRProjection() = default;

  // In perspective, what these give for a point at or behind the eye's plane is meaningless, but for the depth.
  virtual NOXMABMath2DPoint ProjectPoint2D(const NOXMABMathPoint& point) const = 0;
  virtual NOXMABMathPoint ProjectPoint(const NOXMABMathPoint& point) const = 0;
  /// The direction in which `ProjectPoint` moves when `point` moves along `vector`.
  virtual NOXMABMathDirection ProjectTangent(const NOXMABMathPoint& point, const NOXMABMathVector& vector) const = 0;
  /// From `point` towards the eye, in model space.
  virtual NOXMABMathDirection GetEyeDirection(const NOXMABMathPoint& point) const = 0;
  /// The eye's depth: its distance from the target.
  virtual double GetDepth() const { return ToViewFrame(eye_).z; }

  /// Whether a point of this depth has an image. In a parallel view every point has.
  bool HasImageAtDepth(double depth) const { return !(depth >= firstDepthWithoutImage_); }
  /// `ProjectPoint` for a point of an edge or silhouette: raises the internal error when it has no image.
  NOXMABMathPoint ProjectModelPoint(const NOXMABMathPoint& point) const {
    const NOXMABMathPoint image = ProjectPoint(point);
    Require(HasImageAtDepth(image.z));
    return image;
  }

 protected:
  /// `up` must be perpendicular to the view.
  NOXMABHLRProjection(const NOXMABMathPoint& eye, const NOXMABMathPoint& target, const NOXMABMathVector& up);

  NOXMABMathVector ToViewFrame(const NOXMABMathVector& v) const { return {Dot(x_, v), Dot(y_, v), Dot(z_, v)}; }
  NOXMABMathPoint ToViewFrame(const NOXMABMathPoint& p) const { return modelOrigin_ + ToViewFrame(AsVector(p)); }

  NOXMABMathDirection z_;
  NOXMABMathDirection y_;
  NOXMABMathDirection x_;
  NOXMABMathPoint modelOrigin_;  ///< In the view frame.
  NOXMABMathPoint eye_;
  double firstDepthWithoutImage_ = std::numeric_limits<double>::infinity();
};

/// The parallel projection along the line from the target to the eye.
class NOXMABHLRCylindricalProjection final : public NOXMABHLRProjection {
 public:
  NOXMABHLRCylindricalProjection(const NOXMABMathPoint& eye, const NOXMABMathPoint& target, const NOXMABMathVector& up)
      : NOXMABHLRProjection(eye, target, up) {}

  NOXMABMath2DPoint ProjectPoint2D(const NOXMABMathPoint& point) const override {
    const NOXMABMathPoint image = ProjectPoint(point);
    return {image.x, image.y};
  }
  NOXMABMathPoint ProjectPoint(const NOXMABMathPoint& point) const override { return ToViewFrame(point); }
  NOXMABMathDirection ProjectTangent(const NOXMABMathPoint&, const NOXMABMathVector& vector) const override {
    return NOXMABMathDirection(ToViewFrame(vector));
  }
  NOXMABMathDirection GetEyeDirection(const NOXMABMathPoint&) const override { return z_; }
};

/// The perspective projection from the eye. The plane through the target keeps its size, and depths are not scaled.
class NOXMABHLRConicalProjection final : public NOXMABHLRProjection {
 public:
  NOXMABHLRConicalProjection(const NOXMABMathPoint& eye, const NOXMABMathPoint& target, const NOXMABMathVector& up);

  NOXMABMath2DPoint ProjectPoint2D(const NOXMABMathPoint& point) const override {
    const NOXMABMathPoint image = ProjectPoint(point);
    return {image.x, image.y};
  }
  NOXMABMathPoint ProjectPoint(const NOXMABMathPoint& point) const override {
    const NOXMABMathPoint p = ToViewFrame(point);
    const double magnification = focalDistance_ / (focalDistance_ - p.z);
    return {magnification * p.x, magnification * p.y, p.z};
  }
  NOXMABMathDirection ProjectTangent(const NOXMABMathPoint& point, const NOXMABMathVector& vector) const override {
    const NOXMABMathPoint p = ToViewFrame(point);
    const NOXMABMathVector v = ToViewFrame(vector);
    const double distance = focalDistance_ - p.z;
    const double magnification = focalDistance_ / distance;
    const double growth = v.z * magnification / distance;
    return {p.x * growth + v.x * magnification, p.y * growth + v.y * magnification, v.z};
  }
  NOXMABMathDirection GetEyeDirection(const NOXMABMathPoint& point) const override {
    return NOXMABMathDirection(eye_ - point);
  }
  double GetDepth() const override { return focalDistance_; }

 private:
  double focalDistance_;
};
