#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "hlr/framework/core/object.h"
#include "system/collections/hash_table.h"
#include "system/collections/pointer_array.h"

/// A list of objects that does not own them. Indices run from 1 to `Size()` and are not checked.
class MABListPtrNOXMABHLRObject {
 public:
  explicit MABListPtrNOXMABHLRObject(int capacity = 0) : items_(capacity) {}
  explicit MABListPtrNOXMABHLRObject(std::span<NOXMABHLRObject* const> objects);

  int Size() const { return items_.Size(); }
  NOXMABHLRObject* Get(int index) const { return static_cast<NOXMABHLRObject*>(items_.Get(index)); }
  void Append(NOXMABHLRObject* object);
  void RemoveAt(int index) { items_.RemoveAt(index); }

 private:
  NOXMABRawCollPV items_;
};

/// A set of objects with distinct tags that does not own them. It takes more buckets as it fills.
class MABHashTabNOXMABHLRObject : public NOXMABCollecRoot {
 public:
  explicit MABHashTabNOXMABHLRObject(std::uint32_t bucketCount);
  /// Takes the other's objects in place of its own.
  MABHashTabNOXMABHLRObject& operator=(const MABHashTabNOXMABHLRObject& other);

  std::uint32_t Size() const { return table_->Size(); }
  /// False, and nothing is added, when an object with the same tag is present.
  bool Insert(NOXMABHLRObject& object);
  /// Null when no object has the tag.
  NOXMABHLRObject* Find(NOXMABHLRTag tag) const;
  /// For objects made with `new`: deletes them and empties the set.
  void DeleteAll();

 private:
  void Grow();

  std::unique_ptr<NOXMABHashTable> table_;
};
