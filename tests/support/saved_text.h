#pragma once

#include <string>

#include "host/entity/change_record.h"
#include "host/save/save_restore.h"
#include "host/services/api_frame.h"

/// The whole state of the entities and of all that they lead to, for comparing models. A failure raises.
inline std::string SavedText(const ENTITY_LIST& entities) {
  std::string text;
  check_outcome(api_save_entity_list(entities, text));
  return text;
}

inline ENTITY_LIST Restored(std::string_view text) {
  ENTITY_LIST entities;
  check_outcome(api_restore_entity_list(text, entities));
  return entities;
}

/// The entities in memory, once the lost ones have been freed. Call it outside any API frame.
inline std::size_t LiveEntities() {
  InApiFrame([] {});
  return ChangeRecord::instance().entity_count();
}
