#pragma once

#include "PublicInterfaces/export.h"
#include "host/services/messages.h"

/// The library's errors and warnings. `find_err_ident` and `find_err_mess` give the name and the text of each.
extern TAVIK_EXPORT message_module noxtavik_tavik_errmod;

/// The entries of `noxtavik_tavik_errmod`. Errors end a call with a failing `outcome`. Warnings are recorded by the
/// kernel (`sys_warning`), and the call goes on.
enum class TavikMessage {
  kBadFaceSplit = 0,    ///< Kept for hosts that know it; nothing in the library raises it.
  kGeneralFailure = 1,  ///< The computation itself failed, or was given a view or a tolerance that makes no sense.
  /// A warning of `Tavik_Utils::examine_face_pcurves`: consecutive pcurves of a loop leave a gap of more than 1e-4 in
  /// parameters, which it does not mend.
  kPcurveTrouble = 2,
  kFailedLibraryLoad = 3,  ///< Kept for hosts that know it; nothing in the library raises it.
  /// `api_tavik_retrieve`: the bodies hold results of different views under the token. `api_tavik_compute`: a body
  /// holds results of the other form of the call (over bodies, or over occurrences) under the token.
  kCameraMismatch = 4,
  /// A warning: the edge of a result was lost before the result was made, so the result names no edge.
  kSplitEdge = 5,
  /// The list holds no body or face to draw, or `HLRComputer::AddBody` was given something else.
  kNoBodiesFound = 6,
  kBadBody = 7,  ///< Kept for hosts that know it; nothing in the library raises it.
  /// `api_create_hatch_lines`: the start point, the normal or the spacing cannot make a lattice of lines on the face.
  kIncorrectHatchlineInput = 8,
};

/// The kernel error number of a message: what `outcome::error_number` answers, and what `sys_error` takes.
inline int tavik_error_number(TavikMessage message) {
  return noxtavik_tavik_errmod.message_code(static_cast<int>(message));
}
