#include "host/services/api_frame.h"

ApiFrame::ApiFrame(const TolmOptions* options) : mark_(ChangeRecord::instance().begin_frame()) {
  if (!is_nested()) clear_warnings();
  if (options && options->version()) {
    outerVersion_ = get_algorithmic_version();
    set_algorithmic_version(*options->version());
  }
}

ApiFrame::~ApiFrame() {
  if (outerVersion_) set_algorithmic_version(*outerVersion_);
  if (!succeeded_ || !keepChanges_) ChangeRecord::instance().undo(mark_);
  ChangeRecord::instance().end_frame(mark_);
}

outcome ApiFrame::finish(const tolm_exception* error) {
  // An inner error frame passes an interruption on as error 0.
  if (tolm_interrupted() != 0 || (error && error->error_number() == 0)) {
    if (is_nested()) sys_error(ApiError::kInterrupted);
    tolm_clear_interrupt();
    return outcome(ApiError::kInterrupted);
  }
  succeeded_ = error == nullptr;
  return error ? outcome(error->error_number(), error->error_info()) : outcome();
}
