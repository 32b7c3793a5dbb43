/*
 * Implements a hash table with chained buckets, whose entries live in chunks of equal capacity.
 * `Insert` fills the last chunk and puts the entry at the head of its bucket, where `Find` meets
 * it before older ones with the same key. The bucket array grows only when the last chunk is full,
 * and growing relinks the entries in place.
 */
#include "hlr/framework/core/association_table.h"

#include <algorithm>
#include <new>
#include <span>

#include "system/core/internal_error.h"

namespace {

constexpr std::uint32_t kMaxChunkCapacity = 300;
constexpr std::size_t kMaxEntriesPerBucket = 5;
constexpr std::uint32_t kBucketGrowthFactor = 3;
constexpr int kAlignmentBits = 3;

/// The first odd number from `request` up that no prime below 20 divides, not even itself.
std::uint32_t PrimeLike(std::uint32_t request) {
  constexpr std::uint32_t kOddPrimes[] = {3, 5, 7, 11, 13, 17, 19};
  // For example, 23 buckets tripled ask for 69, which 3 divides, so the answer is 71.
  std::uint32_t count = request | 1;
  while (std::ranges::any_of(kOddPrimes, [&](std::uint32_t prime) { return count % prime == 0; })) count += 2;
  return count;
}

template <class T>
std::unique_ptr<T[]> NewZeroedArray(std::uint32_t count) {
  std::unique_ptr<T[]> array(new (std::nothrow) T[count]());
  Require(array != nullptr);
  return array;
}

}  // namespace

NOXMABHLRAssocTable::NOXMABHLRAssocTable(std::uint32_t requestedBuckets, Keys keys)
    : keys_(keys),
      bucketCount_(PrimeLike(requestedBuckets)),
      chunkCapacity_(std::min(bucketCount_, kMaxChunkCapacity)),
      buckets_(NewZeroedArray<Entry*>(bucketCount_)) {
  AddChunk();
}

void NOXMABHLRAssocTable::Insert(std::int64_t key, std::int64_t value) {
  if (usedInLastChunk_ == chunkCapacity_) {
    // Has to come before `AddChunk`: `Rehash` links every slot of every chunk, and unused zeroed
    // ones would pass for key 0. With 23 buckets and chunks of 23, six full chunks (138 entries)
    // are the first to exceed 115.
    if (chunks_.size() * chunkCapacity_ > kMaxEntriesPerBucket * bucketCount_) Rehash();
    AddChunk();
  }
  Entry& entry = chunks_.back()[usedInLastChunk_++];
  entry.key = key;
  entry.value = value;
  Link(entry);
}

std::int64_t NOXMABHLRAssocTable::Find(std::int64_t key, std::int64_t valueIfAbsent) const {
  for (const Entry* entry = BucketOf(key); entry != nullptr; entry = entry->nextInBucket) {
    if (entry->key == key) return entry->value;
  }
  return valueIfAbsent;
}

NOXMABHLRAssocTable::Entry*& NOXMABHLRAssocTable::BucketOf(std::int64_t key) const {
  // The unsigned cast keeps the low 32 bits, so a negative key still gives a valid bucket.
  const auto hash = static_cast<std::uint32_t>(keys_ == Keys::kAddresses ? key >> kAlignmentBits : key);
  return buckets_[hash % bucketCount_];
}

void NOXMABHLRAssocTable::Link(Entry& entry) {
  Entry*& head = BucketOf(entry.key);
  entry.nextInBucket = head;
  head = &entry;
}

void NOXMABHLRAssocTable::AddChunk() {
  chunks_.push_back(NewZeroedArray<Entry>(chunkCapacity_));
  usedInLastChunk_ = 0;
}

// Every chunk is full here. Linking from the oldest entry on keeps later entries ahead of those that they shadow.
void NOXMABHLRAssocTable::Rehash() {
  const std::uint32_t count = PrimeLike(kBucketGrowthFactor * bucketCount_);
  buckets_ = NewZeroedArray<Entry*>(count);
  // `Link` picks buckets by `bucketCount_`, so this must match the new array before the loop.
  bucketCount_ = count;
  for (const auto& chunk : chunks_) {
    for (Entry& entry : std::span(chunk.get(), chunkCapacity_)) Link(entry);
  }
}
