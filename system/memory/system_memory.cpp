#include "system/memory/system_memory.h"

#include <cstdlib>
#include <new>

#include "system/core/internal_error.h"
#include "system/platform/private_heap.h"
#include "system/platform/virtual_memory.h"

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
    default:
      break;
  }
}
