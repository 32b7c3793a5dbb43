#pragma once

#include "hlr/framework/core/object_container.h"
#include "hlr/framework/geometry/spec_transformer.h"

/// What it takes to make the objects of one entity: where they register, where they live, and how they are placed.
/// All three are borrowed.
class NOXMABHLRFactory {
 public:
  explicit NOXMABHLRFactory(NOXMABHLRContainerObject& container)
      : NOXMABHLRFactory(container, container.GetMemoryManager()) {}
  NOXMABHLRFactory(NOXMABHLRContainerObject& container, NOXMABHLRMemoryManager& memory)
      : container_(container), memory_(memory) {}
  virtual ~NOXMABHLRFactory() = default;

  NOXMABHLRContainerObject& GetContainer() const { return container_; }
  NOXMABHLRMemoryManager& GetMemoryManager() const { return memory_; }
  const NOXMABHLRTransformation* GetTransformation() const { return transformation_; }
  void SetTransformation(const NOXMABHLRTransformation* transformation) { transformation_ = transformation; }

 private:
  NOXMABHLRContainerObject& container_;
  NOXMABHLRMemoryManager& memory_;
  const NOXMABHLRTransformation* transformation_ = nullptr;
};

/// Base of the factories of curves, pcurves and surfaces.
class NOXMABHLRGeoFactory : public NOXMABHLRFactory {
 public:
  using NOXMABHLRFactory::NOXMABHLRFactory;

  /// Takes specs from the body's own frame to the placed one.
  NOXMABHLRSpecTransformer GetSpecTransformer() const { return {GetMemoryManager(), GetTransformation()}; }
};
