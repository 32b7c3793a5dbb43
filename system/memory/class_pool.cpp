/*
 * Serves a class with equal-sized blocks. Allocate makes the class's descriptor when the handle is
 * still null and then goes to Take; Free leads to Give. A descriptor draws on a size record of its
 * pool when that pool is paged, and on a block store of its own otherwise, while requests of
 * another size go to the pool itself. Descriptors are blocks of descriptorPool, so
 * CreateDescriptorPool has to run before the first Create.
 */
#include "system/memory/class_pool.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "system/core/internal_error.h"
#include "system/memory/pool/block_store.h"
#include "system/memory/pool/named_pool.h"
#include "system/memory/pool/page_allocator.h"
#include "system/services/settings_service.h"

namespace {

constexpr const char* kDescriptorClassName = "NOXMABVYXNewMetaBloc";
constexpr int kDescriptorsPerChunk = 100;
// Larger sizes leave elementBytes_ at 0, so that Take sends their requests down the odd-size path.
constexpr std::size_t kMaxElementBytes = UINT16_MAX - 1;

constinit NOXMABVYXNewMetaBloc* descriptorPool = nullptr;

constinit struct {
  char text[32768] = {};
  std::size_t used = 0;
} nameTable;

/// A lasting copy of `name`; null when statistics are off or the table is full.
const char* KeepName(const char* name) {
  if (name == nullptr || !memorySettings.Has(MemoryFlag::kKeepStatistics)) return nullptr;
  const std::size_t size = std::strlen(name) + 1;
  // The size includes the final zero: with 8 bytes left, a name of 7 characters fits and one of 8
  // does not.
  if (size > sizeof nameTable.text - nameTable.used) return nullptr;
  char* copy = nameTable.text + std::exchange(nameTable.used, nameTable.used + size);
  return static_cast<const char*>(std::memcpy(copy, name, size));
}

}  // namespace

NOXMABVYXNewMetaBloc::NOXMABVYXNewMetaBloc(const char* className, std::size_t bytes, int blocksPerChunk,
                                           NOXMABVYXNewMetaBloc** handle, NOXMABVYXemoryPOOL& pool)
    : pool_(&pool),
      elementWords_(static_cast<std::uint32_t>(std::clamp<std::size_t>(WordsFor(bytes), 1, UINT32_MAX))),
      className_(KeepName(className)),
      handle_(handle) {
  if (pool.Type() != PoolType::kPages) {
    store_ = BlockStore::Make(pool, elementWords_, blocksPerChunk).release();
  } else if (elementWords_ <= Page::kWords) {
    pages_ = &pool.SizeRecordFor(elementWords_);
  } else {
    state_ = State::kTooBigForPage;
  }
  if (state_ == State::kNormal && bytes <= kMaxElementBytes) elementBytes_ = static_cast<std::uint16_t>(bytes);
  next_ = std::exchange(pool.classPools_, this);
  *handle = this;
}

// Clearing the handle makes the class's next Allocate build a new descriptor. next_ is lost too,
// so whoever walks the pool's list must read it beforehand. The size record is only let go, since
// other classes may use it.
void NOXMABVYXNewMetaBloc::Reset() {
  if (handle_ != nullptr) *std::exchange(handle_, nullptr) = nullptr;
  delete std::exchange(store_, nullptr);
  state_ = State::kReset;
  pages_ = nullptr;
  pool_ = nullptr;
  next_ = nullptr;
  className_ = nullptr;
}

[[gnu::noinline]] void NOXMABVYXNewMetaBloc::Create(NOXMABVYXNewMetaBloc** handle, std::size_t bytes,
                                                    int blocksPerChunk, const char* className, PoolTag tag,
                                                    NOXMABVYXemoryPOOL* pool) {
  Require(!InitializedMemorySettings().Has(MemoryFlag::kTornDown));
  const HeldLock lock(NOXMABVYXGetGlobalLock());
  // Another thread may have made the descriptor while this one waited for the lock.
  if (*handle != nullptr) return;
  if (pool == nullptr) pool = NOXMABVYXFindOrCreatePool(tag);
  void* place = descriptorPool->Take(sizeof(NOXMABVYXNewMetaBloc));
  // The constructor stores the new descriptor in the handle. Without a place the handle stays
  // null, and so Allocate answers null.
  if (place != nullptr) new (place) NOXMABVYXNewMetaBloc(className, bytes, blocksPerChunk, handle, *pool);
}

void NOXMABVYXNewMetaBloc::CreateDescriptorPool(NOXMABVYXemoryPOOL& pool) {
  descriptorPool = new NOXMABVYXNewMetaBloc(kDescriptorClassName, sizeof(NOXMABVYXNewMetaBloc), kDescriptorsPerChunk,
                                            &descriptorPool, pool);
}

void NOXMABVYXNewMetaBloc::DestroyDescriptorPool() {
  // Reset clears descriptorPool through the handle, so the pointer is held here first and deleted
  // on return.
  const std::unique_ptr<NOXMABVYXNewMetaBloc> descriptor(descriptorPool);
  descriptor->Reset();
}

void NOXMABVYXNewMetaBloc::Destroy() {
  if (this == descriptorPool) return;
  Reset();
  Free(&descriptorPool, this);
}

void* NOXMABVYXNewMetaBloc::Allocate(NOXMABVYXNewMetaBloc** handle, std::size_t bytes, int blocksPerChunk,
                                     const char* className, PoolTag tag, NOXMABVYXemoryPOOL* pool) {
  if (*handle == nullptr) [[unlikely]] {
    Create(handle, bytes, blocksPerChunk, className, tag, pool);
    if (*handle == nullptr) return nullptr;
  }
  return (*handle)->Take(bytes);
}

void NOXMABVYXNewMetaBloc::Free(NOXMABVYXNewMetaBloc** handle, void* block) {
  if (block != nullptr && *handle != nullptr && (*handle)->pool_ != nullptr) (*handle)->Give(block);
}

inline void* NOXMABVYXNewMetaBloc::Take(std::size_t bytes) {
  // A request for 0 bytes would equal the elementBytes_ of a class whose blocks are all odd, hence
  // the second test.
  if (bytes != elementBytes_ || bytes == 0) [[unlikely]]
    return pool_->AllocateOdd(this, bytes);

  const HeldLock lock(GetClassLock(pages_ != nullptr ? pages_->lock : store_->lock));
  void* block = pages_ != nullptr ? pages_->Take(elementWords_, *pool_) : store_->Take();
  if (block == nullptr) [[unlikely]]
    return nullptr;
  ++allocations_;
  if (store_ != nullptr && memorySettings.Has(MemoryFlag::kReportBlocks)) [[unlikely]] {
    CallInstrumentation(&NOXMABMathODT::OnBlockAllocated, *pool_, block, *this);
  }
  return block;
}

inline void NOXMABVYXNewMetaBloc::Give(void* block) {
  // No size comes with the block, so once odd blocks are possible the pool is asked first. FreeOdd
  // answers true if it has dealt with the block.
  if (state_ != State::kNormal && pool_->FreeOdd(this, block)) [[unlikely]]
    return;

  const HeldLock lock(GetClassLock(pages_ != nullptr ? pages_->lock : store_->lock));
  // The peak is brought up to date just before the count falls, which spares Take the work. With 5
  // allocations and 2 releases, 3 is noted before the live count drops to 2.
  peakLive_ = PeakLiveBlocks();
  ++releases_;
  if (pages_ != nullptr) [[likely]]
    return pages_->Give(block, elementWords_, *pool_);
  if (memorySettings.Has(MemoryFlag::kReportBlocks)) {
    CallInstrumentation(&NOXMABMathODT::OnBlockReleased, *pool_, block, *this);
  }
  store_->Give(block);
}

void NOXMABVYXNewMetaBloc::ReleaseAll() {
  if (pages_ != nullptr) pages_->Clear();
  if (store_ != nullptr) store_->ReleaseAll();
  // Must precede the next line, which makes the live count 0 and would hide the peak.
  peakLive_ = PeakLiveBlocks();
  releases_ = allocations_;
}

void NOXMABVYXNewMetaBloc::ReleaseUnused() {
  if (store_ != nullptr) store_->ReleaseUnused(LiveBlocks());
}

std::uint32_t NOXMABVYXCheckBlock(const void* block, const NOXMABVYXNewMetaBloc& classPool) {
  if (!memorySettings.Has(MemoryFlag::kCheckBlocks) && !NOXMABVYXHasSettingsService()) return 0;
  const NOXMABVYXemoryPOOL* pool = classPool.Pool();
  Require(block != nullptr && pool != nullptr);
  if (pool->Type() == PoolType::kPages) {
    // The region comes first: if it has gone back to the system, the block must not be read.
    const PageLocation location = NOXMABVYXPageAllocator::FindRegion(*pool, block);
    Require(location.region != nullptr && location.elementWords == classPool.ElementWords());
  }
  if (pool->Type() != PoolType::kSingleBlocks) Require(!FreeBlock::IsMarked(block));
  return static_cast<std::uint32_t>(pool->Type());
}
