#pragma once

#include <cstddef>

#include "system/memory/pool_tag.h"

class NOXMABVYXemoryPOOL;

/// Hands out the fixed-size blocks of one class from a named pool. Most classes use it through `Pooled`.
class NOXMABVYXNewMetaBloc {
 public:
  static void* Allocate(NOXMABVYXNewMetaBloc** handle, std::size_t bytes, int blocksPerChunk, const char* className,
                        PoolTag tag, NOXMABVYXemoryPOOL* pool = nullptr);
  static void Free(NOXMABVYXNewMetaBloc** handle, void* block);
};
