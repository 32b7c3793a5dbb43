#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "system/memory/pool/locks.h"

/// The blocks of one class in a pool that has no pages. Destroying the store leaves its blocks alone.
class BlockStore {
 public:
  /// The store that suits the pool's type.
  static std::unique_ptr<BlockStore> Make(NOXMABVYXemoryPOOL& pool, std::uint32_t elementWords, int blocksPerChunk);

  BlockStore() = default;
  BlockStore(const BlockStore&) = delete;
  BlockStore& operator=(const BlockStore&) = delete;
  virtual ~BlockStore() { DestroyLock(lock); }

  /// Raises the internal error when there is no memory.
  virtual void* Take() = 0;
  virtual void Give(void* block) = 0;
  virtual void ReleaseAll() = 0;
  /// Returns memory that holds none of the `liveBlocks`, if it is worth looking for.
  virtual void ReleaseUnused(std::size_t liveBlocks) = 0;

  ServiceLock lock = nullptr;
};
