#pragma once

#include "system/memory/pool_tag.h"

class NOXMABVYXemoryPOOL;

/// The pool with this tag, or null.
NOXMABVYXemoryPOOL* NOXMABVYXFindPool(PoolTag tag);
NOXMABVYXemoryPOOL* NOXMABVYXFindOrCreatePool(PoolTag tag);

/// Releases every block of the pool at once and runs no destructors; its classes can go on allocating.
/// Does nothing for a fixed pool or for a tag without a pool.
void NOXMABVYXReleasePool(PoolTag tag);

/// While a pool is held, releasing it keeps its memory for the next round. Ending a hold gives the memory that holds
/// no block back to the system. A missing pool is not created: `found` is then false and `wasHeld` true.
void NOXMABVYXSetPoolFlag(PoolTag tag, bool hold, bool& found, bool& wasHeld);

inline void NOXMABVYXSetPoolFlag(PoolTag tag, bool hold) {
  bool found = false;
  bool wasHeld = false;
  NOXMABVYXSetPoolFlag(tag, hold, found, wasHeld);
}

/// Gives the memory of every pool that holds no block back to the system.
void NOXMABVYXReleaseUnusedAll();
