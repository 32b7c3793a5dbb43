/*
 * Keeps one scratch set for the whole process, built on first use; each sized request empties and
 * refills it, losing its earlier contents.
 */
#include "math/linear/point_set/work_area.h"

#include <algorithm>

#include "system/services/exit_callbacks.h"

NOXMABMathSetOfPointsND& PointSetWorkArea() {
  static NOXMABMathSetOfPointsND workArea(3, 0);
  return workArea;
}

NOXMABMathSetOfPointsND& PointSetWorkArea(int records) {
  constexpr int kLeastRoom = 128;
  NOXMABMathSetOfPointsND& workArea = PointSetWorkArea();
  const int room = workArea.GetCapacity();
  if (room < records) {
    // Room 0 with 5 records gives 128; room 128 with 200 gives 328.
    workArea.Reserve(std::max(room + records, kLeastRoom));
    NOXMABVYXExitCallbacks::Set(NOXMABVYXExitCallbacks::kPointSetSlot, NOXMABMathReleasePointSetWorkArea);
  }
  workArea.RemoveAll();
  const double blank[3] = {};
  for (int r = 0; r < records; ++r) workArea.AddPoint(blank);
  return workArea;
}

void NOXMABMathReleasePointSetWorkArea(std::uint32_t reason) {
  // Points still held need their room, so they go before compacting.
  if (reason == NOXMABVYXExitCallbacks::kFinalReason) PointSetWorkArea().RemoveAll();
  PointSetWorkArea().Compact();
}
