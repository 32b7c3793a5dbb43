#pragma once

#include <cstddef>

#include "system/memory/allocator.h"

class PrivateHeap;

/// Raw memory of the kinds that the operating system and the run-time library provide. Null when there is none, and
/// for any other kind. Only `kPrivateHeap` needs `heap`.
void* TakeSystemMemory(std::size_t bytes, AllocationKind kind, PrivateHeap* heap = nullptr);

/// Does nothing for any other kind. Raises the internal error for a block that is not from `heap`, and for a block of
/// `kPoolAllocator` while that kind has no pool.
void ReturnSystemMemory(void* block, AllocationKind kind, PrivateHeap* heap = nullptr);

/// Destroys the pool of `kPoolAllocator`, which must then hold no block; the next request of that kind makes another.
void ReleasePoolOfKindS();
