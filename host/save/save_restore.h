#pragma once

#include <string>
#include <string_view>

#include "host/entity/entity.h"

/// Writes the savable entities of the list, and all that they lead to, as text of the current save version.
/// `text` is replaced on success only. Numbers are written exactly, and the same model always gives the same text.
outcome api_save_entity_list(const ENTITY_LIST& entities, std::string& text);

/// Makes the entities of a saved text, and appends those that were in the saved list, in their order. A truncated or
/// corrupt text fails the call, and leaves the model and the list as they were.
outcome api_restore_entity_list(std::string_view text, ENTITY_LIST& entities);
