/*
 * Lets a caller hold a `MABHLRComputerTOLM` on the heap by a plain pointer, from the build call to
 * the delete call. The calls on an existing computer go through `OnComputer`, which tests the
 * pointer inside the API frame, so that a null one comes back as a failed outcome. The version
 * options go to the frame.
 */
#include "PublicInterfaces/tavik_computer_objects.h"
#include "binding/api/argument_checks.h"
#include "binding/computer/kernel_computer.h"
#include "host/services/api_frame.h"

namespace {

/// Runs the operation on the computer in the API frame; a null computer fails.
template <class Operation>
outcome OnComputer(MABHLRComputerTOLM* computer, const TolmOptions* tolmOptions, Operation&& operation) {
  return InApiFrame(tolmOptions, [&] {
    if (!computer) sys_error(ApiError::kFailed);
    operation(*computer);
  });
}

}  // namespace

outcome api_build_tavik_computer(MABHLRComputerTOLM*& computer, tavik_options*, TolmOptions* tolmOptions) {
  MABHLRComputerTOLM* made = nullptr;
  outcome result = InApiFrame(tolmOptions, [&] { made = new MABHLRComputerTOLM; });
  // The caller's pointer is written only on success, so a failed build leaves it as it was.
  if (result.ok()) computer = made;
  return result;
}

outcome api_add_bodies_tavik_computer(MABHLRComputerTOLM* computer, const ENTITY_LIST& bodies, tavik_options*,
                                      TolmOptions* tolmOptions) {
  return OnComputer(computer, tolmOptions, [&](MABHLRComputerTOLM& on) {
    CheckEntityList(bodies);
    on.SetExactMode();
  });
}

outcome api_set_view_tavik_computer(MABHLRComputerTOLM* computer, NOXposition eye, NOXposition target, int perspective,
                                    tavik_options*, TolmOptions* tolmOptions) {
  return OnComputer(computer, tolmOptions, [&](MABHLRComputerTOLM& on) {
    // Any nonzero `perspective` selects the perspective view, so -1 does as well as 1.
    on.SetViewParameters(NOXMABMathPoint(eye.x(), eye.y(), eye.z()),
                         NOXMABMathPoint(target.x(), target.y(), target.z()),
                         perspective != 0 ? ProjectionKind::kPerspective : ProjectionKind::kParallel);
  });
}

outcome api_compute_view_tavik_computer(MABHLRComputerTOLM* computer, ENTITY_LIST&, tavik_options*,
                                        TolmOptions* tolmOptions) {
  return OnComputer(computer, tolmOptions, [](MABHLRComputerTOLM&) {});
}

outcome api_delete_tavik_computer(MABHLRComputerTOLM* computer, tavik_options*, TolmOptions* tolmOptions) {
  // The pointer comes by value, so the caller's copy keeps the old address and must not be used
  // again.
  return OnComputer(computer, tolmOptions, [](MABHLRComputerTOLM& on) { delete &on; });
}
