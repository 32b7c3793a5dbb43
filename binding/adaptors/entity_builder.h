#pragma once

#include "hlr/framework/scene/entity_builder.h"

/// Turns kernel bodies into entities.
class MABHLRBuilderEntityTOLM final : public NOXMABHLRBuilderEntity {
 public:
  /// `body` is the `ENTITY` pointer of a pre-processed `BODY` or `FACE`. A kernel error passes through and leaves no
  /// entity behind.
  NOXMABHLREntity* CreateEntity(void* body, int bodyId, NOXMABHLRContainerEntity& container,
                                const NOXMABHLRTransformation* transformation) override;
};
