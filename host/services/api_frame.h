#pragma once

#include <new>
#include <utility>

#include "host/entity/change_record.h"
#include "host/services/lists.h"
#include "host/services/outcome.h"
#include "host/services/versions.h"

/// The change record and the version of one `api_` call. Use it through `InApiFrame`.
class ApiFrame {
 public:
  explicit ApiFrame(const TolmOptions* options);
  ApiFrame(const ApiFrame&) = delete;
  ApiFrame& operator=(const ApiFrame&) = delete;
  /// Undoes the frame's changes unless it finished with success and they are to be kept.
  ~ApiFrame();

  /// Makes the frame undo its changes also on success.
  void discard_changes() { keepChanges_ = false; }

  /// The outcome of a frame whose operation returned (null) or raised `error`.
  outcome finish(const tolm_exception* error);
  bool is_nested() const { return mark_.outerFrame != 0; }

 private:
  ErrorFrame errorFrame_;
  ChangeRecord::Mark mark_;
  std::optional<TolmVersion> outerVersion_;
  bool succeeded_ = false;
  bool keepChanges_ = true;
};

namespace api_frame_detail {

template <class Operation>
outcome Run(ApiFrame& frame, Operation&& operation) {
  try {
    std::forward<Operation>(operation)();
  } catch (const tolm_exception& error) {
    return frame.finish(&error);
  } catch (const std::bad_alloc&) {
    if (frame.is_nested()) throw;
    return outcome(ApiError::kOutOfMemory);
  }
  return frame.finish(nullptr);
}

}  // namespace api_frame_detail

/// Runs `operation` as one `api_` call, under the version that `options` (which may be null) carries. A kernel error
/// becomes the outcome, and everything that the operation created, changed or lost is then undone. Frames nest.
///
/// An interruption or a lack of memory must not be taken for a local failure and passed over: a nested frame undoes its
/// work and raises it again, and only the outermost one answers it, as `kInterrupted` (which spends the request) or
/// `kOutOfMemory`. A frame can thus fail after its operation has returned: hand out new entities only once it is ok.
template <class Operation>
outcome InApiFrame(const TolmOptions* options, Operation&& operation) {
  ApiFrame frame(options);
  return api_frame_detail::Run(frame, std::forward<Operation>(operation));
}

template <class Operation>
outcome InApiFrame(Operation&& operation) {
  return InApiFrame(nullptr, std::forward<Operation>(operation));
}

/// `InApiFrame` for work on the model whose results are values: the model is put back as it was when it ends, whether
/// the operation succeeded or not. Entities that it made are then gone, so none may be handed out.
template <class Operation>
outcome InScratchFrame(Operation&& operation) {
  ApiFrame frame(nullptr);
  frame.discard_changes();
  return api_frame_detail::Run(frame, std::forward<Operation>(operation));
}

/// `InApiFrame` for an operation that fills a list: `results` receives its entities on success, and else nothing.
template <class Operation>
outcome AppendInApiFrame(const TolmOptions* options, ENTITY_LIST& results, Operation&& operation) {
  ENTITY_LIST made;
  outcome result = InApiFrame(options, [&] {
    std::forward<Operation>(operation)(made);
    results.reserve(results.count() + made.count());
  });
  if (result.ok()) results.add(made);
  return result;
}
