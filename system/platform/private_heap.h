#pragma once

#include <cstddef>

#include "system/core/ring_link.h"

/// What a walk over the private heaps finds.
struct HeapCensus {
  int heaps = 0;
  int blocks = 0;
  std::size_t bytes = 0;  ///< Data and overhead.
};

/// A heap that frees its remaining blocks when it is destroyed. It is used by one thread at a time.
/// Up to 64 MB of large freed blocks stay with the process, for any heap to use again.
class PrivateHeap : private RingLink {
 public:
  PrivateHeap();
  ~PrivateHeap();

  /// An uncleared block, or null.
  void* Allocate(std::size_t bytes);
  /// False when the block belongs to another heap.
  bool Free(void* block);
  /// The size that `block` was asked for with.
  static std::size_t SizeOf(const void* block);

  /// Walks at most `maxHeaps` of the process's private heaps.
  static HeapCensus TakeCensus(int maxHeaps);

 private:
  RingLink blocks_;
};
