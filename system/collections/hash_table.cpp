#include "system/collections/hash_table.h"

#include <algorithm>
#include <cstdlib>

#include "system/collections/pointer_array.h"
#include "system/core/internal_error.h"

NOXMABHashTable::NOXMABHashTable(PointerHashFunction hash, CompareFunction compare, std::uint32_t size)
    : hash_(hash), compare_(compare) {
  constexpr std::uint32_t kFewestBucketsToHalve = 3;
  std::uint32_t count = NextBucketCount(size);
  while (!AllocateBuckets(count) && count >= kFewestBucketsToHalve) count = NextBucketCount(count / 2);
}

NOXMABHashTable::NOXMABHashTable(const NOXMABHashTable& other)
    : NOXMABHashCodeCollec(other), hash_(other.hash_), compare_(other.compare_) {
  if (AllocateBuckets(other.bucketCount_)) InsertAll(other);
}

NOXMABHashTable& NOXMABHashTable::operator=(const NOXMABHashTable& other) {
  if (this == &other) return *this;
  RemoveAll();
  InsertAll(other);
  return *this;
}

NOXMABHashTable::~NOXMABHashTable() {
  RemoveAll();
  std::free(buckets_);
}

bool NOXMABHashTable::AllocateBuckets(std::uint32_t count) {
  if (count != 0) buckets_ = static_cast<void**>(std::calloc(count, sizeof(void*) + sizeof(bool)));
  if (buckets_ == nullptr) return false;
  holdsList_ = reinterpret_cast<bool*>(buckets_ + count);
  bucketCount_ = emptyBuckets_ = count;
  return true;
}

void NOXMABHashTable::InsertAll(const NOXMABHashTable& other) {
  for (std::uint32_t bucket = other.bucketCount_; bucket >= 1; --bucket) {
    for (void* item : other.ItemsOf(bucket)) Insert(item);
  }
}

NOXMABRawCollPV* NOXMABHashTable::ListOf(std::uint32_t bucket) const {
  return holdsList_[bucket - 1] ? static_cast<NOXMABRawCollPV*>(buckets_[bucket - 1]) : nullptr;
}

std::span<void* const> NOXMABHashTable::ItemsOf(std::uint32_t bucket) const {
  if (bucket < 1 || bucket > bucketCount_ || buckets_[bucket - 1] == nullptr) return {};
  if (const NOXMABRawCollPV* list = ListOf(bucket)) return {list->begin(), list->end()};
  return {&buckets_[bucket - 1], 1};
}

template <class Matches>
void* NOXMABHashTable::Search(std::uint32_t hash, std::uint32_t& bucket, std::uint32_t& position,
                              Matches matches) const {
  if (bucketCount_ == 0) return nullptr;
  bucket = hash % bucketCount_ + 1;
  const std::span<void* const> items = ItemsOf(bucket);
  if (items.empty()) return nullptr;
  const auto found = std::find_if(items.begin(), items.end(), matches);
  position = static_cast<std::uint32_t>(found - items.begin()) + 1;
  return found != items.end() ? *found : nullptr;
}

bool NOXMABHashTable::Insert(void* item) {
  std::uint32_t bucket = 0;
  std::uint32_t position = 0;
  if (item == nullptr || bucketCount_ == 0 || Locate(item, bucket, position) != nullptr) return false;

  void*& content = buckets_[bucket - 1];
  if (content == nullptr) {
    content = item;
    --emptyBuckets_;
  } else if (NOXMABRawCollPV* list = ListOf(bucket)) {
    Require(list->Append(item) == NOXMABRawCollPV::Growth::kSucceeded);
  } else {
    void* const pair[] = {content, item};
    content = new NOXMABRawCollPV(pair, 2);
    holdsList_[bucket - 1] = true;
  }
  ++itemCount_;
  return true;
}

void* NOXMABHashTable::Remove(void* item) {
  std::uint32_t bucket = 0;
  std::uint32_t position = 0;
  return Locate(item, bucket, position) != nullptr ? RemoveAt(bucket, position) : nullptr;
}

void* NOXMABHashTable::RemoveAt(std::uint32_t bucket, std::uint32_t position) {
  void* item = Get(bucket, position);
  if (item == nullptr) return nullptr;
  --itemCount_;
  NOXMABRawCollPV* list = ListOf(bucket);
  if (list == nullptr) {
    buckets_[bucket - 1] = nullptr;
    ++emptyBuckets_;
    return item;
  }
  list->RemoveAt(static_cast<int>(position));
  if (list->Size() == 1) {
    buckets_[bucket - 1] = list->Get(1);
    holdsList_[bucket - 1] = false;
    delete list;
  }
  return item;
}

void NOXMABHashTable::RemoveAll() {
  if (itemCount_ == 0) return;
  for (std::uint32_t bucket = bucketCount_; bucket >= 1; --bucket) delete ListOf(bucket);
  std::fill_n(buckets_, bucketCount_, nullptr);
  std::fill_n(holdsList_, bucketCount_, false);
  itemCount_ = 0;
  emptyBuckets_ = bucketCount_;
}

void* NOXMABHashTable::Locate(void* item, std::uint32_t& bucket, std::uint32_t& position) const {
  if (item == nullptr) {
    bucket = 1;
    position = 0;
    return Next(bucket, position);
  }
  return Search(hash_(item), bucket, position, [&](void* stored) { return compare_(item, stored) == 0; });
}

void* NOXMABHashTable::Locate(void* item) const {
  std::uint32_t bucket = 0;
  std::uint32_t position = 0;
  return Locate(item, bucket, position);
}

void* NOXMABHashTable::LocateByHashFrom(std::uint32_t hash, std::uint32_t& bucket, std::uint32_t& position) const {
  return Search(hash, bucket, position, [&](void* stored) { return hash_(stored) == hash; });
}

void* NOXMABHashTable::LocateByHash(std::uint32_t hash) const {
  std::uint32_t bucket = 0;
  std::uint32_t position = 0;
  return LocateByHashFrom(hash, bucket, position);
}

void* NOXMABHashTable::Get(std::uint32_t bucket, std::uint32_t position) const {
  const std::span<void* const> items = ItemsOf(bucket);
  return position >= 1 && position <= items.size() ? items[position - 1] : nullptr;
}

void* NOXMABHashTable::GetAt(const NOXMABHashTableIterator& place) const {
  return place.table_ == this ? Get(place.bucket_, place.position_) : nullptr;
}

void* NOXMABHashTable::Next(std::uint32_t& bucket, std::uint32_t& position) const {
  for (bucket = std::max(bucket, 1U); bucket <= bucketCount_; ++bucket, position = 0) {
    const std::span<void* const> items = ItemsOf(bucket);
    if (position < items.size()) return items[position++];
  }
  return nullptr;
}

void* NOXMABHashTable::NextAfter(void* item) const {
  std::uint32_t bucket = 1;
  std::uint32_t position = 0;
  if (item != nullptr) Locate(item, bucket, position);
  return Next(bucket, position);
}

int NOXMABHashTable::FindFirst(Predicate predicate, void* start, void** found, std::uint32_t* answer) const {
  std::uint32_t bucket = 0;
  std::uint32_t position = 0;
  std::uint32_t lastAnswer = 0;
  int visited = 0;
  void* item = Locate(start, bucket, position);
  for (; item != nullptr; item = Next(bucket, position)) {
    ++visited;
    lastAnswer = predicate(item);
    if (lastAnswer != 0) break;
  }
  if (found != nullptr) *found = item;
  if (answer != nullptr) *answer = lastAnswer;
  return visited;
}

bool NOXMABHashTable::IsIncludedIn(const NOXMABHashTable& other) const {
  if (this == &other) return true;
  for (NOXMABHashTableIterator place(*this); void* item = place.Next();) {
    if (other.Locate(item) == nullptr) return false;
  }
  return true;
}
