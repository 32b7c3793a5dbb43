/*
 * Hands out blocks of whole words cut from larger chunks, and frees them only all together.
 * `Allocate` cuts from one open chunk, while a large block gets a chunk of its own. Each chunk
 * starts with a header that links to the chunk made before it, and `ReleaseAll` follows these
 * links. It runs no destructors for what the blocks hold.
 */
#include "hlr/framework/core/memory_manager.h"

#include <algorithm>
#include <string_view>

#include "system/core/internal_error.h"
#include "system/memory/allocator.h"
#include "system/memory/arrays.h"

NOXMABHLRMemoryManager::NOXMABHLRMemoryManager(const char* name) {
  if (name != nullptr) std::string_view(name).copy(name_, sizeof(name_) - 1);
}

namespace {

constexpr std::size_t kLargestCutWords = NOXMABHLRMemoryManager::kLargestChunkWords / 4;

}  // namespace

NOXMABHLRMemoryManager::ChunkHeader* NOXMABHLRMemoryManager::NewChunk(std::size_t words) {
  void* chunk = NOXMABVYXNewPointerArray(words);
  Require(chunk != nullptr);
  newestChunk_ = ::new (chunk) ChunkHeader{newestChunk_, words};
  byteCount_ += words * kWordBytes;
  return newestChunk_;
}

void* NOXMABHLRMemoryManager::Allocate(std::size_t bytes) {
  constexpr std::size_t kHeaderWords = WordsFor(sizeof(ChunkHeader));
  // Each block gets a word at least, so that no two share an address.
  const std::size_t words = std::max<std::size_t>(WordsFor(bytes), 1);
  // `free_` stays as it is, so the open chunk goes on serving smaller blocks.
  if (words > kLargestCutWords) return NewChunk(kHeaderWords + words) + 1;
  if (words > freeWords_) {
    // Whatever is left of the previous open chunk stays unused until `ReleaseAll`.
    const std::size_t chunkWords = std::max(nextChunkWords_, kHeaderWords + words);
    nextChunkWords_ = std::min(2 * nextChunkWords_, kLargestChunkWords);
    free_ = reinterpret_cast<std::byte*>(NewChunk(chunkWords) + 1);
    freeWords_ = chunkWords - kHeaderWords;
  }
  freeWords_ -= words;
  return std::exchange(free_, free_ + words * kWordBytes);
}

void NOXMABHLRMemoryManager::ReleaseAll() {
  while (newestChunk_ != nullptr) {
    // Reads `next` before the chunk that holds it is deleted.
    ChunkHeader* chunk = std::exchange(newestChunk_, newestChunk_->next);
    byteCount_ -= chunk->words * kWordBytes;
    NOXMABVYXDeletePointerArray(chunk, chunk->words);
  }
  free_ = nullptr;
  freeWords_ = 0;
  nextChunkWords_ = kFirstChunkWords;
}
