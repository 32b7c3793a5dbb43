#pragma once

#include "PublicInterfaces/export.h"
#include "PublicInterfaces/hlr_result_browser.h"
#include "host/services/use_counted.h"

class ENTITY;

/// A computation step by step: add bodies, set the view, compute, walk the results; then perhaps another view.
///
/// Failures arrive as the kernel's exception, so work inside `InApiFrame`, which also undoes the changes to the bodies.
/// Numbers that are not finite raise `TavikMessage::kGeneralFailure`. The eye must not be on the target.
class TAVIK_EXPORT HLRComputer : public NOXUseCounted {
 public:
  /// Writes a computer made with `new`, which the library then holds.
  using CreateFunction = void (*)(HLRComputer** computer);

  /// See `SetHLRComputerCreateFunction`.
  static CreateFunction CreateHLRComputer;

  /// The library's own computer.
  static DerivedFromNOXUseCounted_sptr<HLRComputer> createComputerTOLM();
  /// Always empty: the library has no second computer.
  static DerivedFromNOXUseCounted_sptr<HLRComputer> createComputerVYX();

  /// Replaces what turns bodies into the engine's model by a fresh one. A new computer already has one.
  virtual void CreateEntityBuilder() = 0;
  /// Chooses the exact motor, which is the library's only one and the default.
  virtual void SetExactMode() = 0;
  /// See `tavik_options::set_smooth_cosine`. It holds for all computers of the process.
  virtual void SetSmoothCosine(double cosine) = 0;

  /// Adds a `BODY` or a `FACE`, placed at p' = matrix p + translation, and answers its number, from 1.
  /// `matrix` is nine numbers row by row, `translation` three; when either is null the body stands where it is.
  /// The body must stay as it is for as long as the computer lives. It may be added more than once.
  virtual int AddBody(ENTITY* body, const double* matrix = nullptr, const double* translation = nullptr) = 0;

  /// Three numbers each; `perspective` is 0 for a parallel view.
  virtual void SetViewParameters(const double* eye, const double* target, int perspective) = 0;

  /// Changes the bodies as `api_tavik_compute` does. With `calibrate`, sag and tolerance follow from the size of the
  /// model; else they are those given, which must serve as `tavik_options::get_self_calibrate` says, or the call
  /// raises `TavikMessage::kGeneralFailure` before anything is built.
  virtual void Compute(int calibrate, double sag, double tolerance) = 0;

  /// What the latest `Compute` used.
  virtual double GetSag() = 0;
  virtual double GetTolerance() = 0;

  /// A browser over the results of the latest `Compute`. It is empty before the first, and after one that failed.
  virtual DerivedFromNOXUseCounted_sptr<HLRResultBrowser> GetResultBase() = 0;
};

/// Lets a host supply the computer of `api_tavik_compute`, for as long as the kernel option "use_VYX#_hlr" is on.
/// Null removes the function. If it makes no computer, that call fails.
TAVIK_EXPORT void SetHLRComputerCreateFunction(HLRComputer::CreateFunction function);
