#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "system/memory/pooled.h"

/// An arena: what is allocated from it lives until the manager goes, and is then freed all at once.
/// No destructor runs, so an object made here must own nothing outside the manager.
class NOXMABHLRMemoryManager : public Pooled<NOXMABHLRMemoryManager, "TEMP"> {
 public:
  /// The name, which may be null, is cut to 23 characters.
  explicit NOXMABHLRMemoryManager(const char* name);
  NOXMABHLRMemoryManager(const NOXMABHLRMemoryManager&) = delete;
  NOXMABHLRMemoryManager& operator=(const NOXMABHLRMemoryManager&) = delete;
  virtual ~NOXMABHLRMemoryManager() { ReleaseAll(); }

  /// Word-aligned and not cleared. Raises the internal error when memory is exhausted.
  virtual void* Allocate(std::size_t bytes);
  void ReleaseAll();

  template <class T, class... Arguments>
  T* New(Arguments&&... arguments) {
    static_assert(alignof(T) <= kWordBytes);
    return ::new (Allocate(sizeof(T))) T(std::forward<Arguments>(arguments)...);
  }

  /// The elements are value-initialised.
  template <class T>
  std::span<T> NewArray(std::size_t count) {
    static_assert(alignof(T) <= kWordBytes);
    // T is often a pointer (the members of a ring), whose size the check takes for a mistake.
    T* elements = static_cast<T*>(Allocate(count * sizeof(T)));  // NOLINT(bugprone-sizeof-expression)
    std::uninitialized_value_construct_n(elements, count);
    return {elements, count};
  }

  template <class T>
  std::span<T> NewCopy(std::span<const T> source) {
    const std::span<T> copy = NewArray<T>(source.size());
    std::uninitialized_copy(source.begin(), source.end(), copy.begin());
    return copy;
  }

  /// Counts what the manager holds from the pool, its chunks with their headers, and the manager itself.
  std::uint64_t GetByteCount() const { return byteCount_; }
  const char* GetName() const { return name_; }

  /// Blocks are cut one after the other from chunks, so that a model's many small records cost one pool allocation per
  /// chunk. The first chunk has this many words, headers included, and each next one twice as many up to the largest;
  /// so a manager that holds little wastes little. A block of more than a quarter of the largest gets a chunk of its
  /// own.
  static constexpr std::size_t kFirstChunkWords = 256;
  static constexpr std::size_t kLargestChunkWords = 8192;

 private:
  struct ChunkHeader {
    ChunkHeader* next;
    std::size_t words;  ///< This header included.
  };

  ChunkHeader* NewChunk(std::size_t words);

  ChunkHeader* newestChunk_ = nullptr;
  std::byte* free_ = nullptr;  ///< The uncut rest of the chunk that small blocks come from.
  std::size_t freeWords_ = 0;
  std::size_t nextChunkWords_ = kFirstChunkWords;
  std::uint64_t byteCount_ = sizeof(NOXMABHLRMemoryManager);
  char name_[24] = {};
};
