#pragma once

#include <deque>

#include "hlr/motor/classify/classifier.h"
#include "hlr/motor/driver/motor_run.h"
#include "hlr/motor/grid/cell_grid.h"
#include "tests/hlr/motor/drawn_view.h"

/// The motor in the middle of a run: the projected model, its regions and the view are made, the regions filed and
/// given their classifiers, and the hidden-line pass may be run phase by phase.
class PreparedView {
 public:
  PreparedView(WalkedScene& scene, const NOXMABHLRCamera& camera,
               const NOXMABHLRMotorSettings& settings = kTestSettings);

  NOXcCellGrid& Grid() { return grid_; }

 private:
  struct Model {
    Model(WalkedScene& scene, const NOXMABHLRCamera& camera, const NOXMABHLRMotorSettings& settings);

    MotorRun run;
  };

  Model model_;
  NOXcCellGrid grid_;
  std::deque<NOXcHdSface> classifiers_;
};
