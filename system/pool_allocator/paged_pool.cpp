#include "system/pool_allocator/paged_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "system/pool_allocator/instrumentation_hooks.h"
#include "system/pool_allocator/pool_allocator.h"

namespace {

/// Entries 0 and 1 hold the sizes 2 and 4; the sizes of 8 or more follow from entry 2 at `step_` apart.
constexpr std::uint32_t kFirstLaidOutEntry = 2;
constexpr std::uint32_t kLargestElement = 4040;

}  // namespace

NOXMABSysPagedMemoryPool* NOXMABSysPagedMemoryPool::Create(std::uint32_t flags, const char* name) {
  void* memory = std::malloc(sizeof(NOXMABSysPagedMemoryPool));
  if (memory == nullptr) return nullptr;
  return new (memory) NOXMABSysPagedMemoryPool(flags, name);
}

void NOXMABSysPagedMemoryPool::Destroy(NOXMABSysPagedMemoryPool* pool) {
  pool->~NOXMABSysPagedMemoryPool();
  std::free(pool);
}

NOXMABSysPagedMemoryPool::NOXMABSysPagedMemoryPool(std::uint32_t poolFlags, const char* name) {
  mutex_.Create(false);
  next = nullptr;
  size = free = 0;
  freeList = nullptr;
  owner = this;
  holes = blocks = largestHole = 0;
  flags = poolFlags;
  Provider();
  PoolRegistry::Add(*this);
  NOXMABSysPoolAllocator::EnsureSettings();
  Signal(&AllocatorHooks::signalPoolCreation, static_cast<void*>(this), std::uint64_t{0}, poolFlags, name,
         static_cast<void*>(nullptr), std::uint64_t{0});
}

NOXMABSysPagedMemoryPool::~NOXMABSysPagedMemoryPool() {
  LockIfShared();
  for (std::uint32_t index = 0; table_ != nullptr && index < EntryCount(); ++index) {
    SizeEntry& entry = table_[index];
    if (entry.mainList == nullptr && entry.recycleList == nullptr) continue;
    if ((flags & kFlushable) == 0) NOXMABSysPoolAllocator::FatalError("Delete pool with existing allocation", 0);
    // The private provider goes below, and its regions with it.
  }
  std::free(table_);
  table_ = nullptr;
  delete provider_;
  provider_ = nullptr;
  PoolRegistry::Remove(*this);
  objects_ = 0;
  usedBytes_ = 0;
  UnlockIfShared();
  mutex_.Destroy();
}

void NOXMABSysPagedMemoryPool::LockIfShared() const {
  if ((flags & kLockedPool) != 0) mutex_.Lock();
}

void NOXMABSysPagedMemoryPool::UnlockIfShared() const {
  if ((flags & kLockedPool) != 0) mutex_.Unlock();
}

std::uint32_t NOXMABSysPagedMemoryPool::SizeClass(std::uint64_t bytes) {
  if (bytes > kLargestElement) return 0;
  if (bytes <= 2) return 2;
  if (bytes <= 4) return 4;
  return static_cast<std::uint32_t>((bytes + 7) & ~std::uint64_t{7});
}

NOXMABSysPageAllocator& NOXMABSysPagedMemoryPool::Provider() {
  if (!HasOwnProvider()) return NOXMABSysPageAllocator::Shared((flags & kVolatile) != 0);
  if (provider_ == nullptr) {
    const auto mode =
        (flags & kVolatile) != 0 ? NOXMABSysPageAllocator::kPrivateVolatile : NOXMABSysPageAllocator::kPrivate;
    provider_ = new NOXMABSysPageAllocator(this, mode);
  }
  return *provider_;
}

std::uintptr_t NOXMABSysPagedMemoryPool::PageOwnerOf(const void* address) {
  if (address == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(NOXMABSysPageTrailer::Of(address)->owner);
}

std::uint32_t NOXMABSysPagedMemoryPool::EntryCount() const {
  if (table_ == nullptr) return 0;
  return smallest_ == 0 ? kFirstLaidOutEntry : (largest_ - smallest_) / step_ + kFirstLaidOutEntry + 1;
}

std::uint32_t NOXMABSysPagedMemoryPool::ComputedIndex(std::uint32_t size) const {
  if (size == 2) return 0;
  if (size == 4) return 1;
  return (size - smallest_) / step_ + kFirstLaidOutEntry;
}

int NOXMABSysPagedMemoryPool::IndexOfSize(std::uint32_t size) const {
  if (table_ == nullptr || size == 0) return -1;  // A page given back to its region holds no size.
  if (size > 4 && (smallest_ == 0 || size < smallest_ || size > largest_)) return -1;
  const std::uint32_t index = ComputedIndex(size);
  return index < EntryCount() && table_[index].size == size ? static_cast<int>(index) : -1;
}

int NOXMABSysPagedMemoryPool::ResizeSizesTable(std::uint32_t size) {
  std::vector<SizeEntry> registered;
  for (std::uint32_t index = kFirstLaidOutEntry; index < EntryCount(); ++index) {
    if (table_[index].size != 0) registered.push_back(table_[index]);
  }
  registered.push_back({size, nullptr, nullptr, nullptr});
  std::sort(registered.begin(), registered.end(),
            [](const SizeEntry& a, const SizeEntry& b) { return a.size < b.size; });
  // Every registered size lies at least a step above the one before it, so each gets an entry of its own.
  std::uint32_t step = step_ != 0 ? step_ : size;
  for (std::size_t index = 1; index < registered.size(); ++index) {
    step = std::min(step, registered[index].size - registered[index - 1].size);
  }
  const std::uint32_t smallest = registered.front().size, largest = registered.back().size;
  const std::uint32_t count = (largest - smallest) / step + kFirstLaidOutEntry + 1;
  auto* table = static_cast<SizeEntry*>(std::calloc(count, sizeof(SizeEntry)));
  if (table == nullptr) return -1;
  if (table_ != nullptr) std::copy(table_, table_ + kFirstLaidOutEntry, table);
  for (const SizeEntry& entry : registered) {
    const std::uint32_t index = (entry.size - smallest) / step + kFirstLaidOutEntry;
    if (index < kFirstLaidOutEntry || index >= count)
      NOXMABSysPoolAllocator::FatalError("AccessorsTable inconsistency c1", 0);
    if (table[index].size != 0) NOXMABSysPoolAllocator::FatalError("AccessorsTable inconsistency c2", 0);
    table[index] = entry;
  }
  std::free(table_);
  table_ = table;
  smallest_ = static_cast<std::uint16_t>(smallest);
  largest_ = static_cast<std::uint16_t>(largest);
  step_ = static_cast<std::uint16_t>(step);
  return static_cast<int>(ComputedIndex(size));
}

NOXMABSysPagedMemoryPool::SizeEntry* NOXMABSysPagedMemoryPool::GetSizeEntry(std::uint32_t size) {
  if (table_ == nullptr) {
    table_ = static_cast<SizeEntry*>(std::calloc(kFirstLaidOutEntry, sizeof(SizeEntry)));
    if (table_ == nullptr) return nullptr;
    table_[0].size = 2;
    table_[1].size = 4;
  }
  if (size <= 4) return &table_[ComputedIndex(size)];
  if (smallest_ != 0 && size >= smallest_ && size <= largest_) {
    SizeEntry& entry = table_[ComputedIndex(size)];
    if (entry.size == size) return &entry;
    if (entry.size == 0) {
      entry = {size, nullptr, nullptr, nullptr};
      return &entry;
    }
  }
  // A new bound or a size off the current steps: lay the table out again.
  const int index = ResizeSizesTable(size);
  if (index < 0) return nullptr;
  SizeEntry& entry = table_[index];
  if (entry.size == 0) NOXMABSysPoolAllocator::FatalError("AccessorsTable inconsistency c3", 0);
  if (entry.size != size) NOXMABSysPoolAllocator::FatalError("AccessorsTable inconsistency c4", 0);
  return &entry;
}

void NOXMABSysPagedMemoryPool::Count(std::uint32_t elementBytes, int change) {
  if (change > 0) {
    freeBytes_ -= elementBytes;
    usedBytes_ += elementBytes;
    ++objects_;
  } else {
    freeBytes_ += elementBytes;
    usedBytes_ -= elementBytes;
    --objects_;
  }
}

void NOXMABSysPagedMemoryPool::Link(NOXMABSysPageTrailer*& list, NOXMABSysPageTrailer* after,
                                    NOXMABSysPageTrailer* page) {
  page->previous = after;
  page->next = after != nullptr ? after->next : list;
  if (page->next != nullptr) page->next->previous = page;
  (after != nullptr ? after->next : list) = page;
}

void NOXMABSysPagedMemoryPool::RemovePage(SizeEntry& entry, NOXMABSysPageTrailer* page) {
  NOXMABSysPageTrailer*& list = page->inRecycleList != 0 ? entry.recycleList : entry.mainList;
  (page->previous != nullptr ? page->previous->next : list) = page->next;
  if (page->next != nullptr) page->next->previous = page->previous;
  page->next = page->previous = nullptr;
  page->inRecycleList = 0;
  if (entry.current == page) entry.current = nullptr;
}

void NOXMABSysPagedMemoryPool::PushRecycled(SizeEntry& entry, NOXMABSysPageTrailer* page) {
  RemovePage(entry, page);
  Link(entry.recycleList, nullptr, page);
  page->inRecycleList = 1;
}

void* NOXMABSysPagedMemoryPool::FindFreeObject(SizeEntry& entry) {
  if (entry.current != nullptr) {
    if (void* element = entry.current->PopFree()) return element;
  }
  while (NOXMABSysPageTrailer* page = entry.recycleList) {
    if (void* element = page->PopFree()) return element;
    // A page whose free list ran dry goes back to the main list.
    RemovePage(entry, page);
    Link(entry.mainList, nullptr, page);
  }
  return nullptr;
}

void* NOXMABSysPagedMemoryPool::AllocateOnNewPage(SizeEntry& entry) {
  std::vector<NOXMABSysPageTrailer*> unusable;
  NOXMABSysPageTrailer* page = nullptr;
  PageRefusal refusal = PageRefusal::kNone;
  // Page 0 of a region may have no room left beside the region's header.
  while (page == nullptr) {
    NOXMABSysPageTrailer* taken = Provider().TakePage(entry.size, this, refusal);
    if (taken == nullptr) break;
    if (taken->Capacity() > taken->HeaderSlots()) {
      page = taken;
    } else {
      unusable.push_back(taken);
    }
  }
  for (NOXMABSysPageTrailer* taken : unusable) taken->Region()->ReturnPage(taken);
  if (page == nullptr) return nullptr;
  Link(entry.mainList, entry.current, page);
  entry.current = page;
  void* element = page->BumpAllocate();
  pageBytes_ += kPoolPageBytes;
  freeBytes_ += static_cast<std::uint64_t>(page->Capacity() - page->bump + page->freeCount) * entry.size;
  usedBytes_ += entry.size;
  ++objects_;
  return element;
}

void* NOXMABSysPagedMemoryPool::Allocate(std::uint64_t bytes, std::uint64_t reserve) {
  if (bytes > kLargestElement || reserve > kLargestElement) return nullptr;
  const std::uint32_t elementBytes = SizeClass(bytes + reserve);
  if (elementBytes == 0) return nullptr;
  LockIfShared();
  void* element = nullptr;
  if (SizeEntry* entry = GetSizeEntry(elementBytes)) {
    if (entry->current != nullptr) element = entry->current->BumpAllocate();
    if (element == nullptr) element = FindFreeObject(*entry);
    if (element != nullptr) {
      Count(elementBytes, +1);
    } else {
      element = AllocateOnNewPage(*entry);
    }
  }
  UnlockIfShared();
  return element;
}

void NOXMABSysPagedMemoryPool::Free(void* block, NOXMABSubPool*) {
  if (block == nullptr) return;
  LockIfShared();
  NOXMABSysPageTrailer* page = NOXMABSysPageTrailer::Of(block);
  const std::uint32_t elementBytes = page->elementSize;
  // A page that went back to its region holds no size: the block was freed before, and is left alone.
  const int index = IndexOfSize(elementBytes);
  if (index < 0) {
    UnlockIfShared();
    return;
  }
  SizeEntry& entry = table_[index];
  if (page->PushFree(static_cast<char*>(block)) == NOXMABSysPageTrailer::FreeCheck::kAccepted) {
    Count(elementBytes, -1);
    if (page->IsEmpty()) {
      RemovePage(entry, page);
      pageBytes_ -= kPoolPageBytes;
      freeBytes_ -= static_cast<std::uint64_t>(elementBytes) * (page->Capacity() - page->LiveCount());
      page->Region()->ReturnPage(page);
    } else if (page->freeCount == 1 && page != entry.current) {
      PushRecycled(entry, page);
    }
  }
  UnlockIfShared();
}

int NOXMABSysPagedMemoryPool::ReleaseAllPages() {
  LockIfShared();
  for (std::uint32_t index = 0; index < EntryCount(); ++index) {
    SizeEntry& entry = table_[index];
    for (NOXMABSysPageTrailer* list : {entry.mainList, entry.recycleList}) {
      for (NOXMABSysPageTrailer* page = list; page != nullptr;) {
        NOXMABSysPageTrailer* following = page->next;
        page->next = page->previous = nullptr;
        page->Region()->ReturnPage(page);
        page = following;
      }
    }
    entry.mainList = entry.recycleList = entry.current = nullptr;
  }
  pageBytes_ = freeBytes_ = usedBytes_ = 0;
  objects_ = 0;
  UnlockIfShared();
  return 0;
}

std::uint64_t NOXMABSysPagedMemoryPool::GetBlockSize(const void* block) const {
  return block != nullptr ? NOXMABSysPageTrailer::Of(block)->elementSize : 0;
}

int NOXMABSysPagedMemoryPool::IsEmpty() const {
  return pageBytes_ != 0 && freeBytes_ < pageBytes_ && usedBytes_ != 0 ? 0 : -1;
}

int NOXMABSysPagedMemoryPool::Flush(std::uint32_t mode) {
  Signal(&AllocatorHooks::signalPoolFlush, static_cast<void*>(this), mode);
  if (IsEmpty() == 0) return -1;
  if ((mode & 1) != 0) Destroy(this);
  return 0;
}

int NOXMABSysPagedMemoryPool::Optimize(std::uint32_t) {
  LockIfShared();
  UnlockIfShared();
  return 0;
}

void NOXMABSysPagedMemoryPool::Dump(std::FILE*, NOXMABPoolStatistics* record, std::uint32_t) {
  if (record == nullptr) return;
  LockIfShared();
  *record = {};
  record->flags = flags & kReportedFlags;
  record->totalBytes = pageBytes_;
  record->freeBytes = freeBytes_;
  record->subPoolCount = static_cast<std::uint32_t>(IsEmpty());
  record->largestFree = usedBytes_;
  // An empty pool has no occupation, rather than 0 / 0.
  record->occupation = pageBytes_ != 0 ? static_cast<std::uint32_t>((pageBytes_ - freeBytes_) * 100 / pageBytes_) : 0;
  record->holes = holes;
  record->blocks = objects_;
  UnlockIfShared();
}
