#pragma once

#include <cstdint>
#include <cstdio>

#include "system/pool_allocator/memory_pool.h"

struct NOXMABSysPageTrailer;

/// Allocation methods of `NOXMABSysPoolAllocator::Allocate`. Any value above 16 other than `kThreaded` is a pool.
enum AllocationMethod : std::uint64_t {
  kHeaderOnly = 0,  ///< The C run time, behind a 16-byte header.
  kPermanent = 1,
  kGivenPool = 2,  ///< The pool given as the third argument.
  kFast = 4,       ///< A fast pool chosen by the rounded size.
  kNear = 8,       ///< Near the block given as the third argument, in its pool.
  kThreaded = 32,  ///< A locked pool that threads may share.
};

/// The value of the third argument that makes the fourth a reserve.
inline constexpr std::uint64_t kReserveFollows = 16;

/// The pool allocator: a family of pools behind one allocate and free pair. It reads its settings from the
/// environment once, before its first pool or allocation:
///
/// - "MABSysPoolAllocator": "ON" keeps the pools in use, "OFF" turns them off (every method but 2 becomes 0), and
///   "CANCELED" also bypasses them: blocks then come straight from the C run time with no header.
/// - "ReplayPurify": releases everything at exit; without a valid pool setting it turns the pools off and bypasses
/// them.
/// - "MABSysAllocatorInstrum": names an instrumentation library, loaded as that name followed by ".dll" through the
///   system's library search (or from an absolute path); its hooks see every allocation and release.
///
/// It takes no lock: the first calls must come from one thread. Only the threaded pool may be shared.
class NOXMABSysPoolAllocator {
 public:
  /// The owner that a block answers when it was never handed out here.
  static constexpr std::uintptr_t kNoOwner = 0xFF00;

  /// Flag `kPagedPool` makes a paged pool (`bytes` unused), others a default pool. Null without memory.
  static NOXMABMemoryPool* CreatePool(std::uint32_t flags, std::uint64_t bytes, const char* name);
  /// The pool's `Flush(mode)`; -1 for null.
  static int DeletePool(NOXMABMemoryPool* pool, std::uint32_t mode);
  /// Null when there is no memory, for an unknown method, for a request so large that its header would not fit, or
  /// for a neighbour that was never handed out.
  static void* Allocate(std::uint64_t bytes, std::uint64_t method, std::uint64_t third = 0, std::int32_t fourth = 0);
  /// The same as the four-argument form; `unused` is ignored.
  static void* Allocate(std::uint64_t bytes, std::uint64_t method, std::uint64_t third, std::int32_t fourth,
                        std::uint64_t unused);
  /// `pool`, when given, is the owner; `kPagedPool` in `flags` says the block lies in a paged pool's page.
  static void Free(void* block, NOXMABMemoryPool* pool = nullptr, std::uint32_t flags = 0);
  /// The sub-pool (or page owner) of a block; 0 for null or a header-only block; `kNoOwner` for a block never handed
  /// out here.
  static std::uintptr_t PoolFromAddress(const void* block);
  /// The same as `PoolFromAddress`.
  static std::uintptr_t SubPoolFromAddress(const void* block);
  /// The pool that owns a block; null for null, a header-only block or a block never handed out here.
  static NOXMABMemoryPool* OwnerPoolOf(const void* block);
  /// Selector 0: every pool; 1: the permanent pool; 4: the small fast pools; 32: the threaded pool; else a pool.
  static void DumpStatistics(std::uintptr_t selector, std::FILE* stream, NOXMABPoolStatistics* record,
                             std::uint32_t flags);
  /// 0 for a null selector, else -1 with the figures.
  static int GetFreeSizes(std::uintptr_t selector, std::uint64_t* totalFree, std::uint64_t* largestFree);
  static int ArePoolsActive();
  static void EnsureSettings();
  /// The exit release: destroys the standard pools and the empty paged pools, then the shared page providers.
  static void ReleaseAll();
  /// Keeps at most 63 characters of the name, and resolves the hooks once per process.
  static void LoadHooks(const char* libraryName);

  /// A symbol of the library `name` + ".dll", from `directory` or the system's library search; null when either is
  /// missing. A found symbol keeps its library loaded.
  static void* LoadSymbol(const char* name, const char* symbol, const char* directory = nullptr);
  /// The name of the instrumentation library, at most 63 characters.
  static const char* HookLibraryName();
  /// Mode 1: at least 32,768 bytes, and larger sizes rounded down to 1,024.
  static void* AllocateRaw(std::uint64_t bytes, int mode);
  static std::uint64_t RawSize(std::uint64_t bytes, int mode);
  /// `std::free` of a block of `AllocateRaw`, when not null.
  static void ReleaseRaw(void* memory);
  /// The first word of a block's header: its owner and marks, or 0 for a block never handed out here.
  static std::uintptr_t FirstWordOf(const void* block);
  /// The trailer of the page that holds `address`, and the pool that it names (0 for a null address).
  static NOXMABSysPageTrailer* PageTrailerOf(const void* address);
  static std::uintptr_t PageOwnerOf(const void* address);
  /// Writes `text` when `stream` is not null.
  static void Print(std::FILE* stream, const char* text);
  /// The method that every method but a given pool becomes while the pools are off.
  static constexpr std::uint64_t FallbackMethod() { return kHeaderOnly; }
  /// The largest rounded size that a single-size fast pool serves.
  static constexpr std::uint64_t LargestSingleSizeFastBlock() { return 80; }
  /// Writes the message to standard error and aborts the process.
  [[noreturn]] static void FatalError(const char* message, int code);

 private:
  static void ReadSettings();
};
