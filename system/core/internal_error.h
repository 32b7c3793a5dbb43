#pragma once

#include <cstdint>
#include <utility>

#include "host/services/errors.h"

/// The kernel error that every failed internal check of the engine raises.
inline constexpr int kInternalError = 9999;

/// What an operation that must not raise answers: `kSucceeded`, or `kFailed`, which is negative.
using ResultCode = std::int32_t;
inline constexpr ResultCode kSucceeded = 0;
inline constexpr ResultCode kFailed = static_cast<ResultCode>(0x80004005);

[[noreturn, gnu::cold]] inline void NOXMABVYXRaiseInternalError() { sys_error(kInternalError); }

/// Raises the internal error unless `condition` holds.
inline void Require(bool condition) {
  if (!condition) NOXMABVYXRaiseInternalError();
}

/// Runs `operation` in an error frame: `kFailed` when it raised an error. An interruption is raised, not trapped.
template <class Operation>
ResultCode RunTrapped(Operation&& operation) {
  return TrapErrors(std::forward<Operation>(operation)) == 0 ? kSucceeded : kFailed;
}
