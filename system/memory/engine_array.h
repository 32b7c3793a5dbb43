#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "system/memory/allocator.h"

/// Plain values in one block of the global allocator. Unlike a vector it takes exactly the room that it is asked for,
/// and leaves new entries undefined.
template <class T>
class EngineArray {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= kWordBytes);

 public:
  EngineArray() = default;
  EngineArray(const EngineArray& other) { *this = other; }
  EngineArray(EngineArray&& other) noexcept { Swap(other); }
  ~EngineArray() { NOXMABVYXFree(data_); }

  EngineArray& operator=(const EngineArray& other) {
    if (this == &other) return *this;
    Resize(other.size_);
    std::copy_n(other.data_, size_, data_);
    return *this;
  }
  EngineArray& operator=(EngineArray&& other) noexcept {
    Swap(other);
    return *this;
  }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

  void Reserve(std::size_t capacity) {
    if (capacity > capacity_) Reallocate(capacity);
  }
  /// Keeps the entries that remain, and never gives room back.
  void Resize(std::size_t size) {
    Reserve(size);
    size_ = size;
  }
  /// Gives back the room that is not in use.
  void Compact() {
    if (size_ != capacity_) Reallocate(size_);
  }

  /// Adds the entries of `other`, which may be this array, from its entry `first` on.
  void Append(const EngineArray& other, std::size_t first) {
    if (first >= other.size_) return;
    const std::size_t count = other.size_ - first;
    Resize(size_ + count);
    std::copy_n(other.data_ + first, count, end() - count);
  }
  /// Makes `count` new entries at `position`, and answers them. This alone doubles the room when there is too little.
  T* OpenGap(std::size_t position, std::size_t count) {
    if (size_ + count > capacity_) Reallocate(std::max(2 * capacity_, size_ + count));
    size_ += count;
    std::copy_backward(data_ + position, end() - count, end());
    return data_ + position;
  }

 private:
  void Reallocate(std::size_t capacity) {
    data_ = static_cast<T*>(NOXMABVYXReallocate(capacity_ * sizeof(T), data_, capacity * sizeof(T)));
    capacity_ = capacity;
  }
  void Swap(EngineArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
