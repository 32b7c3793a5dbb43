#pragma once

#include <cstddef>

/// Every block of the memory layer is aligned to one word, and no further.
inline constexpr std::size_t kWordBytes = 8;

/// The words needed to hold `bytes`.
constexpr std::size_t WordsFor(std::size_t bytes) { return bytes / kWordBytes + (bytes % kWordBytes != 0 ? 1 : 0); }

/// Where a block comes from. A block is released with the kind that it was asked for with.
enum class AllocationKind : char {
  kArrayPool = 'a',  ///< Fewer than 36 words, from the pool "TEMP". Only `kDefault` knows how to release these.
  kPrivateHeap = 'h',
  kMalloc = 'm',
  kOperatorNew = 'n',
  kPoolAllocator = 's',
  kVirtualMemory = 'v',
  kDefault = 'x',  ///< The array pool for small blocks, else the default kind; a header remembers which.
};

/// An uncleared block, or null for size 0. Raises the internal error when there is no memory.
void* NOXMABVYXAllocate(std::size_t bytes, AllocationKind kind = AllocationKind::kDefault);

/// A null block is ignored.
void NOXMABVYXFree(void* block, AllocationKind kind = AllocationKind::kDefault);

/// Moves as much of `block` as fits into a new block (null for size 0), and releases the old one.
void* NOXMABVYXReallocate(std::size_t oldBytes, void* block, std::size_t newBytes,
                          AllocationKind kind = AllocationKind::kDefault);

/// Lets standard containers draw on the global allocator.
template <class T>
struct EngineAllocator {
  using value_type = T;

  EngineAllocator() = default;
  template <class U>
  constexpr EngineAllocator(const EngineAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= kWordBytes, "engine blocks are only word-aligned");
    return static_cast<T*>(NOXMABVYXAllocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t) noexcept { NOXMABVYXFree(block); }

  friend bool operator==(EngineAllocator, EngineAllocator) { return true; }
};
