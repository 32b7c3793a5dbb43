#include "system/collections/general_hash_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "system/core/internal_error.h"

namespace {

constexpr std::uint32_t kSmallPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19};

/// A process-wide count of constructions for each family.
constinit std::uint32_t keyTableSerials = 0;
constinit std::uint32_t valueTableSerials = 0;

std::uint32_t ShiftedKey(HashKey key) { return static_cast<std::uint32_t>(key >> 2); }
int SameKey(HashKey first, HashKey second) { return first == second ? 0 : 1; }

constexpr std::uint32_t kKeyWords = 2;
constexpr std::uint32_t kValueWords = 3;

}  // namespace

std::uint32_t NOXMABVYXHashTableBase::NextPrime(std::int64_t minimum) {
  auto candidate = static_cast<std::uint32_t>(std::max<std::int64_t>(minimum, 0));
  const auto qualifies = [](std::uint32_t n) {
    return std::none_of(std::begin(kSmallPrimes), std::end(kSmallPrimes),
                        [n](std::uint32_t prime) { return n != prime && n % prime == 0; });
  };
  while (!qualifies(candidate)) ++candidate;
  return candidate;
}

NOXMABVYXHashTableBase::NOXMABVYXHashTableBase(std::uint32_t entryWords, HashKey* inlineArea, std::uint32_t size,
                                               HashKeyFunction hash, KeyCompareFunction compare, std::uint32_t serial)
    : hash_(hash != nullptr ? hash : ShiftedKey),
      compare_(compare != nullptr ? compare : SameKey),
      buckets_(kInlineBuckets),
      area_(inlineArea),
      inline_(inlineArea),
      entryWords_(entryWords),
      serial_(serial) {
  Require(inlineArea != nullptr);
  if (size > kInlineBuckets) {
    buckets_ = NextPrime(size);
    area_ = static_cast<HashKey*>(NOXMABVYXAllocate(buckets_ * (1 + entryWords_) * sizeof(HashKey)));
  }
  Clear();
}

NOXMABVYXHashTableBase::~NOXMABVYXHashTableBase() {
  if (area_ != inline_) NOXMABVYXFree(area_);
  area_ = nullptr;
  buckets_ = inUse_ = 0;
}

std::size_t NOXMABVYXHashTableBase::DynamicByteCount() const {
  return area_ != inline_ ? buckets_ * (1 + entryWords_) * sizeof(HashKey) : 0;
}

void NOXMABVYXHashTableBase::Clear() {
  std::fill_n(area_, buckets_, HashKey{0});
  inUse_ = 0;
}

HashKey** NOXMABVYXHashTableBase::LinkTo(HashKey key) const {
  HashKey** link = &BucketOf(key);
  while (*link != nullptr && compare_((*link)[0], key) != 0) link = &NextOf(*link);
  return link;
}

HashKey* NOXMABVYXHashTableBase::Find(HashKey key) const { return key != 0 ? *LinkTo(key) : nullptr; }

std::int32_t NOXMABVYXHashTableBase::IndexOfEntry(const HashKey* entry) const {
  return entry != nullptr ? static_cast<std::int32_t>((entry - Entry(0)) / entryWords_) : -1;
}

std::int32_t NOXMABVYXHashTableBase::IndexOf(HashKey key) const { return IndexOfEntry(Find(key)); }

HashKey NOXMABVYXHashTableBase::NextKey(HashKey key) const {
  if (key == 0) return inUse_ != 0 ? Entry(0)[0] : 0;
  const std::int32_t index = IndexOf(key);
  return index >= 0 && static_cast<std::uint32_t>(index) + 1 < inUse_ ? Entry(index + 1)[0] : 0;
}

HashKey* NOXMABVYXHashTableBase::FindByHashEntry(std::uint32_t hash) const {
  for (HashKey* entry = reinterpret_cast<HashKey*>(area_[hash % buckets_]); entry != nullptr; entry = NextOf(entry)) {
    if (hash_(entry[0]) == hash) return entry;
  }
  return nullptr;
}

HashKey** NOXMABVYXHashTableBase::LinkToEntry(const HashKey* entry) const {
  HashKey** link = &BucketOf(entry[0]);
  while (*link != nullptr && *link != entry) link = &NextOf(*link);
  // A key written in place may have left its entry in another bucket's chain.
  for (std::uint32_t bucket = 0; *link == nullptr && bucket < buckets_; ++bucket) {
    link = reinterpret_cast<HashKey**>(&area_[bucket]);
    while (*link != nullptr && *link != entry) link = &NextOf(*link);
  }
  return link;
}

/// Appends `entry` to the end of its key's chain.
void NOXMABVYXHashTableBase::Link(HashKey* entry) {
  HashKey** link = &BucketOf(entry[0]);
  while (*link != nullptr) link = &NextOf(*link);
  NextOf(entry) = nullptr;
  *link = entry;
}

void NOXMABVYXHashTableBase::Grow() {
  HashKey* const old = area_;
  const std::uint32_t oldBuckets = buckets_;
  const std::uint32_t count = inUse_;
  buckets_ = NextPrime(2 * static_cast<std::int64_t>(oldBuckets));
  area_ = static_cast<HashKey*>(NOXMABVYXAllocate(buckets_ * (1 + entryWords_) * sizeof(HashKey)));
  std::fill_n(area_, buckets_, HashKey{0});
  // Entries keep their order, and so their positions.
  for (std::uint32_t index = 0; index < count; ++index) {
    HashKey* entry = Entry(index);
    std::copy_n(old + oldBuckets + index * entryWords_, entryWords_, entry);
    Link(entry);
  }
  if (old != inline_) NOXMABVYXFree(old);
}

HashKey* NOXMABVYXHashTableBase::InsertEntry(HashKey key, HashKey value, bool& added) {
  added = false;
  if (key == 0) return nullptr;
  while (inUse_ == buckets_) Grow();
  HashKey** link = LinkTo(key);
  if (*link != nullptr) return *link;
  HashKey* entry = Entry(inUse_++);
  entry[0] = key;
  if (entryWords_ == kValueWords) entry[1] = value;
  NextOf(entry) = nullptr;
  *link = entry;
  added = true;
  return entry;
}

std::int32_t NOXMABVYXHashTableBase::RemoveEntry(HashKey key) {
  if (key == 0) return -1;
  HashKey** link = LinkTo(key);
  HashKey* entry = *link;
  if (entry == nullptr) return -1;
  const std::int32_t index = IndexOfEntry(entry);
  *link = NextOf(entry);
  HashKey* last = Entry(inUse_ - 1);
  if (entry != last) {
    // The last entry fills the hole, so that the area stays dense.
    *LinkToEntry(last) = entry;
    std::copy_n(last, entryWords_, entry);
  }
  --inUse_;
  return index;
}

NOXMABVYXHashTable::NOXMABVYXHashTable(std::uint32_t size, HashKeyFunction hash, KeyCompareFunction compare)
    : NOXMABVYXHashTableBase(kKeyWords, area_, size, hash, compare, ++keyTableSerials) {}

int NOXMABVYXHashTable::Insert(HashKey key) {
  bool added;
  InsertEntry(key, 0, added);
  return added ? 1 : 0;
}

HashKey NOXMABVYXHashTable::Find(HashKey key) const {
  const HashKey* entry = NOXMABVYXHashTableBase::Find(key);
  return entry != nullptr ? entry[0] : 0;
}

HashKey NOXMABVYXHashTable::FindByHash(std::uint32_t hash) const {
  const HashKey* entry = FindByHashEntry(hash);
  return entry != nullptr ? entry[0] : 0;
}

int NOXMABVYXHashTable::Remove(HashKey key) { return RemoveEntry(key) >= 0 ? 1 : 0; }

NOXMABVYXHashTableWithAssoc::NOXMABVYXHashTableWithAssoc(std::uint32_t size, HashKeyFunction hash,
                                                         KeyCompareFunction compare)
    : NOXMABVYXHashTableWithAssoc(size, hash, compare, ++valueTableSerials) {}

NOXMABVYXHashTableWithAssoc::NOXMABVYXHashTableWithAssoc(std::uint32_t size, HashKeyFunction hash,
                                                         KeyCompareFunction compare, std::uint32_t serial)
    : NOXMABVYXHashTableBase(kValueWords, area_, size, hash, compare, serial) {}

int NOXMABVYXHashTableWithAssoc::Insert(HashKey key, HashKey value) {
  bool added;
  InsertEntry(key, value, added);
  return added ? 1 : 0;
}

std::int32_t NOXMABVYXHashTableWithAssoc::InsertOrIndex(HashKey key, HashKey value) {
  bool added;
  HashKey* entry = InsertEntry(key, value, added);
  return entry == nullptr || added ? 0 : IndexOfEntry(entry);
}

std::int32_t NOXMABVYXHashTableWithAssoc::IndexOf(HashKey key, HashKey* value) const {
  const HashKey* entry = Find(key);
  if (entry != nullptr && value != nullptr) *value = entry[1];
  return IndexOfEntry(entry);
}

std::int32_t NOXMABVYXHashTableWithAssoc::FindByHash(std::uint32_t hash, HashKey* key, HashKey* value) const {
  const HashKey* entry = FindByHashEntry(hash);
  if (entry != nullptr && key != nullptr) *key = entry[0];
  if (entry != nullptr && value != nullptr) *value = entry[1];
  return IndexOfEntry(entry);
}

HashKey NOXMABVYXHashTableWithAssoc::GetValue(HashKey key) const {
  const HashKey* entry = Find(key);
  return entry != nullptr ? entry[1] : 0;
}

int NOXMABVYXHashTableWithAssoc::SetValue(HashKey key, HashKey value) {
  HashKey* entry = Find(key);
  if (entry == nullptr) return 0;
  entry[1] = value;
  return 1;
}

void NOXMABVYXHashTableWithAssoc::SetKeyAt(std::int32_t index, HashKey key) {
  if (index >= 0 && static_cast<std::uint32_t>(index) < Count()) Entry(index)[0] = key;
}

NOXMABVYXHashTableWithCounter::NOXMABVYXHashTableWithCounter(std::uint32_t size, HashKeyFunction hash,
                                                             KeyCompareFunction compare)
    : NOXMABVYXHashTableWithAssoc(size, hash, compare) {}

int NOXMABVYXHashTableWithCounter::Add(HashKey key, HashKey initial) {
  bool added;
  HashKey* entry = InsertEntry(key, initial, added);
  if (entry != nullptr && !added) ++entry[1];
  return added ? 1 : 0;
}

std::int32_t NOXMABVYXHashTableWithCounter::AddOrIndex(HashKey key, HashKey initial) {
  bool added;
  HashKey* entry = InsertEntry(key, initial, added);
  if (entry == nullptr || added) return 0;
  ++entry[1];
  return IndexOfEntry(entry);
}

int NOXMABVYXEqualInt32(const void* first, const void* second) {
  std::int32_t a, b;
  std::memcpy(&a, first, sizeof a);
  std::memcpy(&b, second, sizeof b);
  return a == b ? 1 : 0;
}
