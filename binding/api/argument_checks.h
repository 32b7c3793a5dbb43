#pragma once

#include "host/entity/entity.h"
#include "host/services/options.h"

/// While the kernel checks arguments, raises `kEmptyList` for a list without members.
template <class Item>
void CheckNotEmpty(const PointerList<Item>& list) {
  if (api_check_on() && list.empty()) sys_error(ApiError::kEmptyList);
}

/// While the kernel checks arguments, raises for a list that is empty or holds a null or lost entity.
inline void CheckEntityList(const ENTITY_LIST& entities) {
  CheckNotEmpty(entities);
  if (!api_check_on()) return;
  for (const ENTITY* entity : entities) check_entity(entity);
}
