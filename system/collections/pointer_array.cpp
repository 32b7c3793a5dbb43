#include "system/collections/pointer_array.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "system/collections/pointer_hash_set.h"
#include "system/core/internal_error.h"

namespace {

using Growth = NOXMABRawCollPV::Growth;

constexpr int kFirstCapacity = 4;
constexpr int kMaxCapacity = INT32_MAX;

}  // namespace

NOXMABRawCollPV::NOXMABRawCollPV(int capacity) { Require(Reserve(capacity)); }

NOXMABRawCollPV::NOXMABRawCollPV(void* const* items, int count) {
  Require(Resize(count) == Growth::kSucceeded);
  if (items != nullptr) std::copy_n(items, count, items_);
}

NOXMABRawCollPV::NOXMABRawCollPV(const NOXMABRawCollPV& other) : NOXMABRawCollPV(other.items_, other.count_) {}

NOXMABRawCollPV& NOXMABRawCollPV::operator=(const NOXMABRawCollPV& other) {
  if (this == &other) return *this;
  Require(Resize(other.count_) == Growth::kSucceeded);
  other.CopyTo(items_, count_);
  return *this;
}

NOXMABRawCollPV::~NOXMABRawCollPV() { FreeArray(items_); }

void NOXMABRawCollPV::AllocateArray(int count, void**& slots) {
  slots = count > 0 ? new (std::nothrow) void*[count] : nullptr;
}

void NOXMABRawCollPV::FreeArray(void**& slots) { delete[] std::exchange(slots, nullptr); }

bool NOXMABRawCollPV::Reserve(int capacity) {
  if (capacity <= capacity_) return true;
  void** slots = nullptr;
  AllocateArray(capacity, slots);
  if (slots == nullptr) return false;
  CopyTo(slots, count_);
  FreeArray(items_);
  items_ = slots;
  capacity_ = capacity;
  return true;
}

bool NOXMABRawCollPV::MakeRoomForOne() {
  if (count_ < capacity_) return true;
  const int growth = std::min(count_ == 0 ? kFirstCapacity : count_, kMaxCapacity - count_);
  return growth > 0 && Reserve(count_ + growth);
}

Growth NOXMABRawCollPV::Append(void* item) {
  if (!MakeRoomForOne()) return Growth::kFailed;
  items_[count_++] = item;
  return Growth::kSucceeded;
}

Growth NOXMABRawCollPV::AppendAll(const NOXMABRawCollPV& other) {
  if (other.count_ > kMaxCapacity - count_ || !Reserve(count_ + other.count_)) return Growth::kFailed;
  other.CopyTo(items_ + count_, other.count_);
  count_ += other.count_;
  return Growth::kSucceeded;
}

Growth NOXMABRawCollPV::InsertAt(int index, void* item) {
  if (!MakeRoomForOne()) return Growth::kFailed;
  std::copy_backward(GetAddress(index), items_ + count_, items_ + count_ + 1);
  *GetAddress(index) = item;
  ++count_;
  return Growth::kSucceeded;
}

Growth NOXMABRawCollPV::Resize(int count) {
  if (count < 0 || !Reserve(count)) return Growth::kFailed;
  count_ = count;
  return Growth::kSucceeded;
}

Growth NOXMABRawCollPV::ResizeFill(int count, void* filler) {
  const int oldCount = count_;
  const Growth growth = Resize(count);
  if (count_ > oldCount) std::fill(items_ + oldCount, items_ + count_, filler);
  return growth;
}

void NOXMABRawCollPV::Swap(int first, int second) { std::swap(*GetAddress(first), *GetAddress(second)); }

int NOXMABRawCollPV::Locate(const void* item, int start) const {
  if (start > count_) return 0;
  void* const* found = std::find(begin() + (start - 1), end(), item);
  return found != end() ? static_cast<int>(found - begin()) + 1 : 0;
}

int NOXMABRawCollPV::Occurrences(const void* item) const { return static_cast<int>(std::count(begin(), end(), item)); }

void NOXMABRawCollPV::CopyTo(void** target, int capacity) const {
  if (target != nullptr) std::copy_n(items_, std::min(capacity, count_), target);
}

void NOXMABRawCollPV::Intersect(const NOXMABRawCollPV& other, NOXMABRawCollPV& common) const {
  // `common` may be this very array, so neither its storage nor its count can be relied on.
  for (int index = 0, count = count_; index < count; ++index) {
    if (this == &other || other.Locate(items_[index]) != 0) common.Append(items_[index]);
  }
}

int NOXMABRawCollPV::Compare(const NOXMABRawCollPV& other) const {
  return std::equal(begin(), end(), other.begin(), other.end()) ? 0 : 1;
}

int NOXMABRawCollPV::Compare(const NOXMABRawCollPV& other, int (*compare)(void*, void*)) const {
  if (this == &other) return 0;
  if (count_ != other.count_) return count_ < other.count_ ? -1 : 1;
  int order = 0;
  for (int index = 0; index < count_ && order == 0; ++index) order = compare(items_[index], other.items_[index]);
  return order;
}

int NOXMABRawCollPV::Truncate(void* const* newEnd) {
  const auto removed = static_cast<int>(end() - newEnd);
  count_ -= removed;
  return removed;
}

int NOXMABRawCollPV::Remove(const void* item) {
  const int index = Locate(item);
  if (index != 0) RemoveAt(index);
  return index;
}

void NOXMABRawCollPV::RemoveAll(Storage storage) {
  count_ = 0;
  if (storage == Storage::kKeep) return;
  FreeArray(items_);
  capacity_ = 0;
}

int NOXMABRawCollPV::RemoveRange(int start, int count) {
  return Truncate(std::shift_left(GetAddress(start), items_ + count_, count));
}

int NOXMABRawCollPV::RemoveList(const NOXMABRawCollPV& other) {
  const int oldCount = count_;
  if (this == &other) RemoveAll(Storage::kRelease);
  for (const void* item : other) Remove(item);
  return oldCount - count_;
}

int NOXMABRawCollPV::RemoveNulls() { return Truncate(std::remove(items_, items_ + count_, nullptr)); }

int NOXMABRawCollPV::RemoveDuplicates(NOXMABRawCollPV* duplicates) {
  NOXMABVYXPointerHashSet seen(count_);
  void** kept = items_;
  for (void* item : *this) {
    if (seen.Insert(item) != NOXMABVYXPointerHashSet::Insertion::kPresent) {
      *kept++ = item;
    } else if (duplicates != nullptr) {
      duplicates->Append(item);
    }
  }
  return Truncate(kept);
}
