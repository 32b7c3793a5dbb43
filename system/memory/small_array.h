#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "system/core/internal_error.h"

/// Plain values that lie inside the object while there are at most `kInlineCount`, and on the run-time heap otherwise.
/// New values are undefined. Raises the internal error when there is no memory.
template <class T, std::size_t kInlineCount>
class SmallArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit SmallArray(std::size_t size = 0) { Reset(size); }
  SmallArray(const T* values, std::size_t size) : SmallArray(size) { std::copy_n(values, size, data_); }
  SmallArray(const SmallArray& other) : SmallArray(other.data_, other.size_) {}

  SmallArray& operator=(const SmallArray& other) {
    if (this == &other) return *this;
    Reset(other.size_);
    std::copy_n(other.data_, size_, data_);
    return *this;
  }

  /// The values are lost when the size changes.
  void Reset(std::size_t size) {
    if (size == size_) return;
    T* block = nullptr;
    if (size > kInlineCount) {
      block = new (std::nothrow) T[size];
      Require(block != nullptr);
    }
    heap_.reset(block);
    data_ = block != nullptr ? block : inline_;
    size_ = size;
  }

  std::size_t size() const { return size_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T inline_[kInlineCount];
  std::unique_ptr<T[]> heap_;
  T* data_ = inline_;
  std::size_t size_ = 0;
};
