#pragma once

#include "PublicInterfaces/export.h"
#include "host/services/messages.h"

/// The library's errors and warnings. `find_err_ident` and `find_err_mess` give the name and the text of each.
extern TAVIK_EXPORT message_module noxtavik_tavik_errmod;

/// The entries of `noxtavik_tavik_errmod`.
enum class TavikMessage {
  kBadFaceSplit = 0,
  kGeneralFailure = 1,  ///< The computation itself failed, or was given a view or a tolerance that makes no sense.
  kPcurveTrouble = 2,   ///< A warning.
  kFailedLibraryLoad = 3,
  kCameraMismatch = 4,
  kSplitEdge = 5,  ///< A warning.
  kNoBodiesFound = 6,
  kBadBody = 7,
  kIncorrectHatchlineInput = 8,
};

/// The kernel error number of a message: what `outcome::error_number` answers, and what `sys_error` takes.
inline int tavik_error_number(TavikMessage message) {
  return noxtavik_tavik_errmod.message_code(static_cast<int>(message));
}
