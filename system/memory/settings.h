#pragma once

#include <cstddef>
#include <cstdint>

#include "system/memory/allocator.h"
#include "system/platform/sanitizer.h"

/// How a named pool organises its blocks.
enum class PoolType : std::uint32_t {
  kChunks = 13,        ///< A few blocks to a chunk, and a free list for each class.
  kSingleBlocks = 23,  ///< One run-time block for each object, which a sanitizer can watch.
  kPages = 44,         ///< Pages cut from large regions, shared by the classes of one size.
};

/// The bits of the memory layer's settings word.
enum class MemoryFlag : std::uint32_t {
  kReportBlocks = 0x1,  ///< Tell the instrumentation service of each block of an unpaged pool.
  kKeepStatistics = 0x4,
  kGuardWord = 0x8,  ///< One more word in front of each block of an unpaged pool.
  kCheckBlocks = 0x10,
  kHostMark = 0x20,  ///< Means nothing to the engine.
  kSkipLeakReport = 0x40,
  kTornDown = 0x100,
  kPoolLocksRequested = 0x200,
  kBlockHeaders = 0x800,  ///< Default-kind blocks carry a header, and small ones come from the array pool.
  kMultithread = 0x1000,
  kParallelRun = 0x2000,
  kDumpFileNamed = 0x4000,
  kEndOfRun = 0x10000,
  kProcessExiting = 0x20000,
  kExitOnEitherStage = 0x40000,
  kExitRoutineRan = 0x80000,
  kMeasureBlocks = 0x100000,
};

struct MemorySettings {
  bool Has(MemoryFlag flag) const { return (flags & static_cast<std::uint32_t>(flag)) != 0; }
  void Set(MemoryFlag flag, bool on = true) {
    const auto bit = static_cast<std::uint32_t>(flag);
    flags = on ? flags | bit : flags & ~bit;
  }

  bool initialized = false;
  std::uint32_t flags = static_cast<std::uint32_t>(MemoryFlag::kBlockHeaders);
  AllocationKind defaultKind = AllocationKind::kMalloc;
  AllocationKind chunkKind = AllocationKind::kPrivateHeap;  ///< Where pools get their regions.
  std::size_t chunkBytes = 0x80000;                         ///< The size of a region.
  PoolType poolType = kAddressSanitizer ? PoolType::kSingleBlocks : PoolType::kPages;
};

/// Like all of the memory layer's state it has no destructor: other static objects allocate and free.
inline constinit MemorySettings memorySettings;

/// Brings the memory layer up. Only the first call does anything.
void NOXMABVYXInitializeMemory();

inline MemorySettings& InitializedMemorySettings() {
  if (!memorySettings.initialized) [[unlikely]]
    NOXMABVYXInitializeMemory();
  return memorySettings;
}

inline bool NOXMABVYXIsMultithread() { return InitializedMemorySettings().Has(MemoryFlag::kMultithread); }
inline bool NOXMABVYXIsParallelRun() { return InitializedMemorySettings().Has(MemoryFlag::kParallelRun); }
inline bool NOXMABVYXHasHostMark() { return InitializedMemorySettings().Has(MemoryFlag::kHostMark); }
inline bool NOXMABVYXSkipsLeakReport() { return InitializedMemorySettings().Has(MemoryFlag::kSkipLeakReport); }
inline PoolType NOXMABVYXGetPoolType() { return InitializedMemorySettings().poolType; }

/// The thread pool sets this while it runs jobs: only then do the pools take their locks.
inline void NOXMABVYXSetParallelRun(bool running) {
  InitializedMemorySettings().Set(MemoryFlag::kParallelRun, running);
}

/// A place for a breakpoint: called where a memory check fails without raising an error.
void NOXMABVYXBreakHook();
/// A place for a breakpoint: called where a class pool takes or returns a block of an odd size.
void NOXMABVYXNoOpHook();
/// Raises the internal error, with the memory layer initialised.
[[noreturn]] void NOXMABVYXUnsupported();
