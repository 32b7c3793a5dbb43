#pragma once

#include <cstddef>
#include <cstdint>

#include "system/memory/pool_tag.h"

class BlockStore;
class NOXMABVYXemoryPOOL;
class SizeRecord;

/// Hands out the fixed-size blocks of one class from a named pool. The class keeps a handle: a pointer that is null
/// until its first allocation. Most classes get all this from `Pooled`.
class NOXMABVYXNewMetaBloc {
 public:
  enum class State : std::int16_t {
    kReset = -1,
    kNormal = 1,
    kMixedSizes = 2,     ///< A block of another size has been asked for.
    kTooBigForPage = 4,  ///< Every block takes the odd-size path.
  };

  /// An uncleared, word-aligned block; null when no page could be made. The first call fixes the class's size, name
  /// and pool: `pool`, or else the one named `tag`.
  static void* Allocate(NOXMABVYXNewMetaBloc** handle, std::size_t bytes, int blocksPerChunk, const char* className,
                        PoolTag tag, NOXMABVYXemoryPOOL* pool = nullptr);
  /// Does nothing for a null block or for a handle that is not set.
  static void Free(NOXMABVYXNewMetaBloc** handle, void* block);

  NOXMABVYXNewMetaBloc(const char* className, std::size_t bytes, int blocksPerChunk, NOXMABVYXNewMetaBloc** handle,
                       NOXMABVYXemoryPOOL& pool);
  NOXMABVYXNewMetaBloc(const NOXMABVYXNewMetaBloc&) = delete;
  NOXMABVYXNewMetaBloc& operator=(const NOXMABVYXNewMetaBloc&) = delete;

  /// Cuts the descriptor off from its class and its pool. Its blocks stay where they are.
  void Reset();

  /// Null unless statistics are kept.
  const char* ClassName() const { return className_; }
  NOXMABVYXemoryPOOL* Pool() const { return pool_; }
  State GetState() const { return state_; }
  std::uint32_t ElementWords() const { return elementWords_; }
  /// Blocks of an odd size are not counted.
  std::uint32_t LiveBlocks() const { return allocations_ - releases_; }
  std::uint32_t PeakLiveBlocks() const { return LiveBlocks() > peakLive_ ? LiveBlocks() : peakLive_; }

 private:
  friend class NOXMABVYXemoryPOOL;
  friend void NOXMABVYXCreatePermPool();

  static void Create(NOXMABVYXNewMetaBloc** handle, std::size_t bytes, int blocksPerChunk, const char* className,
                     PoolTag tag, NOXMABVYXemoryPOOL* pool);
  /// Descriptors come from a class pool too, whose own descriptor is the only one from the run-time heap.
  static void CreateDescriptorPool(NOXMABVYXemoryPOOL& pool);
  static void DestroyDescriptorPool();
  /// Resets and frees every descriptor but that one.
  void Destroy();

  void* Take(std::size_t bytes);
  void Give(void* block);
  void ReleaseAll();
  void ReleaseUnused();

  SizeRecord* pages_ = nullptr;  ///< In a paged pool; shared with the other classes of this size.
  BlockStore* store_ = nullptr;  ///< In any other pool; owned.
  NOXMABVYXemoryPOOL* pool_;
  std::uint32_t elementWords_;
  std::uint16_t elementBytes_ = 0;  ///< 0 when every block is odd.
  State state_ = State::kNormal;
  std::uint32_t allocations_ = 0;
  std::uint32_t releases_ = 0;
  std::uint32_t peakLive_ = 0;
  const char* className_;
  NOXMABVYXNewMetaBloc* next_ = nullptr;  ///< In the pool's list, newest first.
  NOXMABVYXNewMetaBloc** handle_;
};

/// Raises the internal error unless `block` can be a live block of the class, and answers the number of the pool's
/// type. Answers 0 at once when block checks are off and there is no settings service.
std::uint32_t NOXMABVYXCheckBlock(const void* block, const NOXMABVYXNewMetaBloc& classPool);
