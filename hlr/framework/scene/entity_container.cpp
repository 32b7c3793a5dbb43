#include "hlr/framework/scene/entity_container.h"

// From the back, where both a failed construction and `DeleteAll` find their entity at once.
void NOXMABHLRContainerEntity::Unregister(const NOXMABHLREntity& entity) {
  for (int index = entities_.Size(); index >= 1; --index) {
    if (entities_.Get(index) == &entity) return entities_.RemoveAt(index);
  }
}

void NOXMABHLRContainerEntity::DeleteAll() {
  while (!IsEmpty()) {
    const NOXMABHLRObject* last = entities_.Get(entities_.Size());
    // An entity that was made for this container leaves it as it dies; one that was registered by hand does not.
    if (last->GetContainer() != this) entities_.RemoveAt(entities_.Size());
    delete last;
  }
}

void NOXMABHLRContainerEntity::ResetTemporaries() {
  for (NOXMABHLREntity& entity : *this) entity.ResetTemporaries();
}
