/*
 * Sums what the pools hold and what they use, walking the pool directory from the newest pool.
 */
#include "system/memory/diagnostics/statistics.h"

#include "system/memory/pool/named_pool.h"
#include "system/memory/pool/page_allocator.h"

// Adds to `totals` without clearing it. In a pool without pages, the words in use count as
// obtained as well.
void NOXMABVYXComputePoolTotals(const NOXMABVYXemoryPOOL& pool, PoolTotals& totals) {
  totals.usedBytes += pool.WordsInUse() * kWordBytes;
  if (pool.Type() != PoolType::kPages) totals.obtainedBytes += pool.WordsInUse() * kWordBytes;
  for (const NOXMABVYXPageAllocator* region : pool.Regions()) totals.obtainedBytes += region->Bytes();
}

PoolTotals NOXMABVYXGetPoolTotals() {
  PoolTotals totals;
  for (const NOXMABVYXemoryPOOL* pool = poolDirectory.newest; pool != nullptr; pool = pool->Next()) {
    NOXMABVYXComputePoolTotals(*pool, totals);
  }
  return totals;
}
