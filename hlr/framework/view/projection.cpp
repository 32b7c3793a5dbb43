/*
 * Builds the view frame and picks the parallel or perspective projection. `Create` makes the up
 * vector perpendicular to the view, as the constructors require, so eye and target must differ.
 */
#include "hlr/framework/view/projection.h"

namespace {

constexpr double kLeastUpAcrossView = 1e-3;

/// Depths are rounded, so a point in the eye's plane may come out this fraction of the focal distance in front of it.
constexpr double kEyePlaneThickness = 1e-12;

}  // namespace

std::unique_ptr<NOXMABHLRProjection> NOXMABHLRProjection::Create(const NOXMABMathPoint& eye,
                                                                 const NOXMABMathPoint& target, ProjectionKind kind,
                                                                 const NOXMABMathVector& up) {
  const NOXMABMathDirection toEye(eye - target);
  const NOXMABMathDirection right(Cross(ChooseUpVector(up, toEye, kLeastUpAcrossView), toEye));
  const NOXMABMathDirection upAcrossView(Cross(toEye, right));
  if (kind == ProjectionKind::kPerspective) {
    return std::make_unique<NOXMABHLRConicalProjection>(eye, target, upAcrossView);
  }
  return std::make_unique<NOXMABHLRCylindricalProjection>(eye, target, upAcrossView);
}

// Members are initialised in the order of their declaration: `x_` needs the other two axes, and
// `modelOrigin_` needs all three to bring the target to 0.
NOXMABHLRProjection::NOXMABHLRProjection(const NOXMABMathPoint& eye, const NOXMABMathPoint& target,
                                         const NOXMABMathVector& up)
    : z_(eye - target), y_(up), x_(Cross(y_, z_)), modelOrigin_(AsPoint(-ToViewFrame(AsVector(target)))), eye_(eye) {}

NOXMABHLRConicalProjection::NOXMABHLRConicalProjection(const NOXMABMathPoint& eye, const NOXMABMathPoint& target,
                                                       const NOXMABMathVector& up)
    : NOXMABHLRProjection(eye, target, up), focalDistance_(eye.DistanceTo(target)) {
  // At focal distance 100, images end 1e-10 short of the eye's plane, where `ProjectPoint` would
  // divide by 0.
  firstDepthWithoutImage_ = (1 - kEyePlaneThickness) * focalDistance_;
}
