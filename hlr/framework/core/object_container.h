#pragma once

#include <cstdint>
#include <memory>

#include "hlr/framework/core/memory_manager.h"
#include "hlr/framework/core/object.h"
#include "hlr/framework/core/object_collections.h"

/// Finds the objects of one entity by tag, and owns the memory that they are made in.
class NOXMABHLRContainerObject final : public NOXMABHLRContainer {
 public:
  /// `expectedObjects` is a hint only: look-ups stay fast however many objects come.
  explicit NOXMABHLRContainerObject(std::uint32_t expectedObjects) : objects_(expectedObjects) {}

  /// Of several objects with one tag, the first is the one that is found.
  void Register(NOXMABHLRObject& object) override { objects_.Insert(object); }
  /// Null when no object has the tag.
  NOXMABHLRObject* Find(NOXMABHLRTag tag) const { return objects_.Find(tag); }
  NOXMABHLRMemoryManager& GetMemoryManager() const { return *memory_; }

 private:
  std::unique_ptr<NOXMABHLRMemoryManager> memory_ =
      std::make_unique<NOXMABHLRMemoryManager>("NOXMABHLRContainerObject");
  MABHashTabNOXMABHLRObject objects_;
};
