/*
 * Rounds an array up to whole words and takes it from the class pool for that many words, or from
 * the global allocator when it exceeds 36 words. Free finds the way back from the mode and count
 * alone, so they have to lead to the same size class as at allocation. AllocateWords and FreeWords
 * use the same class pools, but go by words and keep a count of live blocks.
 */
#include "system/memory/pool/array_pool.h"

#include <array>
#include <cstdint>

#include "system/memory/pool/named_pool.h"

namespace {

using Mode = NOXMABVYXArrayPool::Mode;

constexpr int kBlocksPerChunk = 2;

/// "__008", "__016" and so on.
constexpr auto kClassNames = [] {
  std::array<std::array<char, 6>, NOXMABVYXArrayPool::kSizeClasses> names{};
  const auto digit = [](std::size_t value) { return static_cast<char>('0' + value % 10); };
  std::size_t bytes = 0;
  for (auto& name : names) {
    bytes += kWordBytes;
    name = {'_', '_', digit(bytes / 100), digit(bytes / 10), digit(bytes), '\0'};
  }
  return names;
}();

constinit std::size_t liveWordBlocks = 0;

std::size_t ElementBytes(Mode mode) {
  switch (mode) {
    case Mode::kBytes:
      return 1;
    case Mode::kPointers:
      return sizeof(void*);
    case Mode::kIntegers:
      return sizeof(std::int32_t);
    case Mode::kReals:
      return sizeof(double);
    case Mode::kPointersAndShorts:
      return sizeof(void*) + sizeof(std::int16_t);
    case Mode::kPointersAndBytes:
      return sizeof(void*) + 1;
  }
  NOXMABVYXRaiseInternalError();
}

std::size_t SizeClass(Mode mode, std::size_t count) {
  // The bound uses the largest element, so the product below cannot overflow in any mode. With
  // 8-byte pointers, five pointers and shorts take 50 bytes, hence 7 words and size class 6. The
  // callers deal with a count of 0 beforehand.
  Require(count <= PTRDIFF_MAX / ElementBytes(Mode::kPointersAndShorts));
  return WordsFor(count * ElementBytes(mode)) - 1;
}

std::size_t BlockBytes(std::size_t sizeClass) { return (sizeClass + 1) * kWordBytes; }

}  // namespace

void* NOXMABVYXArrayPool::Take(std::size_t sizeClass) {
  void* block = NOXMABVYXNewMetaBloc::Allocate(&classPools_[sizeClass], BlockBytes(sizeClass), kBlocksPerChunk,
                                               kClassNames[sizeClass].data(), owner_.Tag(), &owner_);
  Require(block != nullptr);
  return block;
}

void* NOXMABVYXArrayPool::Allocate(Mode mode, std::size_t count) {
  if (count == 0) return nullptr;
  const std::size_t sizeClass = SizeClass(mode, count);
  // 36 reals fill 288 bytes and have size class 35, the last one pooled; 37 go to the global
  // allocator.
  return sizeClass < kSizeClasses ? Take(sizeClass) : NOXMABVYXAllocate(BlockBytes(sizeClass));
}

void NOXMABVYXArrayPool::Free(Mode mode, std::size_t count, void* array) {
  if (count == 0 || array == nullptr) return;
  const std::size_t sizeClass = SizeClass(mode, count);
  if (sizeClass < kSizeClasses) {
    NOXMABVYXNewMetaBloc::Free(&classPools_[sizeClass], array);
  } else {
    NOXMABVYXFree(array);
  }
}

void* NOXMABVYXArrayPool::AllocateWords(std::size_t words) {
  // The number of words serves as the size class, whose blocks have one word more; that is the
  // header's.
  Require(words < kSizeClasses);
  void* block = Take(words);
  ++liveWordBlocks;
  return block;
}

void NOXMABVYXArrayPool::FreeWords(std::size_t words, void* block) {
  // Null is refused here, unlike in Free, as it would upset the live count.
  Require(words < kSizeClasses && block != nullptr);
  NOXMABVYXNewMetaBloc::Free(&classPools_[words], block);
  --liveWordBlocks;
}

std::size_t NOXMABVYXArrayPool::LiveWordBlocks() { return liveWordBlocks; }
