#pragma once

#include "host/services/errors.h"
#include "host/services/messages.h"

/// How an `api_` function ended: error number 0 is success. `find_err_mess` gives the text of any other.
class outcome {
 public:
  explicit outcome(int number = 0, error_info_base* info = nullptr) : error_(number, info) {}
  explicit outcome(ApiError error) : error_(api_error_number(error)) {}

  bool ok() const { return error_number() == 0; }
  int error_number() const { return error_.error_number(); }
  error_info_base* get_error_info() const { return error_.error_info(); }

 private:
  tolm_exception error_;
};

/// Raises the error of a failing outcome.
inline void check_outcome(const outcome& result) {
  if (!result.ok()) sys_error(result.error_number(), result.get_error_info());
}
