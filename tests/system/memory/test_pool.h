/*
 * Gives the pool tests a pool with chosen settings that cleans up after itself. A TestPool changes
 * the process-wide memory settings just while it creates its pool, then reaches that pool by tag
 * for allocation and release, with one class handle for each size asked for.
 */
#pragma once

#include <cstdio>
#include <map>
#include <utility>

#include "system/configuration.h"
#include "system/memory/class_pool.h"
#include "system/memory/pool/named_pool.h"

/// Puts the memory settings back when it dies.
class TemporarySettings {
 public:
  ~TemporarySettings() { ConfigureMemory() = saved_; }
  MemorySettings* operator->() { return &ConfigureMemory(); }

 private:
  MemorySettings saved_ = ConfigureMemory();
};

/// A pool with a tag of its own, and a class pool in it for each size that is asked for.
class TestPool {
 public:
  explicit TestPool(PoolType type = PoolType::kPages, AllocationKind chunkKind = AllocationKind::kPrivateHeap,
                    std::size_t regionBytes = 0x8000) {
    TemporarySettings settings;
    settings->poolType = type;
    settings->chunkKind = chunkKind;
    settings->chunkBytes = regionBytes;
    pool_ = NOXMABVYXFindOrCreatePool(FreshTag());
  }
  ~TestPool() {
    // The hold comes off first, as a held pool keeps its regions through a release.
    NOXMABVYXSetPoolFlag(Tag(), false);
    Release();
    delete pool_;
  }

  PoolTag Tag() const { return pool_->Tag(); }
  NOXMABVYXemoryPOOL* get() const { return pool_; }
  NOXMABVYXemoryPOOL* operator->() const { return pool_; }
  // Needs an earlier allocation in this class: until then the handle is null.
  NOXMABVYXNewMetaBloc& ClassOf(std::size_t classBytes) { return *handles_[classBytes]; }

  void* Allocate(std::size_t bytes) { return AllocateInClass(bytes, bytes); }
  void* AllocateInClass(std::size_t classBytes, std::size_t bytes) {
    return NOXMABVYXNewMetaBloc::Allocate(&handles_[classBytes], bytes, 10, "Record", Tag());
  }
  void Free(void* block, std::size_t classBytes) { NOXMABVYXNewMetaBloc::Free(&handles_[classBytes], block); }
  void Release() { NOXMABVYXReleasePool(Tag()); }

 private:
  static PoolTag FreshTag() {
    static unsigned count = 0;
    char text[5];
    // Three hex digits and the T fill four characters, so 31 gives T01f; after 4096 pools the tags
    // repeat.
    std::snprintf(text, sizeof text, "T%03x", count++ % 0x1000);
    return text;
  }

  NOXMABVYXemoryPOOL* pool_;
  std::map<std::size_t, NOXMABVYXNewMetaBloc*> handles_;
};
