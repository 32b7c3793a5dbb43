/*
 * Runs the motor inside one scope that owns the process-wide state: the model is built and
 * projected, visibility is decided if the view asks for it, and the parts go to the browser.
 * Reporting reads the edges through TheModel(), so it has to happen before that scope closes.
 */
#include "hlr/motor/driver/exact_motor.h"

#include "hlr/motor/driver/motor_run.h"
#include "hlr/motor/driver/result_output.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/regions/stage.h"
#include "hlr/motor/visibility/hidden_line_pass.h"
#include "host/services/errors.h"
#include "system/memory/pools.h"

void NOXMABHLRExactMotor::SetInterruptCallback(int (*callback)()) { motorState.interruptPoll.callback = callback; }

void NOXMABHLRExactMotor::ResetTraceLevels() { motorTrace.levels = {}; }

void NOXMABHLRExactMotor::SetResultBrowser(NOXMABHLRResultBrowserBase* browser) {
  browser_ = browser;
  SetOutputFlag(GetSettings().postProcessResults);
}

void NOXMABHLRExactMotor::SetOutputFlag(bool isOn) {
  if (browser_) isOn ? browser_->SetFlag() : browser_->ClearFlag();
}

int NOXMABHLRExactMotor::Run() {
  bool complete = false;
  {
    const ErrorFrame frame;
    const MotorRun run(GetView().camera, GetSettings());
    complete = Compute();
    Output();
  }
  // Comes after the block, so the run's state is already released when the error is raised.
  if (tolm_interrupted() != 0) sys_error(0);
  return complete ? 1 : 0;
}

bool NOXMABHLRExactMotor::Compute() const {
  const NOXMABHLRMotorCallbacks& callbacks = GetCallbacks();
  if (callbacks.beforeRun) callbacks.beforeRun(callbacks.context, GetView());

  if (GetView().entities) TheModel().Build(*GetView().entities, callbacks);
  NOXcSmodel().Run();
  TheView().PrepareEdges();
  TheView().PrepareFaces();
  // A view that does not decide visibility skips the pass and counts as complete, so Run answers
  // 1.
  const bool complete = !GetView().decidesVisibility || NOXcHdLines(GetSettings().sag).Compute();

  // The model pool is kept, because Output still walks the edges.
  for (const PoolTag& tag : {kBoxPool, kSilhouettePool, kPiecePool}) NOXMABVYXReleasePool(tag);
  return complete;
}

void NOXMABHLRExactMotor::Output() const {
  if (!browser_) return;
  const bool mergesAllAlike = MergesAllAlikeParts();
  for (NOXcHedge& edge : TheModel().Edges()) {
    if (edge.auxiliary) continue;
    if (GetView().decidesVisibility) {
      ReportSegments(edge, *browser_, mergesAllAlike);
    } else if (!edge.IsSilhouette()) {
      ReportStretches(edge, *browser_);
    }
  }
}
