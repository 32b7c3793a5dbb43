#pragma once

#include "hlr/framework/scene/entity.h"

/// Turns bodies, which are opaque to the engine, into entities.
class NOXMABHLRBuilderEntityBase {
 public:
  virtual ~NOXMABHLRBuilderEntityBase() = default;

  /// The new entity belongs to `container`. `transformation` may be null.
  virtual NOXMABHLREntity* CreateEntity(void* body, int bodyId, NOXMABHLRContainerEntity& container,
                                        const NOXMABHLRTransformation* transformation) = 0;
};

/// Knows no kind of body, and so makes empty entities.
class NOXMABHLRBuilderEntity : public NOXMABHLRBuilderEntityBase {
 public:
  NOXMABHLREntity* CreateEntity(void*, int bodyId, NOXMABHLRContainerEntity& container,
                                const NOXMABHLRTransformation* transformation) override {
    return new NOXMABHLREntityEmpty(bodyId, &container, transformation);
  }
};
