/*
 * Finds pools by walking a linked list from the newest one, and passes release and hold requests
 * on to them.
 */
#include "system/memory/pools.h"

#include "system/core/internal_error.h"
#include "system/memory/pool/named_pool.h"

NOXMABVYXemoryPOOL* NOXMABVYXFindPool(PoolTag tag) {
  NOXMABVYXemoryPOOL* pool = poolDirectory.newest;
  while (pool != nullptr && pool->Tag() != tag) pool = pool->Next();
  return pool;
}

NOXMABVYXemoryPOOL* NOXMABVYXFindOrCreatePool(PoolTag tag) {
  Require(!InitializedMemorySettings().Has(MemoryFlag::kTornDown));
  // Search and creation share one hold of the lock, or two threads could both miss the tag and
  // make two pools.
  const HeldLock lock(NOXMABVYXGetGlobalLock());
  NOXMABVYXemoryPOOL* pool = NOXMABVYXFindPool(tag);
  return pool != nullptr ? pool : new NOXMABVYXemoryPOOL(tag);
}

void NOXMABVYXReleasePool(PoolTag tag) {
  if (NOXMABVYXemoryPOOL* pool = NOXMABVYXFindPool(tag)) pool->ReleaseAllBlocks();
}

void NOXMABVYXSetPoolFlag(PoolTag tag, bool hold, bool& found, bool& wasHeld) {
  NOXMABVYXemoryPOOL* pool = NOXMABVYXFindPool(tag);
  found = pool != nullptr;
  wasHeld = !found || pool->SetFlag(hold);
  // Only the change from held to not held gives memory back.
  if (found && wasHeld && !hold) pool->ReleaseUnused();
}

void NOXMABVYXReleaseUnusedAll() {
  for (NOXMABVYXemoryPOOL* pool = poolDirectory.newest; pool != nullptr; pool = pool->Next()) pool->ReleaseUnused();
}
