#pragma once

#include <span>

#include "binding/results/edge_records.h"
#include "host/math/transf.h"

/// The view of a one-call computation, and the token under which the bodies are to keep its results: 0 for none.
struct ViewRequest {
  int token = 0;
  NOXposition eye;
  NOXposition target;
  int perspective = 0;
};

/// One body or face as it is handed to the computer.
struct SceneMember {
  ENTITY* entity = nullptr;
  const NOXtransf* transform = nullptr;  ///< Null for the identity.
  void* userData = nullptr;
};

/// How the results refer to the caller's model.
struct ResultForm {
  /// Each result gets a `TAVIK_OCC`.
  bool ofOccurrences = false;
  /// When false, the results are saved without curve, body and face, and the bodies keep none of them.
  bool keepReferences = true;
};

/// Adds a `TAVIK_EDGE` to `results` for each record, hangs copies on the bodies if the token asks for it, and makes the
/// view the last one. Body number n is `members[n - 1]`.
/// Raises `kCameraMismatch` when a body holds results of the other form under the token.
void MakeResultEntities(std::span<const tavik_edge_record> records, std::span<const SceneMember> members,
                        const ViewRequest& view, ResultForm form, ENTITY_LIST& results);
