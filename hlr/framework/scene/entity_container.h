#pragma once

#include "hlr/framework/core/object_collections.h"
#include "hlr/framework/scene/entity.h"

/// Owns the entities of one computation, in the order of their making. Walk them with a range-for.
class NOXMABHLRContainerEntity final : public NOXMABHLRContainer {
 public:
  class Iterator {
   public:
    Iterator(const NOXMABHLRContainerEntity& container, int index) : container_(&container), index_(index) {}

    NOXMABHLREntity& operator*() const { return *container_->GetAt(index_); }
    void operator++() { ++index_; }
    bool operator==(const Iterator&) const = default;

   private:
    const NOXMABHLRContainerEntity* container_;
    int index_;
  };

  ~NOXMABHLRContainerEntity() override { DeleteAll(); }

  /// `entity` must be a `NOXMABHLREntity`.
  void Register(NOXMABHLRObject& entity) override { entities_.Append(&entity); }
  /// Gives up an entity that is being destroyed.
  void Unregister(const NOXMABHLREntity& entity);
  /// From the last entity to the first.
  void DeleteAll();
  void ResetTemporaries();

  int GetCount() const { return entities_.Size(); }
  bool IsEmpty() const { return GetCount() == 0; }
  /// Counts from 0; null when there is no such entity.
  NOXMABHLREntity* GetAt(int index) const {
    return index >= 0 && index < GetCount() ? static_cast<NOXMABHLREntity*>(entities_.Get(index + 1)) : nullptr;
  }
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, GetCount()}; }

  /// The container's own cursor. Past the last entity, the current one is null.
  void Rewind() { cursor_ = 0; }
  void Next() { ++cursor_; }
  NOXMABHLREntity* GetCurrent() const { return GetAt(cursor_); }

 private:
  MABListPtrNOXMABHLRObject entities_{10};
  int cursor_ = 0;
};
