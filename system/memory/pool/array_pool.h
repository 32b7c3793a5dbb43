#pragma once

#include <cstddef>

#include "system/memory/pooled.h"

/// Serves the arrays of a named pool from class pools of 8, 16, ... 288 bytes. Larger ones come from the global
/// allocator, and so outlive a release of the pool. Exhaustion raises the internal error.
class NOXMABVYXArrayPool : public Pooled<NOXMABVYXArrayPool, kPermPool, 5> {
 public:
  /// The blocks of size class k have k + 1 words.
  static constexpr std::size_t kSizeClasses = 36;

  /// What an array holds. The last two hold all the pointers first, then as many small values.
  enum class Mode { kBytes = 1, kPointers, kIntegers, kReals, kPointersAndShorts, kPointersAndBytes };

  explicit NOXMABVYXArrayPool(NOXMABVYXemoryPOOL& owner) : owner_(owner) {}

  /// Null for no elements.
  void* Allocate(Mode mode, std::size_t count);
  void Free(Mode mode, std::size_t count, void* array);

  /// The global allocator's small blocks: room for `words` words and a header.
  void* AllocateWords(std::size_t words);
  void FreeWords(std::size_t words, void* block);
  /// How many of those are live in the process.
  static std::size_t LiveWordBlocks();

 private:
  void* Take(std::size_t sizeClass);

  NOXMABVYXNewMetaBloc* classPools_[kSizeClasses] = {};
  NOXMABVYXemoryPOOL& owner_;
};
