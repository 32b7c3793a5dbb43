#pragma once

#include "system/collections/collection_root.h"

/// A growable array of untyped pointers. Indices run from 1 to `Size()` and are not checked.
class NOXMABRawCollPV : public NOXMABCollecRoot {
 public:
  /// What the growing operations answer. After a failure the array is as it was.
  enum class Growth { kSucceeded = 0, kFailed = 1 };
  enum class Storage { kKeep = 0, kRelease = 1 };

  explicit NOXMABRawCollPV(int capacity = 0);
  /// With null `items` the slots are left unfilled.
  NOXMABRawCollPV(void* const* items, int count);
  NOXMABRawCollPV(const NOXMABRawCollPV& other);
  NOXMABRawCollPV& operator=(const NOXMABRawCollPV& other);
  virtual ~NOXMABRawCollPV();

  int Size() const { return count_; }
  int Capacity() const { return capacity_; }
  void* Get(int index) const { return items_[index - 1]; }
  void** GetAddress(int index) { return items_ + (index - 1); }
  void* const* begin() const { return items_; }
  void* const* end() const { return items_ + count_; }

  /// A full array doubles; an empty one starts with four slots.
  Growth Append(void* item);
  Growth AppendAll(const NOXMABRawCollPV& other);
  /// `index` may be one past the last.
  Growth InsertAt(int index, void* item);
  /// New slots are left unfilled.
  Growth Resize(int count);
  Growth ResizeFill(int count, void* filler);
  void Swap(int first, int second);

  /// The index of the first `item` at or after `start`, or 0.
  int Locate(const void* item, int start = 1) const;
  int Occurrences(const void* item) const;
  /// Copies as many items as `capacity` allows.
  void CopyTo(void** target, int capacity) const;
  /// Appends to `common` the items that also occur in `other`, in this array's order.
  void Intersect(const NOXMABRawCollPV& other, NOXMABRawCollPV& common) const;

  /// 0 for the same pointers in the same order, else 1.
  int Compare(const NOXMABRawCollPV& other) const;
  /// The shorter array comes first (-1 or 1); at equal length the first pair that `compare` tells apart decides.
  int Compare(const NOXMABRawCollPV& other, int (*compare)(void*, void*)) const;

  /// Removes the first `item` and answers the index that it had, or 0. Every removal keeps the order of the rest.
  int Remove(const void* item);
  void RemoveAt(int index) { RemoveRange(index, 1); }
  void RemoveAll(Storage storage = Storage::kKeep);

  // These answer how many items they removed.
  int RemoveRange(int start, int count);
  /// Removes one occurrence for each item of `other`.
  int RemoveList(const NOXMABRawCollPV& other);
  int RemoveNulls();
  /// Keeps the first occurrence of each pointer; the others are appended to `duplicates`.
  int RemoveDuplicates(NOXMABRawCollPV* duplicates = nullptr);

  /// `slots` becomes null when `count` is 0 or there is no memory.
  static void AllocateArray(int count, void**& slots);
  static void FreeArray(void**& slots);

 private:
  bool Reserve(int capacity);
  bool MakeRoomForOne();
  int Truncate(void* const* newEnd);

  int count_ = 0;
  int capacity_ = 0;
  void** items_ = nullptr;
};
