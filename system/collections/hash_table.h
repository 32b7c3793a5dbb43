#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>

#include "system/collections/collection_root.h"

class NOXMABHashTable;
class NOXMABRawCollPV;

/// A hashed collection that is walked by bucket and by position in the bucket, both counted from 1.
class NOXMABHashCodeCollec : public NOXMABCollecRoot {
 public:
  /// Moves to the next item and answers it, or null at the end. A walk starts at bucket 1, position 0.
  virtual void* Next(std::uint32_t& bucket, std::uint32_t& position) const = 0;
  void* NextItem(std::uint32_t& bucket, std::uint32_t& position) const { return Next(bucket, position); }

 protected:
  ~NOXMABHashCodeCollec() = default;
};

/// A place in one table: `for (NOXMABHashTableIterator it(table); void* item = it.Next();)`.
class NOXMABHashTableIterator {
 public:
  explicit NOXMABHashTableIterator(const NOXMABHashTable& table) : table_(&table) {}

  void* Next();
  void Reset() { *this = NOXMABHashTableIterator(*table_); }

 private:
  friend class NOXMABHashTable;

  const NOXMABHashTable* table_;
  std::uint32_t bucket_ = 1;
  std::uint32_t position_ = 0;
};

/// A set of non-null pointers with a fixed number of buckets. A table without buckets (size 0, or no memory) stays
/// empty. Look-ups answer the stored item, or null.
class NOXMABHashTable : public NOXMABHashCodeCollec {
 public:
  /// Answers 0 for equal items.
  using CompareFunction = int (*)(void* first, void* second);
  using Predicate = std::uint32_t (*)(void* item);

  NOXMABHashTable(PointerHashFunction hash, CompareFunction compare, std::uint32_t size);
  NOXMABHashTable(const NOXMABHashTable& other);
  /// Takes the other's items, but keeps its own functions and buckets.
  NOXMABHashTable& operator=(const NOXMABHashTable& other);
  virtual ~NOXMABHashTable();

  static constexpr std::uint32_t NextBucketCount(std::uint32_t size) { return NextHashSize(size); }

  std::uint32_t Size() const { return itemCount_; }
  std::uint32_t BucketCount() const { return bucketCount_; }
  /// The items beyond one for each bucket in use.
  std::uint32_t GetCollisionCount() const { return itemCount_ - (bucketCount_ - emptyBuckets_); }

  /// False when an equal item is present.
  bool Insert(void* item);
  void* Remove(void* item);
  void* RemoveAt(std::uint32_t bucket, std::uint32_t position);
  void RemoveAll();

  /// A null item stands for the first. A miss leaves `position` one past the bucket's items, if it has any.
  void* Locate(void* item, std::uint32_t& bucket, std::uint32_t& position) const;
  void* Locate(void* item) const;
  void* LocateByHashFrom(std::uint32_t hash, std::uint32_t& bucket, std::uint32_t& position) const;
  void* LocateByHash(std::uint32_t hash) const;
  void* Get(std::uint32_t bucket, std::uint32_t position) const;
  /// Null for another table's iterator.
  void* GetAt(const NOXMABHashTableIterator& place) const;

  void* Next(std::uint32_t& bucket, std::uint32_t& position) const override;
  /// The first item for null.
  void* NextAfter(void* item) const;
  /// Walks from `start` (null: the first item) until `predicate` answers non-zero, and answers how many items it saw.
  int FindFirst(Predicate predicate, void* start = nullptr, void** found = nullptr,
                std::uint32_t* answer = nullptr) const;

  bool IsIncludedIn(const NOXMABHashTable& other) const;
  bool IsNotIncludedIn(const NOXMABHashTable& other) const { return !IsIncludedIn(other); }

  void DumpStats(std::ostream& out) const;
  void Dump(std::ostream& out) const;

 private:
  bool AllocateBuckets(std::uint32_t count);
  void InsertAll(const NOXMABHashTable& other);
  NOXMABRawCollPV* ListOf(std::uint32_t bucket) const;
  std::span<void* const> ItemsOf(std::uint32_t bucket) const;
  template <class Matches>
  void* Search(std::uint32_t hash, std::uint32_t& bucket, std::uint32_t& position, Matches matches) const;

  PointerHashFunction hash_;
  CompareFunction compare_;
  void** buckets_ = nullptr;   ///< Each null, a lone item, or a list of two or more.
  bool* holdsList_ = nullptr;  ///< Lies behind the buckets, in the same block.
  std::uint32_t bucketCount_ = 0;
  std::uint32_t itemCount_ = 0;
  std::uint32_t emptyBuckets_ = 0;
};

inline void* NOXMABHashTableIterator::Next() { return table_->Next(bucket_, position_); }
