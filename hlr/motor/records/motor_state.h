#pragma once

#include <cstdint>

class NOXcHmodel;
class NOXcView;
class NOXMABSurEvalResult;

/// A dot product of unit vectors below this counts as zero: the surface grazes the view there.
inline constexpr double kDotTolerance = 1e-4;

/// The tolerances of one run, derived from the computer's tolerance and sag.
struct NOXcTolerances {
  static constexpr double ParamTol = 0.001;  ///< In parameter space.
  static constexpr double ParamTol2 = ParamTol * ParamTol;
  static constexpr double ZeroTol = 1e-10;
  static constexpr int ArcSteps = 11;  ///< Steps for a full turn of a curve.

  double Tol = 0;  ///< A distance in model units.
  double Tol10 = 0;
  double Tol2 = 0;
  double Sag2 = 0;  ///< Square of how far a piece may stray from its chord.
  double CosQuarterStep = 0;
  double CosHalfStep = 0;
  double CosQuarterStep2 = 0;
  double CosHalfStep2 = 0;

  static NOXcTolerances For(double tolerance, double sag);
};

/// All that the motor keeps for the whole process. One run at a time; nothing is locked.
struct MotorState {
  /// Models smaller than this are tested with finer margins.
  static constexpr double kSmallModelSize = 10.0;

  NOXcTolerances tolerances{};

  // Null outside a run.
  NOXcHmodel* model = nullptr;
  NOXcView* view = nullptr;
  NOXMABSurEvalResult* surfaceEval = nullptr;

  int entityCount = 0;
  std::uint32_t pieceCount = 0;
  bool modelIsManifold = false;    ///< Every entity is closed and every edge has two faces.
  bool propagationNeeded = false;  ///< Edges touch in space, so counts can jump at nodes even in a manifold model.
  double modelSize = 1e7;          ///< Largest extent of the model's view box; known once the cell grid is built.

  /// A thirty-first of a grid cell, plus the sag.
  double subCellStepX = 0;
  double subCellStepY = 0;

  /// This alone outlives a run.
  struct InterruptPoll {
    bool isOn = false;
    int (*callback)() = nullptr;
  } interruptPoll{};
};

inline constinit MotorState motorState;

inline double Tol() { return motorState.tolerances.Tol; }
inline double Tol10() { return motorState.tolerances.Tol10; }
inline double Tol2() { return motorState.tolerances.Tol2; }

inline NOXcHmodel& TheModel() { return *motorState.model; }
inline NOXcView& TheView() { return *motorState.view; }
inline bool HasSeveralEntities() { return motorState.entityCount > 1; }

/// The one result into which surface grids are evaluated. Made on first use, deleted at the end of the run.
NOXMABSurEvalResult& SharedSurfaceEval();

/// Asks the interrupt callback, if polling is on, whether the running pass should stop.
inline bool StopRequested() {
  const MotorState::InterruptPoll& poll = motorState.interruptPoll;
  return poll.isOn && poll.callback && poll.callback() != 0;
}
