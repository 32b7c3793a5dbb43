#pragma once

#include <cstdint>

#include "system/core/virtual_root.h"
#include "system/memory/pool_tag.h"
#include "system/memory/pooled.h"

/// The key of a general hash table: a machine word, usually an object's address. 0 is never a key.
using HashKey = std::uintptr_t;
using HashKeyFunction = std::uint32_t (*)(HashKey key);
/// 0 when the two keys are equal.
using KeyCompareFunction = int (*)(HashKey first, HashKey second);

/// Chained hash tables whose entries lie in one array in the order they were added, so that they can also be
/// walked and addressed by index. Removing an entry moves the last one into its place. A table starts in an area of
/// 31 buckets inside the object and moves to the global allocator's memory when it outgrows it; it never shrinks.
/// Every operation refuses a null key. Without functions, a key hashes to its value shifted right by 2 and equals
/// only itself.
class NOXMABVYXHashTableBase : public NOXMABVYXVirtual {
 public:
  /// Buckets of the inline area.
  static constexpr std::uint32_t kInlineBuckets = 31;

  /// The smallest n >= `minimum` that none of 2, 3, 5, 7, 11, 13, 17 and 19 divides, unless it is that number.
  static std::uint32_t NextPrime(std::int64_t minimum);

  NOXMABVYXHashTableBase(const NOXMABVYXHashTableBase&) = delete;
  NOXMABVYXHashTableBase& operator=(const NOXMABVYXHashTableBase&) = delete;
  ~NOXMABVYXHashTableBase() override;

  std::uint32_t Count() const { return inUse_; }
  std::uint32_t BucketCount() const { return buckets_; }
  std::uint32_t Serial() const { return serial_; }
  /// Empties the table and keeps its memory.
  void Clear();
  /// The position of the key's entry, or -1.
  std::int32_t IndexOf(HashKey key) const;
  /// The key after `key` in the order of the entries (the first for 0); 0 after the last or for an absent key.
  HashKey NextKey(HashKey key) const;
  std::size_t DynamicByteCount() const override;

 protected:
  /// `entryWords`: 2 for keys alone, 3 with a value. `inlineArea` holds 31 buckets and 31 entries.
  NOXMABVYXHashTableBase(std::uint32_t entryWords, HashKey* inlineArea, std::uint32_t size, HashKeyFunction hash,
                         KeyCompareFunction compare, std::uint32_t serial);

  /// The entry of `key`, or null.
  HashKey* Find(HashKey key) const;
  /// The entry of `key`, added with `value` when absent; `added` says which.
  HashKey* InsertEntry(HashKey key, HashKey value, bool& added);
  /// The removed entry's position, or -1.
  std::int32_t RemoveEntry(HashKey key);
  HashKey* Entry(std::uint32_t index) const { return area_ + buckets_ + index * entryWords_; }
  std::int32_t IndexOfEntry(const HashKey* entry) const;
  /// The first entry of bucket `hash` mod n whose key hashes to `hash`, or null.
  HashKey* FindByHashEntry(std::uint32_t hash) const;
  std::uint32_t Hash(HashKey key) const { return hash_(key); }

 private:
  HashKey*& NextOf(HashKey* entry) const { return reinterpret_cast<HashKey*&>(entry[entryWords_ - 1]); }
  HashKey*& BucketOf(HashKey key) const { return reinterpret_cast<HashKey*&>(area_[hash_(key) % buckets_]); }
  /// The link that points to the entry of `key`, or to the end of its chain.
  HashKey** LinkTo(HashKey key) const;
  HashKey** LinkToEntry(const HashKey* entry) const;
  void Link(HashKey* entry);
  void Grow();

  HashKeyFunction hash_;
  KeyCompareFunction compare_;
  std::uint32_t buckets_;
  HashKey* area_;
  HashKey* inline_;
  std::uint32_t entryWords_;
  std::uint32_t inUse_ = 0;
  std::uint32_t serial_;
};

/// A set of keys.
class NOXMABVYXHashTable : public NOXMABVYXHashTableBase {
 public:
  explicit NOXMABVYXHashTable(std::uint32_t size = 0, HashKeyFunction hash = nullptr,
                              KeyCompareFunction compare = nullptr);

  /// 1 added; 0 for a null key or one already present.
  int Insert(HashKey key);
  /// The stored key equal to `key`, or 0.
  HashKey Find(HashKey key) const;
  /// The key of the first entry of bucket `hash` mod n that hashes to `hash`, or 0.
  HashKey FindByHash(std::uint32_t hash) const;
  /// 1 removed, 0 absent.
  int Remove(HashKey key);
  /// The removed entry's position, or -1.
  std::int32_t RemoveAndIndex(HashKey key) { return RemoveEntry(key); }
  std::size_t StaticByteCount() const override { return sizeof(NOXMABVYXHashTable); }

 private:
  HashKey area_[kInlineBuckets * 3];
};

/// Keys, each with a value.
class NOXMABVYXHashTableWithAssoc : public NOXMABVYXHashTableBase {
 public:
  explicit NOXMABVYXHashTableWithAssoc(std::uint32_t size = 0, HashKeyFunction hash = nullptr,
                                       KeyCompareFunction compare = nullptr);

  /// 1 added; 0 for a null key or one already present, whose value stays.
  int Insert(HashKey key, HashKey value);
  /// 0 when added (or for a null key), else the present entry's position: 0 answers both for added and for the first.
  std::int32_t InsertOrIndex(HashKey key, HashKey value);
  /// The position, with the value through `value` when not null; -1 when absent.
  std::int32_t IndexOf(HashKey key, HashKey* value = nullptr) const;
  /// The position of the first entry of bucket `hash` mod n that hashes to `hash`, with its key and value; -1 if none.
  std::int32_t FindByHash(std::uint32_t hash, HashKey* key = nullptr, HashKey* value = nullptr) const;
  /// 0 when absent.
  HashKey GetValue(HashKey key) const;
  /// 1 set, 0 absent.
  int SetValue(HashKey key, HashKey value);
  /// Writes the key of an entry in place; the chains stay as they were, so the entry is found through its old key's
  /// bucket only.
  void SetKeyAt(std::int32_t index, HashKey key);
  std::size_t StaticByteCount() const override { return sizeof(NOXMABVYXHashTableWithAssoc); }

 protected:
  NOXMABVYXHashTableWithAssoc(std::uint32_t size, HashKeyFunction hash, KeyCompareFunction compare,
                              std::uint32_t serial);

 private:
  HashKey area_[kInlineBuckets * 4];
};

/// Keys, each with the count of its additions.
class NOXMABVYXHashTableWithCounter : public NOXMABVYXHashTableWithAssoc {
 public:
  explicit NOXMABVYXHashTableWithCounter(std::uint32_t size = 0, HashKeyFunction hash = nullptr,
                                         KeyCompareFunction compare = nullptr);

  /// A new key starts at `initial` and answers 1; a present one counts one more and answers 0; null answers 0.
  int Add(HashKey key, HashKey initial);
  /// As `Add`, but a present key answers its position and a new one 0.
  std::int32_t AddOrIndex(HashKey key, HashKey initial);
};

/// Counting tables come few at a time, so their class pool carves blocks for three at once.
inline constexpr int kCountTablesPerChunk = 3;

/// A counting table with the default functions, from its class pool in the pool "TEMP".
class NOXMABVYXCountHashTable : public NOXMABVYXHashTableWithCounter,
                                public Pooled<NOXMABVYXCountHashTable, kTempPool, kCountTablesPerChunk> {
 public:
  using Pooled::operator delete;
  using Pooled::operator new;

  explicit NOXMABVYXCountHashTable(std::uint32_t size = 0) : NOXMABVYXHashTableWithCounter(size) {}
  std::size_t StaticByteCount() const override { return sizeof(NOXMABVYXCountHashTable); }
};

/// Non-zero when the two 32-bit values are equal.
int NOXMABVYXEqualInt32(const void* first, const void* second);
/// -1: the tables are there to be used.
constexpr int NOXMABVYXHashTablesAvailable() { return -1; }
