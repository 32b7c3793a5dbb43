#pragma once

#include "math/geometry/matrices/axis.h"
#include "math/geometry/shapes/line.h"
#include "math/geometry/vectors/vector.h"

// A spec says that a curve or a surface is exactly one of the shapes that the motor can treat in closed form.
// It is given in the placed frame, is made in a memory manager, and is never deleted.

enum class CurveSpecType { kGeneral = 0, kLine = 1, kCircle = 2, kHelix = 3 };
enum class SurfaceSpecType { kGeneral = 0, kPlane = 1, kSphere = 2, kCone = 3, kCylinder = 4, kTorus = 5 };

class MABHLRCurveSpec {
 public:
  virtual CurveSpecType GetType() const = 0;

 protected:
  ~MABHLRCurveSpec() = default;
};

class NOXMABHLRLineSpec final : public MABHLRCurveSpec {
 public:
  static constexpr CurveSpecType kType = CurveSpecType::kLine;
  struct Points {
    NOXMABMathPoint first;
    NOXMABMathPoint second;
  };

  NOXMABHLRLineSpec(const NOXMABMathPoint& first, const NOXMABMathPoint& second) : points_{first, second} {}

  CurveSpecType GetType() const override { return kType; }
  const Points& GetPoints() const { return points_; }

 private:
  Points points_;
};

class NOXMABHLRCircleSpec final : public MABHLRCurveSpec {
 public:
  static constexpr CurveSpecType kType = CurveSpecType::kCircle;

  NOXMABHLRCircleSpec(const NOXMABMathPoint& centre, const NOXMABMathVector& normal, double radius)
      : centre_(centre), normal_(normal), radius_(radius) {}

  CurveSpecType GetType() const override { return kType; }
  const NOXMABMathPoint& GetCentre() const { return centre_; }
  const NOXMABMathDirection& GetNormal() const { return normal_; }
  double GetRadius() const { return radius_; }

 private:
  NOXMABMathPoint centre_;
  NOXMABMathDirection normal_;
  double radius_;
};

class NOXMABHLRHelixSpec final : public MABHLRCurveSpec {
 public:
  static constexpr CurveSpecType kType = CurveSpecType::kHelix;

  /// The angles are in radians about the axis, from `startDirection`; they may be many turns apart.
  NOXMABHLRHelixSpec(const NOXMABMathLine& axis, const NOXMABMathVector& startDirection, double startAngle,
                     double endAngle)
      : startAngle_(startAngle), endAngle_(endAngle), startDirection_(startDirection), axis_(axis) {}

  CurveSpecType GetType() const override { return kType; }
  double GetStartAngle() const { return startAngle_; }
  double GetEndAngle() const { return endAngle_; }
  const NOXMABMathVector& GetStartDirection() const { return startDirection_; }
  const NOXMABMathLine& GetAxis() const { return axis_; }

 private:
  double startAngle_;
  double endAngle_;
  NOXMABMathVector startDirection_;
  NOXMABMathLine axis_;
};

class MABHLRSurfaceSpec {
 public:
  virtual SurfaceSpecType GetType() const = 0;

 protected:
  ~MABHLRSurfaceSpec() = default;
};

/// What planes, cones and cylinders share.
class NOXMABHLRAxisSpecSurface : public MABHLRSurfaceSpec {
 public:
  const NOXMABMathPoint& GetOrigin() const { return origin_; }
  const NOXMABMathDirection& GetAxis() const { return axis_; }
  /// A right-handed frame at the origin whose third direction is the axis.
  NOXMABMathAxis ComputeLocalFrame() const;

 protected:
  NOXMABHLRAxisSpecSurface(const NOXMABMathPoint& origin, const NOXMABMathVector& axis)
      : origin_(origin), axis_(axis) {}
  ~NOXMABHLRAxisSpecSurface() = default;

 private:
  NOXMABMathPoint origin_;
  NOXMABMathDirection axis_;
};

class NOXMABHLRPlaneSpec final : public NOXMABHLRAxisSpecSurface {
 public:
  static constexpr SurfaceSpecType kType = SurfaceSpecType::kPlane;

  NOXMABHLRPlaneSpec(const NOXMABMathPoint& origin, const NOXMABMathVector& normal)
      : NOXMABHLRAxisSpecSurface(origin, normal) {}

  SurfaceSpecType GetType() const override { return kType; }
  const NOXMABMathDirection& GetNormal() const { return GetAxis(); }
};

class NOXMABHLRSphereSpec final : public MABHLRSurfaceSpec {
 public:
  static constexpr SurfaceSpecType kType = SurfaceSpecType::kSphere;

  NOXMABHLRSphereSpec(const NOXMABMathPoint& centre, double radius) : centre_(centre), radius_(radius) {}

  SurfaceSpecType GetType() const override { return kType; }
  const NOXMABMathPoint& GetCentre() const { return centre_; }
  double GetRadius() const { return radius_; }

 private:
  NOXMABMathPoint centre_;
  double radius_;
};

class NOXMABHLRConeSpec final : public NOXMABHLRAxisSpecSurface {
 public:
  static constexpr SurfaceSpecType kType = SurfaceSpecType::kCone;

  /// The first scalar is the radius at the origin. The second and the fourth are the creator's own: only carried.
  NOXMABHLRConeSpec(const NOXMABMathPoint& origin, const NOXMABMathVector& axis, double radius, double secondScalar,
                    double halfAngle, double fourthScalar)
      : NOXMABHLRAxisSpecSurface(origin, axis),
        radius_(radius),
        secondScalar_(secondScalar),
        halfAngle_(halfAngle),
        fourthScalar_(fourthScalar) {}

  SurfaceSpecType GetType() const override { return kType; }
  double GetFirstScalar() const { return radius_; }
  double GetSecondScalar() const { return secondScalar_; }
  double GetHalfAngle() const { return halfAngle_; }
  double GetFourthScalar() const { return fourthScalar_; }

 private:
  double radius_;
  double secondScalar_;
  double halfAngle_;
  double fourthScalar_;
};

class NOXMABHLRCylinderSpec final : public NOXMABHLRAxisSpecSurface {
 public:
  static constexpr SurfaceSpecType kType = SurfaceSpecType::kCylinder;

  NOXMABHLRCylinderSpec(const NOXMABMathPoint& origin, const NOXMABMathVector& axis, double radius)
      : NOXMABHLRAxisSpecSurface(origin, axis), radius_(radius) {}

  SurfaceSpecType GetType() const override { return kType; }
  double GetRadius() const { return radius_; }

 private:
  double radius_;
};

class NOXMABHLRTorusSpec final : public MABHLRSurfaceSpec {
 public:
  static constexpr SurfaceSpecType kType = SurfaceSpecType::kTorus;

  NOXMABHLRTorusSpec(const NOXMABMathPoint& centre, const NOXMABMathVector& axis, double majorRadius,
                     double minorRadius)
      : centre_(centre), axis_(axis), majorRadius_(majorRadius), minorRadius_(minorRadius) {}

  SurfaceSpecType GetType() const override { return kType; }
  const NOXMABMathPoint& GetCentre() const { return centre_; }
  const NOXMABMathDirection& GetAxis() const { return axis_; }
  double GetMajorRadius() const { return majorRadius_; }
  double GetMinorRadius() const { return minorRadius_; }

 private:
  NOXMABMathPoint centre_;
  NOXMABMathDirection axis_;
  double majorRadius_;
  double minorRadius_;
};
