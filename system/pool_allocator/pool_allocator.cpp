#include "system/pool_allocator/pool_allocator.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "system/platform/dynamic_library.h"
#include "system/platform/environment.h"
#include "system/pool_allocator/default_pool.h"
#include "system/pool_allocator/instrumentation_hooks.h"
#include "system/pool_allocator/paged_pool.h"

namespace {

constexpr std::uint64_t kHeaderBytes = sizeof(PoolBlockHeader);
constexpr std::uint64_t kLargestRequest = UINT64_MAX / 4;
constexpr std::size_t kHookNameBytes = 64;
/// The fast pools of 8 to 80 bytes sit at size / 8; the 128-byte pool after them.
constexpr std::size_t kFastSlots = 16;
constexpr std::size_t k128ByteSlot = 11;
constexpr std::size_t kGeneralFastSlot = 15;

enum class Mode { kPending, kInUse, kOff, kBypass };

/// The process-wide state of the pool allocator, gathered in one place.
struct AllocatorState {
  Mode mode = Mode::kPending;
  bool instrumented = false;
  bool hooksResolved = false;
  AllocatorHooks hooks;
  char hookLibrary[kHookNameBytes] = {};
  NOXMABMemoryPool* permanent = nullptr;
  std::array<NOXMABMemoryPool*, kFastSlots> fast = {};
  NOXMABMemoryPool* threaded = nullptr;
  std::once_flag threadedOnce;
};

constinit AllocatorState state;

constexpr std::uint64_t RoundUp8(std::uint64_t bytes) { return (bytes + 7) & ~std::uint64_t{7}; }

bool PoolsOff() { return state.mode == Mode::kOff || state.mode == Mode::kBypass; }

template <class Hook>
void Resolve(Hook& hook, const char* name) {
  hook = reinterpret_cast<Hook>(LoadLibrarySymbol(state.hookLibrary, name).symbol);
}

/// A standard pool, made on first use.
NOXMABMemoryPool* Standard(NOXMABMemoryPool*& slot, std::uint64_t bytes, std::uint32_t flags, const char* name) {
  if (slot == nullptr) slot = NOXMABDefaultMemoryPool::Create(bytes, flags, name);
  return slot;
}

NOXMABMemoryPool* FastPool(std::uint64_t rounded) {
  constexpr std::uint64_t kFastBytes = 0x40000;
  if (rounded >= 8 && rounded <= 80) {
    return Standard(state.fast[rounded / 8], kFastBytes, kSingleSize | kVolatile, "FastSglAllocs");
  }
  if (rounded == 128) return Standard(state.fast[k128ByteSlot], kFastBytes, kSingleSize | kVolatile, "FastSglAllocs");
  return Standard(state.fast[kGeneralFastSlot], kFastBytes, kVolatile, "FastAllocs");
}

NOXMABMemoryPool* PermanentPool(const char* name = "Default") {
  constexpr std::uint64_t kPermanentBytes = 0x200000;
  return Standard(state.permanent, kPermanentBytes, kGuidedSearch, name);
}

NOXMABMemoryPool* ThreadedPool() {
  constexpr std::uint64_t kThreadedBytes = 0x80000;
  // Threads may ask for it first at the same time.
  std::call_once(state.threadedOnce,
                 [] { state.threaded = NOXMABDefaultMemoryPool::Create(kThreadedBytes, kLockedPool, "Default"); });
  return state.threaded;
}

void* AllocateHeaderOnly(std::uint64_t bytes) {
  if (bytes > kLargestRequest) return nullptr;
  auto* header = static_cast<PoolBlockHeader*>(std::malloc(bytes + kHeaderBytes));
  if (header == nullptr) return nullptr;
  *header = {PoolBlockHeader::kAllocatedBit, bytes + kHeaderBytes};
  return header->Data();
}

TAVIK_READS_NESTED_SUB_POOLS NOXMABMemoryPool* PoolOf(std::uintptr_t owner) {
  return reinterpret_cast<NOXMABSubPool*>(owner)->owner;
}

TAVIK_READS_NESTED_SUB_POOLS void* AllocateByMethod(std::uint64_t bytes, std::uint64_t method, std::uint64_t third,
                                                    std::uint64_t reserve, std::uint64_t extra) {
  if (method > 16 && method != kThreaded) {
    return reinterpret_cast<NOXMABMemoryPool*>(method)->Allocate(bytes + extra, reserve);
  }
  NOXMABMemoryPool* pool = nullptr;
  switch (method) {
    case kHeaderOnly:
      return AllocateHeaderOnly(bytes + extra);
    case kPermanent:
      pool = PermanentPool();
      break;
    case kGivenPool:
      pool = reinterpret_cast<NOXMABMemoryPool*>(third);
      break;
    case kFast:
      pool = FastPool(reserve + RoundUp8(bytes));
      break;
    case kNear: {
      void* neighbour = reinterpret_cast<char*>(third) - extra;
      const std::uintptr_t owner = NOXMABSysPoolAllocator::PoolFromAddress(neighbour);
      if (owner == 0 || owner == NOXMABSysPoolAllocator::kNoOwner) return nullptr;
      return PoolOf(owner)->AllocateNear(bytes + extra, neighbour, reinterpret_cast<NOXMABSubPool*>(owner));
    }
    case kThreaded:
      pool = ThreadedPool();
      break;
    default:
      return nullptr;
  }
  return pool != nullptr ? pool->Allocate(bytes + extra, reserve) : nullptr;
}

void Destroy(NOXMABMemoryPool*& slot) {
  if (slot != nullptr) slot->Flush(1);
  slot = nullptr;
}

}  // namespace

const AllocatorHooks* ActiveHooks() { return state.instrumented ? &state.hooks : nullptr; }

void NOXMABSysPoolAllocator::LoadHooks(const char* libraryName) {
  if (libraryName != nullptr) {
    std::strncpy(state.hookLibrary, libraryName, kHookNameBytes - 1);
    state.hookLibrary[kHookNameBytes - 1] = '\0';
  }
  if (state.hooksResolved) return;
  state.hooksResolved = true;
  AllocatorHooks& hooks = state.hooks;
  Resolve(hooks.getDelta, kHookNames[0]);
  Resolve(hooks.signalMalloc, kHookNames[1]);
  Resolve(hooks.signalFree, kHookNames[2]);
  Resolve(hooks.signalMallocFailure, kHookNames[3]);
  Resolve(hooks.signalInvalidPtr, kHookNames[4]);
  Resolve(hooks.signalPoolCreation, kHookNames[5]);
  Resolve(hooks.signalSubPoolCreation, kHookNames[6]);
  Resolve(hooks.signalPoolFlush, kHookNames[7]);
  Resolve(hooks.signalSubPoolFlushed, kHookNames[8]);
}

void NOXMABSysPoolAllocator::ReadSettings() {
  const char* setting = ReadEnvironment("MABSysPoolAllocator");
  const bool replay = ReadEnvironment("ReplayPurify") != nullptr;
  const char* hookLibrary = ReadEnvironment("MABSysAllocatorInstrum");
  state.instrumented = hookLibrary != nullptr;
  if (state.instrumented) LoadHooks(hookLibrary);
  bool valid = setting != nullptr;
  Mode mode = Mode::kInUse;
  if (setting == nullptr) {
  } else if (std::strcmp(setting, "ON") == 0) {
    std::fputs("! FORCED ACTIVATION FOR MABSysAllocators\n", stderr);
  } else if (std::strcmp(setting, "OFF") == 0 || std::strcmp(setting, "CANCELED") == 0) {
    std::fputs("! FORCED INACTIVATION FOR MABSysAllocators\n", stderr);
    mode = std::strcmp(setting, "OFF") == 0 ? Mode::kOff : Mode::kBypass;
  } else {
    std::fputs("Invalid value for MABSysPoolAllocator\nValid values are ON , OFF or CANCELED", stderr);
    valid = false;
  }
  if (replay && (!valid || mode == Mode::kInUse)) {
    if (!valid) mode = Mode::kBypass;
    std::atexit(ReleaseAll);
  }
  state.mode = mode;
}

void NOXMABSysPoolAllocator::EnsureSettings() {
  static std::once_flag once;
  std::call_once(once, ReadSettings);
}

int NOXMABSysPoolAllocator::ArePoolsActive() {
  EnsureSettings();
  return PoolsOff() ? 0 : -1;
}

NOXMABMemoryPool* NOXMABSysPoolAllocator::CreatePool(std::uint32_t flags, std::uint64_t bytes, const char* name) {
  EnsureSettings();
  if ((flags & kPagedPool) != 0) return NOXMABSysPagedMemoryPool::Create(flags, name);
  return NOXMABDefaultMemoryPool::Create(bytes, flags, name);
}

int NOXMABSysPoolAllocator::DeletePool(NOXMABMemoryPool* pool, std::uint32_t mode) {
  return pool != nullptr ? pool->Flush(mode) : -1;
}

void* NOXMABSysPoolAllocator::Allocate(std::uint64_t bytes, std::uint64_t method, std::uint64_t third,
                                       std::int32_t fourth) {
  EnsureSettings();
  // The bypass covers a given pool too, since its release cannot tell.
  if (state.mode == Mode::kBypass) return std::malloc(bytes);
  if (PoolsOff() && method != kGivenPool) method = kHeaderOnly;
  const AllocatorHooks* hooks = ActiveHooks();
  const std::uint64_t extra = hooks != nullptr && hooks->getDelta != nullptr
                                  ? static_cast<std::uint64_t>(hooks->getDelta(bytes, method, third, fourth))
                                  : 0;
  const std::uint64_t reserve = third == kReserveFollows && fourth > 0 ? static_cast<std::uint64_t>(fourth) : 0;
  void* block = bytes <= kLargestRequest && extra <= kLargestRequest
                    ? AllocateByMethod(bytes, method, third, reserve, extra)
                    : nullptr;
  if (block == nullptr) {
    Signal(&AllocatorHooks::signalMallocFailure, static_cast<void*>(nullptr), bytes, method, third, fourth);
    return nullptr;
  }
  Signal(&AllocatorHooks::signalMalloc, block, bytes, method, third, fourth);
  return static_cast<char*>(block) + extra;
}

void* NOXMABSysPoolAllocator::Allocate(std::uint64_t bytes, std::uint64_t method, std::uint64_t third,
                                       std::int32_t fourth, std::uint64_t) {
  return Allocate(bytes, method, third, fourth);
}

TAVIK_READS_NESTED_SUB_POOLS void NOXMABSysPoolAllocator::Free(void* block, NOXMABMemoryPool* pool,
                                                               std::uint32_t flags) {
  EnsureSettings();
  if (state.mode == Mode::kBypass) {
    std::free(block);
    return;
  }
  if (block == nullptr) return;
  const AllocatorHooks* hooks = ActiveHooks();
  if (hooks != nullptr && hooks->getDelta != nullptr) {
    block = static_cast<char*>(block) -
            hooks->getDelta(static_cast<std::uint64_t>(-1), 0, reinterpret_cast<std::uint64_t>(block), 0);
  }
  // With the pools off, blocks of every method but a given pool were made behind a bare header.
  const bool madeHeaderOnly =
      PoolsOff() && (flags & kPagedPool) == 0 && PoolBlockHeader::Of(block)->first == PoolBlockHeader::kAllocatedBit;
  if (madeHeaderOnly) pool = nullptr;
  std::uintptr_t owner = reinterpret_cast<std::uintptr_t>(pool);
  if (owner == 0)
    owner = (flags & kPagedPool) != 0 ? NOXMABSysPagedMemoryPool::PageOwnerOf(block) : PoolFromAddress(block);
  if (owner == kNoOwner) {
    Signal(&AllocatorHooks::signalInvalidPtr, block, std::int64_t{-1}, std::uint64_t{kNoOwner}, std::uint64_t{0},
           "SpeDel");
    return;
  }
  if (owner == 0) {
    PoolBlockHeader* header = PoolBlockHeader::Of(block);
    Signal(&AllocatorHooks::signalFree, block, static_cast<void*>(nullptr), header->bytes);
    std::free(header);
    return;
  }
  auto* subPool = reinterpret_cast<NOXMABSubPool*>(owner);
  NOXMABMemoryPool* ownerPool = subPool->owner;
  Signal(&AllocatorHooks::signalFree, block, static_cast<void*>(subPool), ownerPool->GetBlockSize(block));
  ownerPool->Free(block, subPool != ownerPool ? subPool : nullptr);
}

std::uintptr_t NOXMABSysPoolAllocator::PoolFromAddress(const void* block) {
  if (block == nullptr) return 0;
  const std::uintptr_t first = PoolBlockHeader::Of(const_cast<void*>(block))->first;
  if (first == 0) {
    Signal(&AllocatorHooks::signalInvalidPtr, const_cast<void*>(block), std::int64_t{-1}, std::uint64_t{kNoOwner},
           std::uint64_t{0}, "PoolFromAddr");
    return kNoOwner;
  }
  return first & ~std::uintptr_t{3};
}

std::uintptr_t NOXMABSysPoolAllocator::SubPoolFromAddress(const void* block) { return PoolFromAddress(block); }

std::uintptr_t NOXMABSysPoolAllocator::FirstWordOf(const void* block) {
  return PoolBlockHeader::Of(const_cast<void*>(block))->first;
}

NOXMABSysPageTrailer* NOXMABSysPoolAllocator::PageTrailerOf(const void* address) {
  return NOXMABSysPageTrailer::Of(address);
}

std::uintptr_t NOXMABSysPoolAllocator::PageOwnerOf(const void* address) {
  return NOXMABSysPagedMemoryPool::PageOwnerOf(address);
}

void NOXMABSysPoolAllocator::ReleaseRaw(void* memory) {
  if (memory != nullptr) std::free(memory);
}

void NOXMABSysPoolAllocator::Print(std::FILE* stream, const char* text) {
  if (stream != nullptr) std::fputs(text, stream);
}

NOXMABMemoryPool* NOXMABSysPoolAllocator::OwnerPoolOf(const void* block) {
  const std::uintptr_t owner = PoolFromAddress(block);
  return owner != 0 && owner != kNoOwner ? PoolOf(owner) : nullptr;
}

void NOXMABSysPoolAllocator::DumpStatistics(std::uintptr_t selector, std::FILE* stream, NOXMABPoolStatistics* record,
                                            std::uint32_t flags) {
  switch (selector) {
    case 0:
      PoolRegistry::ForEach([&](NOXMABMemoryPool& pool) { pool.Dump(stream, record, 0); });
      break;
    case kPermanent:
      PermanentPool("PermAllocs")->Dump(stream, record, flags);
      break;
    case kFast:
      for (std::size_t slot = 1; slot <= 10; ++slot) {
        if (state.fast[slot] != nullptr) state.fast[slot]->Dump(stream, record, flags);
      }
      break;
    case kThreaded:
      if (state.threaded != nullptr) state.threaded->Dump(stream, record, flags);
      break;
    default:
      reinterpret_cast<NOXMABMemoryPool*>(selector)->Dump(stream, record, flags);
  }
}

int NOXMABSysPoolAllocator::GetFreeSizes(std::uintptr_t selector, std::uint64_t* totalFree,
                                         std::uint64_t* largestFree) {
  if (selector == 0) return 0;
  NOXMABPoolStatistics record{};
  DumpStatistics(selector, nullptr, &record, 0);
  if (totalFree != nullptr) *totalFree = record.freeBytes;
  if (largestFree != nullptr) *largestFree = record.largestFree;
  return -1;
}

void NOXMABSysPoolAllocator::ReleaseAll() {
  Destroy(state.permanent);
  for (NOXMABMemoryPool*& slot : state.fast) Destroy(slot);
  for (NOXMABMemoryPool* pool :
       PoolRegistry::Select([](NOXMABMemoryPool& pool) { return (pool.flags & kPagedPool) != 0; })) {
    pool->Flush(5);
  }
  NOXMABSysPageAllocator::ReleaseShared();
}

void* NOXMABSysPoolAllocator::LoadSymbol(const char* name, const char* symbol, const char* directory) {
  return LoadLibrarySymbol(name, symbol, directory).symbol;
}

const char* NOXMABSysPoolAllocator::HookLibraryName() { return state.hookLibrary; }

std::uint64_t NOXMABSysPoolAllocator::RawSize(std::uint64_t bytes, int mode) {
  constexpr std::uint64_t kSmallest = 32768, kStep = 1024;
  if (mode != 1) return bytes;
  return bytes < kSmallest ? kSmallest : bytes / kStep * kStep;
}

void* NOXMABSysPoolAllocator::AllocateRaw(std::uint64_t bytes, int mode) {
  if (bytes > kLargestRequest) return nullptr;
  return std::malloc(RawSize(bytes, mode));
}

void NOXMABSysPoolAllocator::FatalError(const char* message, int) {
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  // A debugger stops on the abort as well; without one a trap would end the process before it.
  std::abort();
}
