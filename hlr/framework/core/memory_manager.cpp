#include "hlr/framework/core/memory_manager.h"

#include <string_view>

#include "system/core/internal_error.h"
#include "system/memory/arrays.h"

NOXMABHLRMemoryManager::NOXMABHLRMemoryManager(const char* name) {
  if (name != nullptr) std::string_view(name).copy(name_, sizeof(name_) - 1);
}

void* NOXMABHLRMemoryManager::Allocate(std::size_t bytes) {
  const std::size_t words = (sizeof(BlockHeader) + bytes + kWordBytes - 1) / kWordBytes;
  void* block = NOXMABVYXNewPointerArray(words);
  Require(block != nullptr);
  newestBlock_ = ::new (block) BlockHeader{newestBlock_, words};
  byteCount_ += words * kWordBytes;
  return newestBlock_ + 1;
}

void NOXMABHLRMemoryManager::ReleaseAll() {
  while (newestBlock_ != nullptr) {
    BlockHeader* block = std::exchange(newestBlock_, newestBlock_->next);
    byteCount_ -= block->words * kWordBytes;
    NOXMABVYXDeletePointerArray(block, block->words);
  }
}
