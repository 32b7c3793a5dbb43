/*
 * Maps each allocation kind to the calls that take and return its memory. No record of the kind is
 * kept here, so a block must come back with the kind, and the heap, that it was taken with. One
 * kind draws on a shared pool, which its first request creates and ReleasePoolOfKindS lets go.
 */
#include "system/memory/system_memory.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "system/core/internal_error.h"
#include "system/platform/private_heap.h"
#include "system/platform/virtual_memory.h"
#include "system/pool_allocator/pool_allocator.h"

namespace {

/// The default pool of the allocation kind 's': made on first use, and gone with the last live block.
constinit NOXMABMemoryPool* poolOfKindS = nullptr;
constexpr std::uint64_t kPoolOfKindSBytes = 32768;
/// The pool's `Flush` mode that destroys it when it is empty.
constexpr std::uint32_t kDestroyWhenEmpty = 1;

// If creation answers null the pointer stays null, and the next request tries again.
NOXMABMemoryPool* KindPool() {
  if (poolOfKindS == nullptr) poolOfKindS = NOXMABSysPoolAllocator::CreatePool(0, kPoolOfKindSBytes, nullptr);
  return poolOfKindS;
}

}  // namespace

void* TakeSystemMemory(std::size_t bytes, AllocationKind kind, PrivateHeap* heap) {
  switch (kind) {
    case AllocationKind::kMalloc:
      return std::malloc(bytes);
    case AllocationKind::kPrivateHeap:
      return heap != nullptr ? heap->Allocate(bytes) : nullptr;
    case AllocationKind::kOperatorNew:
      // The plain form would throw; this one reports failure as null, like the other kinds.
      return ::operator new(bytes, std::nothrow);
    case AllocationKind::kVirtualMemory:
      return MapVirtualMemory(bytes);
    case AllocationKind::kPoolAllocator:
      return KindPool() != nullptr
                 ? NOXMABSysPoolAllocator::Allocate(bytes, reinterpret_cast<std::uintptr_t>(KindPool()))
                 : nullptr;
    default:
      return nullptr;
  }
}

void ReturnSystemMemory(void* block, AllocationKind kind, PrivateHeap* heap) {
  switch (kind) {
    case AllocationKind::kMalloc:
      std::free(block);
      break;
    case AllocationKind::kPrivateHeap:
      // The block is freed inside the check, so the condition must be evaluated in every build.
      Require(heap != nullptr && heap->Free(block));
      break;
    case AllocationKind::kOperatorNew:
      ::operator delete(block);
      break;
    case AllocationKind::kVirtualMemory:
      UnmapVirtualMemory(block);
      break;
    case AllocationKind::kPoolAllocator:
      // A pool made now could not own the block, so none is created here.
      Require(poolOfKindS != nullptr);
      NOXMABSysPoolAllocator::Free(block, poolOfKindS);
      break;
    default:
      break;
  }
}

void ReleasePoolOfKindS() {
  // The pointer is cleared in the same step, so a later request cannot reach the destroyed pool.
  NOXMABSysPoolAllocator::DeletePool(std::exchange(poolOfKindS, nullptr), kDestroyWhenEmpty);
}
