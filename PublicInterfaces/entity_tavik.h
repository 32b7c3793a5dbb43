#pragma once

#include "PublicInterfaces/export.h"
#include "host/entity/entity.h"

/// Base of the library's entities. They belong to the kernel's model, which saves, copies, rolls back and frees them:
/// make them with `new` and end them with `lose`.
class TAVIK_EXPORT ENTITY_TAVIK : public ENTITY {
  TOLM_ENTITY_PROTOCOL(ENTITY_TAVIK, ENTITY)

 public:
  ENTITY_TAVIK() = default;

  /// The entity's index in the kernel's debug list "tavik", or -1. With `create` it joins the list.
  int lookup(bool create) const;
};
TOLM_DECLARE_ENTITY(ENTITY_TAVIK);
