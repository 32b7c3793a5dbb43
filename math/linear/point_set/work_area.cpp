#include "math/linear/point_set/work_area.h"

#include "system/services/exit_callbacks.h"

NOXMABMathSetOfPointsND& PointSetWorkArea() {
  static NOXMABMathSetOfPointsND workArea(3, 0);
  return workArea;
}

void NOXMABMathReleasePointSetWorkArea(std::uint32_t reason) {
  if (reason == NOXMABVYXExitCallbacks::kFinalReason) PointSetWorkArea().RemoveAll();
  PointSetWorkArea().Compact();
}
