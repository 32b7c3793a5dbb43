#pragma once

#include "hlr/framework/compute/internal_motor.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"

/// Holds the process-wide state of the motor for one run: empty pools, the tolerances, an empty model and the view.
/// However the run ends, all of it is released.
class MotorRun {
 public:
  MotorRun(const NOXMABHLRCamera& camera, const NOXMABHLRMotorSettings& settings);
  MotorRun(const MotorRun&) = delete;
  MotorRun& operator=(const MotorRun&) = delete;
  ~MotorRun();

 private:
  NOXcHmodel model_;
  NOXcView view_;
};
