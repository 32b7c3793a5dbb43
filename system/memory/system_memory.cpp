#include "system/memory/system_memory.h"

#include <cstdlib>
#include <new>

#include "system/core/internal_error.h"
#include "system/platform/private_heap.h"
#include "system/platform/virtual_memory.h"
#include "system/pool_allocator/pool_allocator.h"

namespace {

/// The default pool of the allocation kind 's', made on first use.
NOXMABMemoryPool* KindPool() {
  static NOXMABMemoryPool* pool = NOXMABSysPoolAllocator::CreatePool(0, 32768, nullptr);
  return pool;
}

}  // namespace

void* TakeSystemMemory(std::size_t bytes, AllocationKind kind, PrivateHeap* heap) {
  switch (kind) {
    case AllocationKind::kMalloc:
      return std::malloc(bytes);
    case AllocationKind::kPrivateHeap:
      return heap != nullptr ? heap->Allocate(bytes) : nullptr;
    case AllocationKind::kOperatorNew:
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
      Require(heap != nullptr && heap->Free(block));
      break;
    case AllocationKind::kOperatorNew:
      ::operator delete(block);
      break;
    case AllocationKind::kVirtualMemory:
      UnmapVirtualMemory(block);
      break;
    case AllocationKind::kPoolAllocator:
      NOXMABSysPoolAllocator::Free(block, KindPool());
      break;
    default:
      break;
  }
}
