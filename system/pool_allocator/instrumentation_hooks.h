#pragma once

#include <cstdint>

// The entry points that an instrumentation library of the pool allocator may export, under the names in
// `kHookNames`. Each one that it does not export is skipped; a missing delta counts as 0.
extern "C" {
/// Allocate: (size, method, third, fourth) -> extra bytes in front of the block. Free: (-1, 0, pointer, 0).
using MABGetDeltaHook = int (*)(std::uint64_t size, std::uint64_t method, std::uint64_t third, std::int32_t fourth);
using MABSignalMallocHook = void (*)(void* block, std::uint64_t size, std::uint64_t method, std::uint64_t third,
                                     std::int32_t fourth);
using MABSignalFreeHook = void (*)(void* block, void* owner, std::uint64_t bytes);
using MABSignalMallocFailureHook = void (*)(void* null, std::uint64_t size, std::uint64_t method, std::uint64_t third,
                                            std::int32_t fourth);
using MABSignalInvalidPtrHook = void (*)(void* pointer, std::int64_t minusOne, std::uint64_t where, std::uint64_t what,
                                         const char* context);
using MABSignalPoolCreationHook = void (*)(void* pool, std::uint64_t bytes, std::uint32_t flags, const char* name,
                                           void* firstFree, std::uint64_t freeBytes);
using MABSignalSubPoolHook = void (*)(void* pool, void* subPool, std::uint64_t freeBytes, std::uint64_t zero,
                                      void* firstFree, std::uint64_t usableBytes);
using MABSignalPoolFlushHook = void (*)(void* pool, std::uint32_t mode);
}

struct AllocatorHooks {
  MABGetDeltaHook getDelta = nullptr;
  MABSignalMallocHook signalMalloc = nullptr;
  MABSignalFreeHook signalFree = nullptr;
  MABSignalMallocFailureHook signalMallocFailure = nullptr;
  MABSignalInvalidPtrHook signalInvalidPtr = nullptr;
  MABSignalPoolCreationHook signalPoolCreation = nullptr;
  MABSignalSubPoolHook signalSubPoolCreation = nullptr;
  MABSignalPoolFlushHook signalPoolFlush = nullptr;
  MABSignalSubPoolHook signalSubPoolFlushed = nullptr;
};

inline constexpr const char* kHookNames[] = {"MABGetDelta",
                                             "MABSignalMalloc",
                                             "MABSignalFree",
                                             "MABSignalMallocFailure",
                                             "MABSignalInvalidPtr",
                                             "MABSignalPoolCreation",
                                             "MABSignalSubPoolCreation",
                                             "MABSignalPoolFlush",
                                             "MABSignalSubPoolFlushed"};

/// The hooks while instrumentation is on, else null.
const AllocatorHooks* ActiveHooks();

/// Calls a hook when instrumentation is on and the library has it.
template <class Hook, class... Arguments>
void Signal(Hook AllocatorHooks::*hook, Arguments... arguments) {
  const AllocatorHooks* hooks = ActiveHooks();
  if (hooks != nullptr && hooks->*hook != nullptr) (hooks->*hook)(arguments...);
}
