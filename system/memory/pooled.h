#pragma once

#include <cstddef>
#include <typeinfo>

#include "system/core/internal_error.h"
#include "system/memory/allocator.h"
#include "system/memory/class_pool.h"

/// Makes `new Record` and `delete record` use the record's class pool in the pool `kTag`:
///
///     struct Node : Pooled<Node, "HLRB"> { ... };
///
/// Blocks are not cleared. `NOXMABVYXReleasePool` runs no destructors, so a record that is left to it must own nothing
/// outside the pools. A larger class derived from `Record` is served too, but by the slow run-time heap. A class that
/// also derives from `NOXMABVYXVirtual` chooses with `using Pooled::operator new; using Pooled::operator delete;`.
template <class Record, PoolTag kTag, int kBlocksPerChunk = 10>
class Pooled {
 public:
  static void* operator new(std::size_t bytes) {
    static_assert(alignof(Record) <= kWordBytes, "pool blocks are only word-aligned");
    void* block = NOXMABVYXNewMetaBloc::Allocate(&classPool_, bytes, kBlocksPerChunk, ClassName(), kTag);
    Require(block != nullptr);
    return block;
  }
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void* block) { NOXMABVYXNewMetaBloc::Free(&classPool_, block); }

 private:
  /// Only the first allocation needs the name. The compiler puts its length in front of it.
  static const char* ClassName() {
    if (classPool_ != nullptr) return nullptr;
    const char* name = typeid(Record).name();
    while (*name >= '0' && *name <= '9') ++name;
    return name;
  }

  static constinit inline NOXMABVYXNewMetaBloc* classPool_ = nullptr;
};
