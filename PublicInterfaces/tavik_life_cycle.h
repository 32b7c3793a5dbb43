#pragma once

#include "PublicInterfaces/export.h"
#include "host/services/outcome.h"

/// Starts the library. Starts are counted, and only the first brings up the kernel components that the library needs.
/// A start that fails (`ApiError::kFailed`) still counts.
TAVIK_EXPORT outcome api_initialize_hidden_line_removal();

/// Undoes one start; the last takes the kernel components down. Unless the host has started the kernel too, that frees
/// every entity. Fails with `ApiError::kFailed` when the library is not started.
TAVIK_EXPORT outcome api_terminate_hidden_line_removal();

/// The same two operations as the kernel knows them, under the component name "tavik": 1 on success, 0 on failure.
TAVIK_EXPORT int initialize_tavik();
TAVIK_EXPORT int terminate_tavik();
