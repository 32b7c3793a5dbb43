/*
 * Runs a hidden-line computation for a list of bodies or of occurrences and turns the result into
 * entities appended to the caller's list. The public functions and the worker differ only in the
 * form of the results and in journaling, and they meet in `ComputeInApiFrame`. That builds the
 * scene, has a computer set up, run and read out into records, and makes entities from the records
 * once the computer is gone. Options are worked on as a copy, which reaches the caller only on
 * success.
 */
#include "binding/api/compute.h"

#include <optional>
#include <type_traits>

#include "PublicInterfaces/tavik_api.h"
#include "binding/api/scene.h"
#include "binding/journal/tavik_journal.h"
#include "binding/library/options.h"
#include "host/services/api_frame.h"

namespace {

using ComputerHolder = DerivedFromNOXUseCounted_sptr<HLRComputer>;

[[noreturn]] void RaiseGeneralFailure() { sys_error(tavik_error_number(TavikMessage::kGeneralFailure)); }

/// The computer of one call: the host's if it offers one, else the library's own.
class CallComputer {
 public:
  CallComputer() : computer_(UsesHostComputer() ? MakeHostComputer() : HLRComputer::createComputerTOLM()) {
    // Only the library's own computer runs with this option pushed to 0. The push is held beside
    // the computer, so it covers set-up, run and reading out.
    if (!UsesHostComputer() && option_on(kShellOptimization)) noShellOptimization_.emplace(kShellOptimization, 0);
  }

  HLRComputer& operator*() const { return *computer_; }

 private:
  static constexpr const char* kShellOptimization = "classify_shell_optimization";

  // Takes both the library option and a creation function that the host has set.
  static bool UsesHostComputer() { return libraryOptions.useHostComputer.on() && HLRComputer::CreateHLRComputer; }

  static ComputerHolder MakeHostComputer() {
    // Starts as null, so a creation function that delivers nothing is noticed below.
    HLRComputer* computer = nullptr;
    HLRComputer::CreateHLRComputer(&computer);
    if (!computer) RaiseGeneralFailure();
    return ComputerHolder(computer);
  }

  ComputerHolder computer_;
  std::optional<PushedOption> noShellOptimization_;
};

// The builder and the smooth cosine are in place before the scene adds its bodies.
void SetUp(HLRComputer& computer, const Scene& scene, const ViewRequest& view, const tavik_options& options) {
  computer.CreateEntityBuilder();
  computer.SetSmoothCosine(options.get_smooth_cosine());
  scene.AddTo(computer);
  computer.SetExactMode();
  const double eye[] = {view.eye.x(), view.eye.y(), view.eye.z()};
  const double target[] = {view.target.x(), view.target.y(), view.target.z()};
  computer.SetViewParameters(eye, target, view.perspective);
}

/// With self-calibration, `options` receives what the computer chose.
void Run(HLRComputer& computer, tavik_options& options) {
  // Whatever is raised inside is trapped and raised again as the general failure, so callers see
  // one error number for it.
  const int error = TrapErrors([&] {
    if (options.get_self_calibrate() != 1) {
      computer.Compute(0, options.get_sag_resolution(), options.get_resolution());
      return;
    }
    // The two zeros stand in for the sag and the resolution, which are read back afterwards. If
    // the computation raises, the read-back is skipped and `options` keeps its values.
    computer.Compute(1, 0, 0);
    options.set_sag_resolution(computer.GetSag());
    options.set_resolution(computer.GetTolerance());
  });
  if (error != 0) RaiseGeneralFailure();
}

/// The computer is gone when this returns, so that its memory can serve for the results.
std::vector<tavik_edge_record> ComputeRecords(const Scene& scene, const ViewRequest& view, tavik_options& options,
                                              bool dropShortParts) {
  const CallComputer computer;
  SetUp(*computer, scene, view, options);
  Run(*computer, options);
  const auto browser = (*computer).GetResultBase();
  if (!browser) RaiseGeneralFailure();
  // The resolution is read after the run, so with self-calibration the limit for short parts is
  // the one the computer chose. A limit of 0 is passed when the caller gave no options.
  return RecordParts(*browser, {dropShortParts ? options.get_resolution() : 0, scene.allowed_edges()});
}

/// With `journaled` and the caller's journal on, the call is written into that journal: the form over occurrences
/// before its arguments are checked, the form over bodies after, so that a list without bodies is written too.
template <class List>
outcome ComputeInApiFrame(const List& list, const ViewRequest& view, ResultForm form, ENTITY_LIST& edges,
                          tavik_options* options, const TolmOptions* tolmOptions, bool journaled) {
  const bool journalOn = journaled && tolmOptions && tolmOptions->journal_on();
  // The run may change these through self-calibration, hence the copy. A null `options` means
  // default values.
  tavik_options used = options ? *options : tavik_options();
  outcome result = AppendInApiFrame(tolmOptions, edges, [&](ENTITY_LIST& made) {
    if constexpr (std::is_same_v<List, VOID_LIST>) {
      // The journal gets the caller's own options, which may be null, and gets them before the
      // run.
      if (journalOn) tavik_journal_compute_occurrences(list, view, options, *tolmOptions);
    }
    const Scene scene(list);
    if constexpr (std::is_same_v<List, ENTITY_LIST>) {
      if (journalOn) tavik_journal_compute(list, view, options, *tolmOptions);
    }
    // Comes after both journal calls, so a call rejected here has already been written.
    scene.RequireMembers();
    // The records are complete before `MakeResultEntities` starts, since they are its argument.
    // Short parts are dropped only for a caller who passed options.
    MakeResultEntities(ComputeRecords(scene, view, used, options != nullptr), scene.members(), view, form, made);
  });
  // After a failure the caller's options are as they were.
  if (result.ok() && options) *options = used;
  return result;
}

}  // namespace

// Leaves the journal alone, even when the caller's options have it on.
outcome tavik_compute_worker(const VOID_LIST& occurrences, const ViewRequest& view, ENTITY_LIST& edges,
                             tavik_options* options, const TolmOptions* tolmOptions, bool keepReferences) {
  const ResultForm form{.ofOccurrences = true, .keepReferences = keepReferences};
  return ComputeInApiFrame(occurrences, view, form, edges, options, tolmOptions, /*journaled=*/false);
}

outcome api_tavik_compute(const ENTITY_LIST& bodies, int token, const NOXposition& eye, const NOXposition& target,
                          int perspective, ENTITY_LIST& edges, tavik_options* options, TolmOptions* tolmOptions) {
  // The default form is the one for plain bodies.
  return ComputeInApiFrame(bodies, {token, eye, target, perspective}, ResultForm(), edges, options, tolmOptions,
                           /*journaled=*/true);
}

outcome api_tavik_compute(const VOID_LIST& occurrences, int token, const NOXposition& eye, const NOXposition& target,
                          int perspective, ENTITY_LIST& edges, tavik_options* options, TolmOptions* tolmOptions) {
  // Here the occurrences belong to the caller, and the results keep references.
  const ResultForm form{.ofOccurrences = true, .keepReferences = true};
  return ComputeInApiFrame(occurrences, {token, eye, target, perspective}, form, edges, options, tolmOptions,
                           /*journaled=*/true);
}
