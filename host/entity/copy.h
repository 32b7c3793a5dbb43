#pragma once

#include "host/entity/entity.h"

/// Copies the entities and all that they lead to; a face or an edge thus brings its whole body. `copies` receives the
/// copy of each member of `entities`, in their order, and only on success.
outcome api_copy_entity_list(const ENTITY_LIST& entities, ENTITY_LIST& copies, ScanType scan = ScanType::kAll);

/// The same for one entity.
outcome api_copy_entity(ENTITY* entity, ENTITY*& copy);
