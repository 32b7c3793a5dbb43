/*
 * Serves the replaced `operator new` from `malloc` through one shared counter, so that every form
 * of `operator delete` here can hand its block to `free`.
 */
#include "tests/faults/failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {

// Constant initialisation makes both ready before any global's constructor can allocate.
constinit std::int64_t counted = 0;
constinit std::int64_t failAt = 0;

void* Take(std::size_t bytes) noexcept {
  // The count rises before the comparison, so it never equals a `failAt` of 0. With 3, two
  // requests succeed, the third fails but is counted, and the fourth succeeds.
  if (++counted == failAt) return nullptr;
  // `malloc(0)` may return null, which would pass for a failure.
  return std::malloc(bytes != 0 ? bytes : 1);
}

void* TakeOrThrow(std::size_t bytes) {
  void* block = Take(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void FailAllocation(std::int64_t at) {
  counted = 0;
  failAt = at;
}

std::int64_t CountedAllocations() { return counted; }

void* operator new(std::size_t bytes) { return TakeOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return TakeOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Take(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Take(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
