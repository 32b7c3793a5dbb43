/*
 * Keeps the registered pools in a list linked through their own `registryNext`, newest first, so
 * registering one allocates nothing.
 */
#include <mutex>

#include "system/pool_allocator/memory_pool.h"

namespace {

constinit std::mutex registryLock;
constinit NOXMABMemoryPool* newest = nullptr;

}  // namespace

void PoolRegistry::Add(NOXMABMemoryPool& pool) {
  const std::lock_guard guard(registryLock);
  pool.registryNext = newest;
  newest = &pool;
}

// Follows the links themselves rather than the pools, so the newest pool needs no special case. An
// unregistered pool changes no other link.
void PoolRegistry::Remove(NOXMABMemoryPool& pool) {
  const std::lock_guard guard(registryLock);
  NOXMABMemoryPool** link = &newest;
  while (*link != nullptr && *link != &pool) link = &(*link)->registryNext;
  if (*link != nullptr) *link = pool.registryNext;
  pool.registryNext = nullptr;
}

// The lock is held throughout and is not recursive, so `visit` must not call back into the
// registry.
void PoolRegistry::ForEach(const std::function<void(NOXMABMemoryPool& pool)>& visit) {
  const std::lock_guard guard(registryLock);
  for (NOXMABMemoryPool* pool = newest; pool != nullptr; pool = pool->registryNext) visit(*pool);
}

// Callers act on the result with the lock released.
std::vector<NOXMABMemoryPool*> PoolRegistry::Select(const std::function<bool(NOXMABMemoryPool& pool)>& select) {
  std::vector<NOXMABMemoryPool*> selected;
  ForEach([&](NOXMABMemoryPool& pool) {
    if (select(pool)) selected.push_back(&pool);
  });
  return selected;
}
