/*
 * Sets up a pool from the memory settings, links it into the list of pools, and releases or tears
 * down what it owns. Small blocks come from class pools, which draw on the pool's regions or on
 * AllocateChunk; requests of another size go through AllocateOdd and are remembered in oddBlocks_
 * until FreeOdd or ReleaseAllBlocks. The pool lock guards these releases and the counters, while
 * the global lock guards the list.
 */
#include "system/memory/pool/named_pool.h"

#include <algorithm>
#include <new>
#include <utility>

#include "system/core/internal_error.h"
#include "system/memory/class_pool.h"
#include "system/memory/diagnostics/report.h"
#include "system/memory/pool/array_pool.h"
#include "system/memory/pool/page_allocator.h"
#include "system/memory/system_memory.h"
#include "system/platform/private_heap.h"
#include "system/platform/virtual_memory.h"

namespace {

using ClassState = NOXMABVYXNewMetaBloc::State;

constexpr std::size_t kPermRegionBytes = 28672;
constexpr std::size_t kSpareRegionBytes = 0x10000;

std::size_t RoundUpToGranularity(std::size_t bytes) {
  return (bytes + kAllocationGranularity - 1) / kAllocationGranularity * kAllocationGranularity;
}

}  // namespace

void NOXMABVYXCreatePermPool() { NOXMABVYXNewMetaBloc::CreateDescriptorPool(*NOXMABVYXFindOrCreatePool(kPermPool)); }

// Members are initialized in declaration order, so InitializedMemorySettings() is called before
// memorySettings is read directly for the kind and the size.
NOXMABVYXemoryPOOL::NOXMABVYXemoryPOOL(PoolTag tag)
    : tag_(tag),
      type_(InitializedMemorySettings().poolType),
      chunkKind_(memorySettings.chunkKind),
      regionBytes_(memorySettings.chunkBytes) {
  if (tag == kGeomPool || tag == kPermPool || tag == kTempPool || tag == kSparePool) ConfigureFixedPool();
  // This must follow ConfigureFixedPool, which may replace both the size and the kind. The slack
  // below is added after rounding, so it is not rounded up to another whole unit.
  if (chunkKind_ == AllocationKind::kVirtualMemory) regionBytes_ = RoundUpToGranularity(regionBytes_);
  regionBytes_ += kWordBytes - 1;  // Room to align the region's start.

  const HeldLock lock(NOXMABVYXGetGlobalLock());
  next_ = std::exchange(poolDirectory.newest, this);
  // Called for its side effect: if locks are wanted by now, the pool gets its own at once.
  GetLock();
}

void NOXMABVYXemoryPOOL::ConfigureFixedPool() {
  releasable_ = false;
  keepsFreeRegion_ = tag_ == kTempPool;
  if (tag_ == kPermPool) regionBytes_ = kPermRegionBytes;
  if (tag_ == kSparePool) {
    regionBytes_ = kSpareRegionBytes;
    if (chunkKind_ == AllocationKind::kPrivateHeap) chunkKind_ = AllocationKind::kMalloc;
  }
}

NOXMABVYXemoryPOOL::~NOXMABVYXemoryPOOL() noexcept(false) {
  DestroyClassPools();
  // The caches are cleared before the array pool is deleted, or CachedArrayPool would hand out a
  // dangling reference.
  if (poolDirectory.geomArrays == arrayPool_) poolDirectory.geomArrays = nullptr;
  if (poolDirectory.tempArrays == arrayPool_) poolDirectory.tempArrays = nullptr;
  delete arrayPool_;
  if (tag_ == kPermPool) {
    NOXMABVYXNewMetaBloc::DestroyDescriptorPool();
    delete heap_;
  }
  for (SizeRecord& record : sizeRecords_) DestroyLock(record.lock);
  DestroyLock(lock_);

  const HeldLock lock(NOXMABVYXGetGlobalLock());
  // Walking the links rather than the pools lets the newest pool be removed like the others.
  NOXMABVYXemoryPOOL** link = &poolDirectory.newest;
  while (*link != nullptr && *link != this) link = &(*link)->next_;
  Require(*link == this);
  *link = next_;
}

// Each class pool is unlinked before its Destroy() call, so next_ is not read from one that is
// gone.
void NOXMABVYXemoryPOOL::DestroyClassPools() {
  while (classPools_ != nullptr) std::exchange(classPools_, classPools_->next_)->Destroy();
}

// With elements of 24 bytes, a request for 40 is served here by malloc and one for 24 gets null,
// which sends the caller to the class's own blocks. A request for zero bytes counts as odd
// whatever the element size, unless the class pool is reset.
void* NOXMABVYXemoryPOOL::AllocateOdd(NOXMABVYXNewMetaBloc* classPool, std::size_t bytes) {
  Require(classPool != nullptr);
  if (classPool->state_ == ClassState::kReset || (bytes == classPool->elementBytes_ && bytes != 0)) return nullptr;
  if (classPool->state_ == ClassState::kNormal) classPool->state_ = ClassState::kMixedSizes;

  const HeldLock lock(GetLock());
  NOXMABVYXNoOpHook();
  void* block = NOXMABVYXAllocate(bytes, AllocationKind::kMalloc);
  oddBlocks_.insert(block);
  return block;
}

// Membership in oddBlocks_ decides, not the block's size. A block that is not in the set is not
// freed here, and the class pool's state alone determines the answer.
bool NOXMABVYXemoryPOOL::FreeOdd(NOXMABVYXNewMetaBloc* classPool, void* block) {
  Require(classPool != nullptr);
  const HeldLock lock(GetLock());
  if (oddBlocks_.erase(block) == 0) {
    return classPool->state_ == ClassState::kReset || classPool->state_ == ClassState::kTooBigForPage;
  }
  NOXMABVYXNoOpHook();
  NOXMABVYXFree(block, AllocationKind::kMalloc);
  return true;
}

bool NOXMABVYXemoryPOOL::SetFlag(bool hold) { return std::exchange(held_, hold); }

void NOXMABVYXemoryPOOL::ReleaseUnused() {
  const HeldLock lock(GetLock());
  NOXMABVYXPageAllocator::ReleaseFreeRegions(*this);
  for (auto* classPool = classPools_; classPool != nullptr; classPool = classPool->next_) classPool->ReleaseUnused();
}

// The class pools let go of their blocks before the regions under them are reset or deleted.
void NOXMABVYXemoryPOOL::ReleaseAllBlocks() {
  if (!releasable_) return;
  const HeldLock lock(GetLock());
  for (auto* classPool = classPools_; classPool != nullptr; classPool = classPool->next_) classPool->ReleaseAll();
  for (void* block : oddBlocks_) NOXMABVYXFree(block, AllocationKind::kMalloc);
  oddBlocks_.clear();
  if (held_) {
    NOXMABVYXPageAllocator::ResetAll(*this);
  } else {
    NOXMABVYXPageAllocator::DeleteAllObjects(*this);
  }
  // ResetAll and DeleteAllObjects do not subtract the pages they drop, so the count is cleared
  // here; the peak stays.
  wordsInUse_ = 0;
}

NOXMABVYXArrayPool& NOXMABVYXemoryPOOL::GetArrayPool() {
  const HeldLock lock(GetLock());
  if (arrayPool_ == nullptr) arrayPool_ = new NOXMABVYXArrayPool(*this);
  return *arrayPool_;
}

char* NOXMABVYXemoryPOOL::NewByteArray(NOXMABVYXemoryPOOL* pool, std::size_t count) {
  Require(pool != nullptr);
  return static_cast<char*>(pool->GetArrayPool().Allocate(NOXMABVYXArrayPool::Mode::kBytes, count));
}

// Once one pool has been locked, the others make their locks ahead of the next parallel run.
ServiceLock NOXMABVYXemoryPOOL::RequestLock() {
  if (!memorySettings.Has(MemoryFlag::kPoolLocksRequested)) memorySettings.Set(MemoryFlag::kPoolLocksRequested);
  ServiceLock lock = GetOrCreateLock(lock_);
  // Outside a parallel run the lock is made but not handed out, so callers hold nothing.
  return memorySettings.Has(MemoryFlag::kParallelRun) ? lock : nullptr;
}

// If the heap object cannot be allocated, heap_ stays null and the next call tries again.
PrivateHeap* NOXMABVYXemoryPOOL::GetHeap() {
  if (heap_ == nullptr && chunkKind_ == AllocationKind::kPrivateHeap) heap_ = new (std::nothrow) PrivateHeap;
  return heap_;
}

void NOXMABVYXemoryPOOL::DestroyHeap(const char* event) {
  if (heap_ == nullptr) return;
  // With the pointer cleared, GetHeap can make a new heap for a later region.
  delete std::exchange(heap_, nullptr);
  NOXMABVYXReportRelease(0, event);
}

// Chunks do not use virtual memory or the private heap, even if the regions do. AllocateChunk and
// FreeChunk both ask here, so a chunk goes back the way it came.
AllocationKind NOXMABVYXemoryPOOL::RunTimeKind() const {
  return chunkKind_ == AllocationKind::kOperatorNew ? chunkKind_ : AllocationKind::kMalloc;
}

void NOXMABVYXemoryPOOL::AddWordsInUse(std::size_t words) {
  wordsInUse_ += words;
  peakWords_ = std::max(peakWords_, wordsInUse_);
}

std::byte* NOXMABVYXemoryPOOL::AllocateChunk(std::size_t bytes) {
  void* chunk = TakeSystemMemory(bytes, RunTimeKind());
  Require(chunk != nullptr);
  const HeldLock lock(GetLock());
  AddWordsInUse(bytes / kWordBytes);
  if (memorySettings.Has(MemoryFlag::kKeepStatistics)) {
    bytesObtained_ += bytes;
    NOXMABVYXReportAllocation(bytes, "NOXMABVYXemoryPOOL::allocate()");
  }
  return static_cast<std::byte*>(chunk);
}

// `bytes` must equal the size given to AllocateChunk, or wordsInUse_ drifts. Both calls round down
// alike: 100 bytes count as 12 words each time.
void NOXMABVYXemoryPOOL::FreeChunk(void* chunk, std::size_t bytes) {
  ReturnSystemMemory(chunk, RunTimeKind());
  const HeldLock lock(GetLock());
  wordsInUse_ -= bytes / kWordBytes;
  if (memorySettings.Has(MemoryFlag::kKeepStatistics)) {
    NOXMABVYXReportRelease(bytes, "NOXMABVYXemoryPOOL::desallocate()");
  }
}
