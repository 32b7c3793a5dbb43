#pragma once

#include <cstddef>
#include <new>

#include "system/memory/allocator.h"

/// Root of the engine's polymorphic mathematics and system classes. They are allocated by the global allocator, so
/// none may need more than word alignment.
class NOXMABVYXVirtual {
 public:
  constexpr NOXMABVYXVirtual() = default;
  constexpr NOXMABVYXVirtual(const NOXMABVYXVirtual&) = default;
  constexpr NOXMABVYXVirtual& operator=(const NOXMABVYXVirtual&) = default;
  virtual ~NOXMABVYXVirtual() = default;

  /// Bytes held outside the object.
  virtual std::size_t DynamicByteCount() const { return 0; }
  /// Bytes of the object itself.
  virtual std::size_t StaticByteCount() const { return sizeof(NOXMABVYXVirtual); }
  std::size_t TotalByteCount() const { return StaticByteCount() + DynamicByteCount(); }

  static void* operator new(std::size_t bytes) { return NOXMABVYXAllocate(bytes); }
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void* operator new(std::size_t, std::align_val_t) = delete;
  static void operator delete(void* block) { NOXMABVYXFree(block); }
};
