#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/// Maps numbers or addresses to numbers or pointers. Entries are never removed or moved; a key that is inserted again
/// shadows its earlier value. Exhausted memory raises the internal error.
class NOXMABHLRAssocTable {
 public:
  /// Decides how keys are hashed: the three low bits of an address say nothing.
  enum class Keys { kIntegers, kAddresses };

  NOXMABHLRAssocTable(std::uint32_t requestedBuckets, Keys keys);

  void Insert(std::int64_t key, std::int64_t value);
  void Insert(std::int64_t key, void* value) { Insert(key, std::int64_t{reinterpret_cast<std::intptr_t>(value)}); }

  std::int64_t Find(std::int64_t key, std::int64_t valueIfAbsent = -1) const;
  /// Null when the key is absent.
  template <class T>
  T* FindPointer(std::int64_t key) const {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(Find(key, 0)));
  }

  std::uint32_t GetBucketCount() const { return bucketCount_; }

 private:
  struct Entry {
    std::int64_t key;
    std::int64_t value;
    Entry* nextInBucket;
  };

  Entry*& BucketOf(std::int64_t key) const;
  void Link(Entry& entry);
  void AddChunk();
  void Rehash();

  Keys keys_;
  std::uint32_t bucketCount_;
  std::uint32_t chunkCapacity_;
  std::uint32_t usedInLastChunk_ = 0;
  std::unique_ptr<Entry*[]> buckets_;
  std::vector<std::unique_ptr<Entry[]>> chunks_;
};
