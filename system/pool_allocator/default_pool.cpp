#include "system/pool_allocator/default_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "system/platform/environment.h"
#include "system/platform/sanitizer.h"
#include "system/pool_allocator/instrumentation_hooks.h"
#include "system/pool_allocator/pool_allocator.h"

namespace {

constexpr std::uint64_t kBlockHeaderBytes = sizeof(PoolBlockHeader);
constexpr std::uint64_t kPageBytes = 4096;
/// Larger requests would wrap when headers and rounding are added.
constexpr std::uint64_t kLargestRequest = std::numeric_limits<std::uint64_t>::max() / 4;

constinit std::atomic<std::uint32_t> leakCount{0};

constexpr std::uint64_t RoundUp8(std::uint64_t bytes) { return (bytes + 7) & ~std::uint64_t{7}; }
constexpr std::uint64_t RoundDownTo(std::uint64_t bytes, std::uint64_t step) { return bytes / step * step; }

std::uint32_t Clamped(std::uint64_t bytes) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

/// How `Optimize` reworks free lists; chosen once per process.
enum class OptimizeMethod { kChoose = 0, kSort = 1, kAddressScan = 2 };

OptimizeMethod ForcedOptimizeMethod() {
  static const OptimizeMethod method = [] {
    const char* value = ReadEnvironment("MABSysAllocatorForceOptMeth");
    const std::int64_t number = ParseDecimal(value);
    return number >= 1 && number <= 2 ? static_cast<OptimizeMethod>(number) : OptimizeMethod::kChoose;
  }();
  return method;
}

void PoisonFree(PoolBlockHeader* block) { Poison(block->Data(), block->bytes - kBlockHeaderBytes); }

void UnpoisonBlock(PoolBlockHeader* block) { Unpoison(block->Data(), block->bytes - kBlockHeaderBytes); }

}  // namespace

std::uint32_t PoolLeakCount() { return leakCount; }
void CountPoolLeak() { ++leakCount; }

NOXMABDefaultMemoryPool* NOXMABDefaultMemoryPool::Create(std::uint64_t bytes, std::uint32_t flags, const char* name) {
  const std::uint64_t size = NOXMABSysPoolAllocator::RawSize(bytes, 1);
  void* memory = NOXMABSysPoolAllocator::AllocateRaw(bytes, 1);
  if (memory == nullptr) return nullptr;
  auto* pool = new (memory) NOXMABDefaultMemoryPool(size, flags, name);
  return pool;
}

NOXMABDefaultMemoryPool::NOXMABDefaultMemoryPool(std::uint64_t bytes, std::uint32_t poolFlags, const char* name) {
  baseMutex_.Create(false);
  mutex_.Create(false);
  next = nullptr;
  size = bytes;
  owner = this;
  flags = poolFlags | kHeaderInUse | kPoolObject;
  if ((poolFlags & (kGuidedSearch | kConstantSubPoolSize)) != 0) flags |= kHintFirst;
  last_ = this;
  ResetSubPool(this);
  PoolRegistry::Add(*this);
  Signal(&AllocatorHooks::signalPoolCreation, static_cast<void*>(this), bytes, poolFlags, name,
         static_cast<void*>(FirstBlockOf(this)->Data()), free - kBlockHeaderBytes);
}

NOXMABDefaultMemoryPool::~NOXMABDefaultMemoryPool() {
  LockIfShared();
  PoolRegistry::Remove(*this);
  ReleaseSubPoolsButOwn();
  free = 0;
  holes = blocks = 0;
  UnlockIfShared();
  flags = 0;
  mutex_.Destroy();
  baseMutex_.Destroy();
}

void NOXMABDefaultMemoryPool::LockIfShared() {
  if ((flags & kLockedPool) != 0) mutex_.Lock();
}

void NOXMABDefaultMemoryPool::UnlockIfShared() {
  if ((flags & kLockedPool) != 0) mutex_.Unlock();
}

TAVIK_READS_NESTED_SUB_POOLS std::uint64_t NOXMABDefaultMemoryPool::HeaderBytesOf(const NOXMABSubPool* subPool) const {
  return subPool == this ? kObjectBytes : kHeaderBytes;
}

TAVIK_READS_NESTED_SUB_POOLS PoolBlockHeader* NOXMABDefaultMemoryPool::FirstBlockOf(NOXMABSubPool* subPool) const {
  return reinterpret_cast<PoolBlockHeader*>(reinterpret_cast<char*>(subPool) + HeaderBytesOf(subPool));
}

TAVIK_READS_NESTED_SUB_POOLS void NOXMABDefaultMemoryPool::ResetSubPool(NOXMABSubPool* subPool) {
  PoolBlockHeader* block = FirstBlockOf(subPool);
  subPool->free = subPool->size - HeaderBytesOf(subPool);
  *block = {0, subPool->free};
  PoisonFree(block);
  subPool->freeList = block;
  subPool->holes = subPool->blocks = 1;
  subPool->largestHole = Clamped(subPool->free);
}

int NOXMABDefaultMemoryPool::IsEmpty() const {
  if (free + kObjectBytes < size) return 0;
  for (const NOXMABSubPool* subPool = next; subPool != nullptr; subPool = subPool->next) {
    if (subPool->IsEmpty() == 0) return 0;
  }
  return -1;
}

std::uint64_t NOXMABDefaultMemoryPool::GetBlockSize(const void* block) const {
  return block != nullptr ? PoolBlockHeader::Of(const_cast<void*>(block))->bytes : 0;
}

std::uint64_t NOXMABDefaultMemoryPool::NextSubPoolSize() const {
  return (flags & kConstantSubPoolSize) != 0 ? last_->size : 2 * last_->size;
}

/// Takes `block`, which follows `*link` in `subPool`'s free list and holds `need`, splitting it when the rest can
/// serve another request. Answers the size of the rest that stays free, 0 when none.
namespace {

TAVIK_READS_NESTED_SUB_POOLS std::uint64_t TakeBlock(NOXMABSubPool* subPool, PoolBlockHeader** link,
                                                     PoolBlockHeader* block, std::uint64_t rounded,
                                                     bool countStatistics) {
  const std::uint64_t original = block->bytes;
  UnpoisonBlock(block);
  std::uint64_t rest = 0;
  if (original > rounded + kBlockHeaderBytes) {
    auto* remainder = reinterpret_cast<PoolBlockHeader*>(reinterpret_cast<char*>(block) + rounded);
    rest = original - rounded;
    *remainder = {block->first, rest};
    PoisonFree(remainder);
    *link = remainder;
    block->bytes = rounded;
    if (countStatistics) ++subPool->blocks;
  } else {
    *link = block->NextFree();
    if (countStatistics) --subPool->holes;
  }
  subPool->free -= block->bytes;
  return rest;
}

}  // namespace

TAVIK_READS_NESTED_SUB_POOLS PoolBlockHeader* NOXMABDefaultMemoryPool::Search(NOXMABSubPool* start, std::uint64_t need,
                                                                              NOXMABSubPool*& found, bool onlyThis) {
  const std::uint64_t rounded = RoundUp8(need);
  for (NOXMABSubPool* subPool = start != nullptr ? start : this; subPool != nullptr; subPool = subPool->next) {
    const bool worthALook = subPool->free >= rounded && (subPool->largestHole == 1 || subPool->largestHole >= rounded);
    if (worthALook) {
      std::uint64_t largestSeen = 0;
      for (PoolBlockHeader** link = &subPool->freeList; *link != nullptr;
           link = reinterpret_cast<PoolBlockHeader**>(&(*link)->first)) {
        PoolBlockHeader* block = *link;
        if (block->bytes < need) {
          largestSeen = std::max(largestSeen, block->bytes);
          continue;
        }
        const std::uint64_t original = block->bytes;
        const std::uint64_t rest = TakeBlock(subPool, link, block, rounded, true);
        if (original == subPool->largestHole) {
          const std::uint64_t largest = std::max(rest, largestSeen);
          subPool->largestHole = largest < subPool->free / 2 ? 1 : Clamped(largest);
        }
        found = subPool;
        hint_ = subPool;
        return block;
      }
      subPool->largestHole = Clamped(largestSeen);
    }
    if (subPool == hint_) hint_ = nullptr;
    if (onlyThis) break;
  }
  return nullptr;
}

TAVIK_READS_NESTED_SUB_POOLS PoolBlockHeader* NOXMABDefaultMemoryPool::SearchHintFirst(NOXMABSubPool* start,
                                                                                       std::uint64_t need,
                                                                                       NOXMABSubPool*& found,
                                                                                       bool onlyThis) {
  PoolBlockHeader* block = nullptr;
  if (hint_ != nullptr && start == nullptr && !onlyThis) block = Search(hint_, need, found, true);
  return block != nullptr ? block : Search(start, need, found, onlyThis);
}

TAVIK_READS_NESTED_SUB_POOLS PoolBlockHeader* NOXMABDefaultMemoryPool::SearchWithHint(NOXMABSubPool* start,
                                                                                      std::uint64_t need,
                                                                                      NOXMABSubPool*& found,
                                                                                      bool onlyThis) {
  // A need below a header would split the block at its own header.
  if (need < kBlockHeaderBytes || need > kLargestRequest) return nullptr;
  LockIfShared();
  PoolBlockHeader* block = SearchHintFirst(start, need, found, onlyThis);
  if (block != nullptr) block->first = reinterpret_cast<std::uintptr_t>(found) | PoolBlockHeader::kAllocatedBit;
  UnlockIfShared();
  return block;
}

TAVIK_READS_NESTED_SUB_POOLS PoolBlockHeader* NOXMABDefaultMemoryPool::FirstFit(NOXMABSubPool* start,
                                                                                std::uint64_t need,
                                                                                NOXMABSubPool*& found, bool onlyThis) {
  const std::uint64_t rounded = RoundUp8(need);
  for (NOXMABSubPool* subPool = start != nullptr ? start : this; subPool != nullptr; subPool = subPool->next) {
    if (subPool->free >= rounded) {
      for (PoolBlockHeader* block = subPool->freeList; block != nullptr; block = block->NextFree()) {
        if (block->bytes < need) continue;
        // The holes in front of the block leave the list; they come back when the sub-pool empties.
        subPool->freeList = block;
        TakeBlock(subPool, &subPool->freeList, block, rounded, false);
        found = subPool;
        return block;
      }
    }
    if (onlyThis) break;
  }
  return nullptr;
}

TAVIK_READS_NESTED_SUB_POOLS PoolBlockHeader* NOXMABDefaultMemoryPool::Find(NOXMABSubPool* start, std::uint64_t need,
                                                                            NOXMABSubPool*& found, bool onlyThis) {
  return (flags & kGuidedSearch) != 0 ? Search(start, need, found, onlyThis) : FirstFit(start, need, found, onlyThis);
}

PoolBlockHeader* NOXMABDefaultMemoryPool::AddSubPool(std::uint64_t need, NOXMABSubPool*& found) {
  // The new sub-pool's own header takes room too.
  std::uint64_t bytes = NextSubPoolSize();
  if (need + kHeaderBytes > bytes) bytes = RoundDownTo(need + kHeaderBytes + kPageBytes - 1, kPageBytes);
  void* memory = NOXMABSysPoolAllocator::AllocateRaw(bytes, 1);
  while (memory == nullptr) {
    const std::uint64_t smaller = RoundDownTo(bytes / 2 + kPageBytes - 1, kPageBytes);
    if (smaller == 0 || smaller >= bytes || smaller < need + kHeaderBytes) return nullptr;
    bytes = smaller;
    memory = NOXMABSysPoolAllocator::AllocateRaw(bytes, 1);
  }
  auto* subPool = new (memory) NOXMABSubPool;
  subPool->size = NOXMABSysPoolAllocator::RawSize(bytes, 1);
  subPool->next = nullptr;
  subPool->owner = this;
  subPool->flags = kHeaderInUse;
  ResetSubPool(subPool);
  last_->next = subPool;
  last_ = subPool;
  Signal(&AllocatorHooks::signalSubPoolCreation, static_cast<void*>(this), static_cast<void*>(subPool), subPool->free,
         std::uint64_t{0}, static_cast<void*>(FirstBlockOf(subPool)->Data()), subPool->free - kBlockHeaderBytes);
  return Find(subPool, need, found, true);
}

TAVIK_READS_NESTED_SUB_POOLS void* NOXMABDefaultMemoryPool::MakeNested(PoolBlockHeader* block, std::uint64_t bytes,
                                                                       std::uint64_t reserve) {
  const std::uint64_t callerBytes = RoundUp8(bytes) + kBlockHeaderBytes;
  const std::uint64_t nestedBytes = RoundUp8(bytes + reserve);
  auto* nested = reinterpret_cast<NOXMABSubPool*>(block);
  block->first |= PoolBlockHeader::kNestedBit;
  // The nested header's first two words stay the block's header, so it gets no class: nothing calls through it.
  nested->owner = this;
  nested->size = nestedBytes;
  nested->free = nestedBytes - kHeaderBytes - callerBytes;
  auto* caller = reinterpret_cast<PoolBlockHeader*>(reinterpret_cast<char*>(block) + kHeaderBytes);
  *caller = {reinterpret_cast<std::uintptr_t>(nested) | PoolBlockHeader::kAllocatedBit, callerBytes};
  PoolBlockHeader* rest = caller->After();
  *rest = {0, nested->free};
  PoisonFree(rest);
  nested->freeList = rest;
  nested->holes = nested->blocks = 1;
  nested->largestHole = Clamped(nested->free);
  nested->flags = 0;
  return caller->Data();
}

TAVIK_READS_NESTED_SUB_POOLS void* NOXMABDefaultMemoryPool::Allocate(std::uint64_t bytes, std::uint64_t reserve) {
  if (bytes > kLargestRequest || reserve > kLargestRequest) return nullptr;
  const std::uint64_t need = bytes + reserve + kBlockHeaderBytes;
  // A reserve must hold the nested header, the caller's block and one free block.
  const bool nested = reserve != 0;
  if (nested && RoundUp8(bytes + reserve) < kHeaderBytes + RoundUp8(bytes) + 2 * kBlockHeaderBytes) return nullptr;
  LockIfShared();
  NOXMABSubPool* found = nullptr;
  PoolBlockHeader* block = nullptr;
  if ((flags & kGuidedSearch) != 0 && (flags & kHintFirst) != 0) {
    block = SearchHintFirst(nullptr, need, found, false);
  } else {
    block = Find(nullptr, need, found, false);
  }
  if (block == nullptr && (flags & kNoGrowth) == 0) block = AddSubPool(need, found);
  void* result = nullptr;
  if (block != nullptr) {
    block->first = reinterpret_cast<std::uintptr_t>(found) | PoolBlockHeader::kAllocatedBit;
    result = nested ? MakeNested(block, bytes, reserve) : block->Data();
  }
  UnlockIfShared();
  return result;
}

TAVIK_READS_NESTED_SUB_POOLS void* NOXMABDefaultMemoryPool::AllocateNear(std::uint64_t bytes, void*,
                                                                         NOXMABSubPool* hint) {
  if (bytes > kLargestRequest) return nullptr;
  const std::uint64_t need = bytes + kBlockHeaderBytes;
  NOXMABSubPool* subPool = hint != nullptr ? hint : this;
  LockIfShared();
  NOXMABSubPool* found = nullptr;
  PoolBlockHeader* block = Find(subPool, need, found, true);
  if (block != nullptr) block->first = reinterpret_cast<std::uintptr_t>(subPool) | PoolBlockHeader::kAllocatedBit;
  UnlockIfShared();
  return block != nullptr ? block->Data() : Allocate(bytes, 0);
}

TAVIK_READS_NESTED_SUB_POOLS void NOXMABDefaultMemoryPool::Free(void* pointer, NOXMABSubPool* hint) {
  if (pointer == nullptr) {
    Signal(&AllocatorHooks::signalInvalidPtr, static_cast<void*>(nullptr), std::int64_t{-1},
           reinterpret_cast<std::uint64_t>(this), reinterpret_cast<std::uint64_t>(hint), "Deall");
    return;
  }
  PoolBlockHeader* block = PoolBlockHeader::Of(pointer);
  LockIfShared();
  NOXMABSubPool* subPool = hint != nullptr ? hint : block->Owner();
  if (reinterpret_cast<std::uintptr_t>(subPool) == NOXMABSysPoolAllocator::kNoOwner) {
    UnlockIfShared();
    Signal(&AllocatorHooks::signalInvalidPtr, pointer, std::int64_t{-1}, reinterpret_cast<std::uint64_t>(this),
           std::uint64_t{NOXMABSysPoolAllocator::kNoOwner}, "Deall");
    return;
  }
  if (subPool == nullptr) {
    UnlockIfShared();
    return;
  }
  subPool->free += block->bytes;
  if (subPool->free + HeaderBytesOf(subPool) >= subPool->size) {
    ResetSubPool(subPool);
  } else {
    block->first = reinterpret_cast<std::uintptr_t>(subPool->freeList);
    subPool->freeList = block;
    ++subPool->holes;
    subPool->largestHole = std::max(subPool->largestHole, Clamped(block->bytes));
    PoisonFree(block);
  }
  UnlockIfShared();
}

void NOXMABDefaultMemoryPool::ReleaseSubPoolsButOwn() {
  for (NOXMABSubPool* subPool = next; subPool != nullptr;) {
    NOXMABSubPool* following = subPool->next;
    Unpoison(subPool, subPool->size);
    std::free(subPool);
    subPool = following;
  }
  next = nullptr;
  last_ = this;
  hint_ = nullptr;
}

int NOXMABDefaultMemoryPool::Flush(std::uint32_t mode) {
  constexpr std::uint32_t kDestroy = 1, kCountLeaks = 2, kOnlyWhenEmpty = 4;
  Signal(&AllocatorHooks::signalPoolFlush, static_cast<void*>(this), mode);
  LockIfShared();
  if ((mode & kOnlyWhenEmpty) != 0) {
    if (IsEmpty() == 0) {
      UnlockIfShared();
      return -1;
    }
    mode = kDestroy;
  }
  // The hint may be a nested sub-pool inside a block that the flush frees.
  hint_ = nullptr;
  if ((mode & kCountLeaks) != 0 || (mode & kDestroy) == 0) {
    for (NOXMABSubPool* subPool = this; subPool != nullptr; subPool = subPool->next) {
      if ((mode & kCountLeaks) != 0) {
        for (PoolBlockHeader* block = FirstBlockOf(subPool); reinterpret_cast<char*>(block) < EndOf(subPool) - 16;
             block = block->After()) {
          Unpoison(block, kBlockHeaderBytes);
          if (block->IsAllocated()) CountPoolLeak();
        }
      }
      if ((mode & kDestroy) == 0) ResetSubPool(subPool);
      Signal(&AllocatorHooks::signalSubPoolFlushed, static_cast<void*>(this), static_cast<void*>(subPool),
             subPool->free, std::uint64_t{0}, static_cast<void*>(FirstBlockOf(subPool)->Data()),
             subPool->free - kBlockHeaderBytes);
    }
  }
  if ((mode & kDestroy) != 0) ReleaseSubPoolsButOwn();
  UnlockIfShared();
  if ((mode & kDestroy) != 0) {
    this->~NOXMABDefaultMemoryPool();
    std::free(this);
  }
  return 0;
}

void NOXMABDefaultMemoryPool::MergeByAddress(NOXMABSubPool* subPool) {
  PoolBlockHeader** tail = &subPool->freeList;
  PoolBlockHeader* previousFree = nullptr;
  std::uint32_t merges = 0;
  for (PoolBlockHeader* block = FirstBlockOf(subPool); reinterpret_cast<char*>(block) < EndOf(subPool);) {
    Unpoison(block, kBlockHeaderBytes);
    PoolBlockHeader* following = block->After();
    if (block->IsAllocated()) {
      previousFree = nullptr;
    } else if (previousFree != nullptr) {
      previousFree->bytes += block->bytes;
      ++merges;
      subPool->largestHole = std::max(subPool->largestHole, Clamped(previousFree->bytes));
    } else {
      *tail = block;
      tail = reinterpret_cast<PoolBlockHeader**>(&block->first);
      previousFree = block;
    }
    block = following;
  }
  *tail = nullptr;
  subPool->holes -= std::min(subPool->holes, merges);
  subPool->blocks -= std::min(subPool->blocks, merges);
}

void NOXMABDefaultMemoryPool::MergeBySort(NOXMABSubPool* subPool) {
  std::vector<PoolBlockHeader*> sorted;
  for (PoolBlockHeader* block = subPool->freeList; block != nullptr; block = block->NextFree()) {
    Unpoison(block, kBlockHeaderBytes);
    sorted.push_back(block);
  }
  std::sort(sorted.begin(), sorted.end());
  PoolBlockHeader** tail = &subPool->freeList;
  std::uint32_t merges = 0;
  for (std::size_t index = 0; index < sorted.size();) {
    PoolBlockHeader* block = sorted[index++];
    while (index < sorted.size() && block->After() == sorted[index]) {
      block->bytes += sorted[index++]->bytes;
      ++merges;
      subPool->largestHole = std::max(subPool->largestHole, Clamped(block->bytes));
    }
    *tail = block;
    tail = reinterpret_cast<PoolBlockHeader**>(&block->first);
  }
  *tail = nullptr;
  subPool->holes -= std::min(subPool->holes, merges);
  subPool->blocks -= std::min(subPool->blocks, merges);
  for (PoolBlockHeader* block = subPool->freeList; block != nullptr && block->NextFree() != nullptr;
       block = block->NextFree()) {
    if (block->NextFree() < block) NOXMABSysPoolAllocator::FatalError("Sort Problem", 0);
  }
}

int NOXMABDefaultMemoryPool::OptimizeSubPool(NOXMABSubPool* subPool) {
  if (subPool == nullptr || subPool->free + HeaderBytesOf(subPool) >= subPool->size || (flags & kSingleSize) != 0) {
    return -1;
  }
  OptimizeMethod method = ForcedOptimizeMethod();
  if (method == OptimizeMethod::kChoose) {
    const double holeCount = subPool->holes;
    const bool sortPays = holeCount * (holeCount + 1) < static_cast<double>(subPool->blocks);
    method = sortPays && (flags & kGuidedSearch) != 0 ? OptimizeMethod::kSort : OptimizeMethod::kAddressScan;
  }
  if (method == OptimizeMethod::kSort) {
    MergeBySort(subPool);
  } else {
    MergeByAddress(subPool);
  }
  return 0;
}

int NOXMABDefaultMemoryPool::Optimize(std::uint32_t mode) {
  constexpr std::uint32_t kReleaseEmpty = 1, kReworkLists = 0x100;
  LockIfShared();
  if ((mode & kReleaseEmpty) != 0) {
    NOXMABSubPool* kept = this;
    for (NOXMABSubPool* subPool = next; subPool != nullptr;) {
      NOXMABSubPool* following = subPool->next;
      if (subPool->free + kHeaderBytes >= subPool->size) {
        if (hint_ == subPool) hint_ = nullptr;
        kept->next = following;
        Unpoison(subPool, subPool->size);
        std::free(subPool);
      } else {
        kept = subPool;
      }
      subPool = following;
    }
    last_ = kept;
  }
  if ((mode & kReworkLists) != 0) {
    for (NOXMABSubPool* subPool = this; subPool != nullptr; subPool = subPool->next) OptimizeSubPool(subPool);
  }
  UnlockIfShared();
  return 0;
}

void NOXMABDefaultMemoryPool::GetOverheads(std::uint64_t* pool, std::uint64_t* block, std::uint64_t* subPool) {
  if (pool == nullptr) return;
  *pool = kObjectBytes;
  if (block != nullptr) *block = kHeaderBytes + kBlockHeaderBytes;
  if (subPool != nullptr) *subPool = kHeaderBytes;
}

bool NOXMABDefaultMemoryPool::IsBlockFree(const PoolBlockHeader* header) {
  return header != nullptr && !header->IsAllocated();
}

NOXMABSubPool* NOXMABDefaultMemoryPool::OwnerOf(const void* block) {
  return block != nullptr ? PoolBlockHeader::Of(const_cast<void*>(block))->Owner() : nullptr;
}

void NOXMABDefaultMemoryPool::DumpAll(std::FILE* stream, NOXMABPoolStatistics* record) {
  PoolRegistry::ForEach([&](NOXMABMemoryPool& pool) { pool.Dump(stream, record, 0); });
}

int SetPoolUserData(NOXMABMemoryPool* pool, std::uintptr_t value) {
  if (pool == nullptr || pool->HasUserData() == 0) return -1;
  static_cast<NOXMABDefaultMemoryPool*>(pool)->userData = value;
  return 0;
}

std::uintptr_t GetPoolUserData(NOXMABMemoryPool* pool) {
  if (pool == nullptr || pool->HasUserData() == 0) return 0;
  return static_cast<NOXMABDefaultMemoryPool*>(pool)->userData;
}
