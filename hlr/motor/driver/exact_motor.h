#pragma once

#include <memory>

#include "hlr/framework/compute/internal_motor.h"

/// Decides visibility on exact geometry, by counting the faces that hide each stretch of each edge.
///
/// A run builds the projected model (`model/`), makes its silhouettes and regions (`silhouette/`, `regions/`), projects
/// it (`view/`, `pieces/`), runs the hidden-line pass (`visibility/`) and reports the parts of every edge. Its state is
/// process-wide, so runs must not overlap.
class NOXMABHLRExactMotor final : public NOXMABHLRInternalMotor {
 public:
  static std::unique_ptr<NOXMABHLRExactMotor> Create() { return std::make_unique<NOXMABHLRExactMotor>(); }

  /// The callback answers non-zero to stop the pass. It is asked only while `MotorState::interruptPoll` is on.
  static void SetInterruptCallback(int (*callback)());

  /// Silences every topic of the motor's messages. Each run does this at its start.
  static void ResetTraceLevels();

  /// The browser's flag starts as the settings' `postProcessResults`.
  void SetResultBrowser(NOXMABHLRResultBrowserBase* browser) override;
  /// Sets or clears the flag of the current browser, if there is one.
  void SetOutputFlag(bool isOn);

  /// Answers 1, or 0 when the hidden-line pass was stopped. After an error nothing of the run is left.
  /// A pending interruption is raised as error 0 when the run is over.
  int Run() override;

 private:
  bool Compute() const;
  void Output() const;

  NOXMABHLRResultBrowserBase* browser_ = nullptr;
};
