/*
 * Wraps a kernel body in a new entity, whose constructor builds the topology at once; the pointer
 * is checked before it is dereferenced.
 */
#include "binding/adaptors/entity_builder.h"

#include "binding/adaptors/kernel_entity.h"

NOXMABHLREntity* MABHLRBuilderEntityTOLM::CreateEntity(void* body, int bodyId, NOXMABHLRContainerEntity& container,
                                                       const NOXMABHLRTransformation* transformation) {
  Require(body != nullptr);
  return new MABHLREntityTOLM(*static_cast<ENTITY*>(body), bodyId, &container, transformation);
}
