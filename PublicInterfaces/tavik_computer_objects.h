#pragma once

// Bare computer objects. These functions make, hold and delete a computer, but add no body to it and compute
// nothing: `api_add_bodies_tavik_computer` only checks the list it is given, and `api_compute_view_tavik_computer`
// leaves the list of edges as it is. They yield no result. To compute step by step, use `HLRComputer`
// ("PublicInterfaces/hlr_computer.h"); to compute in one call, `api_tavik_compute`.
//
// The `tavik_options` arguments are not read. The functions that take a computer fail with `ApiError::kFailed` when
// it is null, and then do nothing.

#include "PublicInterfaces/export.h"
#include "PublicInterfaces/tavik_options.h"
#include "host/math/vector.h"
#include "host/services/lists.h"
#include "host/services/outcome.h"
#include "host/services/versions.h"

class MABHLRComputerTOLM;

/// Writes a new computer, which the caller ends with `api_delete_tavik_computer`.
TAVIK_EXPORT outcome api_build_tavik_computer(MABHLRComputerTOLM*& computer, tavik_options* options = nullptr,
                                              TolmOptions* tolmOptions = nullptr);

/// Adds nothing. While the kernel checks arguments, fails for an empty list or one that holds a null or lost entity;
/// then sets the computer to the exact mode.
TAVIK_EXPORT outcome api_add_bodies_tavik_computer(MABHLRComputerTOLM* computer, const ENTITY_LIST& bodies,
                                                   tavik_options* options = nullptr,
                                                   TolmOptions* tolmOptions = nullptr);

/// Sets the computer's view: parallel for a `perspective` of 0.
TAVIK_EXPORT outcome api_set_view_tavik_computer(MABHLRComputerTOLM* computer, NOXposition eye, NOXposition target,
                                                 int perspective, tavik_options* options = nullptr,
                                                 TolmOptions* tolmOptions = nullptr);

/// Computes nothing, and leaves `edges` as it is.
TAVIK_EXPORT outcome api_compute_view_tavik_computer(MABHLRComputerTOLM* computer, ENTITY_LIST& edges,
                                                     tavik_options* options = nullptr,
                                                     TolmOptions* tolmOptions = nullptr);

TAVIK_EXPORT outcome api_delete_tavik_computer(MABHLRComputerTOLM* computer, tavik_options* options = nullptr,
                                               TolmOptions* tolmOptions = nullptr);
