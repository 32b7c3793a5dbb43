#pragma once

#include <utility>

#include "PublicInterfaces/export.h"
#include "host/services/lists.h"

/// A body or a face, and the places where it stands. It owns nothing that its lists point to.
class TAVIK_EXPORT qiv_body_occurrence {
 public:
  qiv_body_occurrence(ENTITY* body, VOID_LIST trans, VOID_LIST userData = {})
      : body_(body), trans_(std::move(trans)), userData_(std::move(userData)) {}

  ENTITY* body() const { return body_; }

  /// One `NOXtransf*` for each placement; null stands for the identity. With none, the body is not drawn.
  const VOID_LIST& trans() const { return trans_; }
  VOID_LIST& trans() { return trans_; }

  /// The entry at a placement's index comes back in `TAVIK_OCC::GetUserData`, or null where the list is too short.
  /// A `VOID_LIST` holds no pointer twice, so give each placement a pointer of its own.
  const VOID_LIST& user_data() const { return userData_; }
  VOID_LIST& user_data() { return userData_; }

 private:
  ENTITY* body_;
  VOID_LIST trans_;
  VOID_LIST userData_;
};
