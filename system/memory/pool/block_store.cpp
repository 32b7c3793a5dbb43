#include "system/memory/pool/block_store.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "system/core/ring_link.h"
#include "system/memory/pool/named_pool.h"
#include "system/memory/pool/page.h"

namespace {

std::size_t GuardBytes() { return memorySettings.Has(MemoryFlag::kGuardWord) ? kWordBytes : 0; }

/// One run-time block for each object. Only a releasable pool links its blocks, so that a leak checker sees what is
/// lost from the others.
class SingleBlockStore final : public BlockStore {
 public:
  SingleBlockStore(NOXMABVYXemoryPOOL& pool, std::uint32_t elementWords)
      : pool_(pool),
        prefixBytes_((pool.IsReleasable() ? sizeof(RingLink) : 0) + GuardBytes()),
        totalBytes_(prefixBytes_ + elementWords * kWordBytes) {}

  void* Take() override {
    std::byte* memory = pool_.AllocateChunk(totalBytes_);
    if (pool_.IsReleasable()) (new (memory) RingLink)->InsertAfter(blocks_);
    return memory + prefixBytes_;
  }

  void Give(void* block) override { Discard(static_cast<std::byte*>(block) - prefixBytes_); }

  void ReleaseAll() override {
    while (!blocks_.IsAlone()) Discard(blocks_.next);
  }

  void ReleaseUnused(std::size_t) override {}

 private:
  void Discard(void* memory) {
    if (pool_.IsReleasable()) static_cast<RingLink*>(memory)->Unlink();
    pool_.FreeChunk(memory, totalBytes_);
  }

  NOXMABVYXemoryPOOL& pool_;
  std::size_t prefixBytes_;
  std::size_t totalBytes_;
  RingLink blocks_;
};

/// Chunks of a few blocks, carved from the last block down, and a list of the released ones.
class ChunkStore final : public BlockStore {
 public:
  ChunkStore(NOXMABVYXemoryPOOL& pool, std::uint32_t elementWords, int blocksPerChunk)
      : pool_(pool),
        guardBytes_(GuardBytes()),
        blockBytes_(std::max(elementWords * kWordBytes, sizeof(LinkedBlock))),
        blocksPerChunk_(guardBytes_ != 0 ? 1 : std::max(blocksPerChunk, 1)) {}

  void* Take() override {
    if (freeBlocks_ == nullptr && uncarved_ == 0) AddChunk();
    void* block = uncarved_ != 0 ? chunks_.back() + guardBytes_ + --uncarved_ * blockBytes_
                                 : static_cast<void*>(std::exchange(freeBlocks_, freeBlocks_->next));
    static_cast<FreeBlock*>(block)->marker = 0;
    return block;
  }

  void Give(void* block) override { freeBlocks_ = new (block) LinkedBlock{{FreeBlock::kMarker, 0}, freeBlocks_}; }

  void ReleaseAll() override {
    for (std::byte* chunk : chunks_) pool_.FreeChunk(chunk, ChunkBytes());
    chunks_.clear();
    freeBlocks_ = nullptr;
    uncarved_ = 0;
  }

  void ReleaseUnused(std::size_t liveBlocks) override {
    if (liveBlocks <= (chunks_.size() * blocksPerChunk_ - uncarved_) / kSparseRatio) Compact();
  }

 private:
  struct LinkedBlock {
    FreeBlock mark;
    LinkedBlock* next;
  };

  /// Compacting pays when at most one block in so many is live.
  static constexpr std::size_t kSparseRatio = 3;

  std::size_t ChunkBytes() const { return guardBytes_ + blocksPerChunk_ * blockBytes_; }

  void AddChunk() {
    chunks_.push_back(pool_.AllocateChunk(ChunkBytes()));
    uncarved_ = blocksPerChunk_;
  }

  /// Empties the free list into a vector that is sorted by address.
  std::vector<std::byte*> TakeFreeBlocks() {
    std::vector<std::byte*> blocks;
    for (; freeBlocks_ != nullptr; freeBlocks_ = freeBlocks_->next) {
      blocks.push_back(reinterpret_cast<std::byte*>(freeBlocks_));
    }
    std::sort(blocks.begin(), blocks.end());
    return blocks;
  }

  // The free list decides what is idle, not the markers: a live block may happen to start with the marker's value.
  void Compact() {
    const std::vector<std::byte*> released = TakeFreeBlocks();
    std::vector<std::byte*> kept;
    for (std::byte* chunk : chunks_) {
      const auto first = std::lower_bound(released.begin(), released.end(), chunk);
      const auto last = std::lower_bound(first, released.end(), chunk + ChunkBytes());
      const bool isCurrent = chunk == chunks_.back();
      if ((last - first) + (isCurrent ? uncarved_ : 0) == blocksPerChunk_) {
        pool_.FreeChunk(chunk, ChunkBytes());
        if (isCurrent) uncarved_ = 0;
      } else {
        kept.push_back(chunk);
        std::for_each(first, last, [this](std::byte* block) { Give(block); });
      }
    }
    chunks_ = std::move(kept);
  }

  NOXMABVYXemoryPOOL& pool_;
  std::size_t guardBytes_;
  std::size_t blockBytes_;
  std::size_t blocksPerChunk_;
  std::vector<std::byte*> chunks_;
  std::size_t uncarved_ = 0;  ///< Blocks left in the last chunk.
  LinkedBlock* freeBlocks_ = nullptr;
};

}  // namespace

std::unique_ptr<BlockStore> BlockStore::Make(NOXMABVYXemoryPOOL& pool, std::uint32_t elementWords, int blocksPerChunk) {
  if (pool.Type() == PoolType::kChunks) return std::make_unique<ChunkStore>(pool, elementWords, blocksPerChunk);
  return std::make_unique<SingleBlockStore>(pool, elementWords);
}
