/*
 * Keeps a copy of the view and derives the transformation into eye coordinates from it.
 */
#include "hlr/framework/compute/internal_motor.h"

void NOXMABHLRInternalMotor::SetView(const NOXMABHLRMotorView& view) {
  view_ = view;
  const NOXMABMathAxis atEye(view.camera.eye, view.right, view.up, view.camera.eye - view.camera.target);
  viewTransformation_ = NOXMABMathTransformation(atEye, NOXMABMathOIJK);
}
