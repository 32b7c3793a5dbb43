// An instrumentation library for the pool allocator's tests: it shifts every block by 32 bytes and counts the calls
// of each hook. The tests read the counts through `HookCounts`.

#include <cstdint>

#include "system/pool_allocator/instrumentation_hooks.h"

namespace {

// The type is local to this file, so code elsewhere needs a matching declaration to read it; the
// order and types of the fields are part of that agreement.
struct Counts {
  int getDelta, malloc, free, mallocFailure, invalidPtr, poolCreation, subPoolCreation, poolFlush, subPoolFlushed;
  std::uint64_t lastFreeBytes;
  const char* lastPoolName;
};

// Static storage starts at zero with a null name. No hook resets it, so counts add up over the
// life of the loaded library.
Counts counts;

}  // namespace

extern "C" {

// C linkage and default visibility let the function be found by its plain name. The pointer is
// writable, so a caller can also clear the counts.
[[gnu::visibility("default")]] Counts* HookCounts() { return &counts; }

[[gnu::visibility("default")]] int MABGetDelta(std::uint64_t, std::uint64_t, std::uint64_t, std::int32_t) {
  ++counts.getDelta;
  // The same shift is returned whatever the arguments.
  return 32;
}

[[gnu::visibility("default")]] void MABSignalMalloc(void*, std::uint64_t, std::uint64_t, std::uint64_t, std::int32_t) {
  ++counts.malloc;
}

[[gnu::visibility("default")]] void MABSignalFree(void*, void*, std::uint64_t bytes) {
  ++counts.free;
  counts.lastFreeBytes = bytes;
}

[[gnu::visibility("default")]] void MABSignalMallocFailure(void*, std::uint64_t, std::uint64_t, std::uint64_t,
                                                           std::int32_t) {
  ++counts.mallocFailure;
}

[[gnu::visibility("default")]] void MABSignalInvalidPtr(void*, std::int64_t, std::uint64_t, std::uint64_t,
                                                        const char*) {
  ++counts.invalidPtr;
}

[[gnu::visibility("default")]] void MABSignalPoolCreation(void*, std::uint64_t, std::uint32_t, const char* name, void*,
                                                          std::uint64_t) {
  ++counts.poolCreation;
  // Keeps the caller's pointer, not a copy, so the name is readable only while the caller's string
  // lives.
  counts.lastPoolName = name;
}

[[gnu::visibility("default")]] void MABSignalSubPoolCreation(void*, void*, std::uint64_t, std::uint64_t, void*,
                                                             std::uint64_t) {
  ++counts.subPoolCreation;
}

[[gnu::visibility("default")]] void MABSignalPoolFlush(void*, std::uint32_t) { ++counts.poolFlush; }

[[gnu::visibility("default")]] void MABSignalSubPoolFlushed(void*, void*, std::uint64_t, std::uint64_t, void*,
                                                            std::uint64_t) {
  ++counts.subPoolFlushed;
}
}
