/*
 * Fills the global motor state when a run begins and clears it when the run ends, releasing the
 * pools both times. Of the motor state only the interrupt poll is carried over, so a callback set
 * before a run survives it.
 */
#include "hlr/motor/driver/motor_run.h"

#include "hlr/framework/debug/channels.h"
#include "hlr/motor/driver/exact_motor.h"
#include "hlr/motor/records/trace.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"
#include "system/memory/pools.h"

namespace {

void ReleaseRecords() {
  for (const PoolTag& tag : {kModelPool, kPiecePool, kBoxPool, kSilhouettePool}) NOXMABVYXReleasePool(tag);
}

}  // namespace

MotorRun::MotorRun(const NOXMABHLRCamera& camera, const NOXMABHLRMotorSettings& settings) : view_(camera) {
  ReleaseRecords();
  NOXMABHLRExactMotor::ResetTraceLevels();
  motorTrace.stream = &NOXMABHLRDebugChannels::Instance().GetOutputStream();
  motorState = {.tolerances = NOXcTolerances::For(settings.tolerance, settings.sag),
                .model = &model_,
                .view = &view_,
                .interruptPoll = motorState.interruptPoll};
}

MotorRun::~MotorRun() {
  ReleaseRecords();
  // Has to precede the reset below, which overwrites this pointer.
  delete motorState.surfaceEval;
  motorState = {.interruptPoll = motorState.interruptPoll};
  motorTrace = {};
}
